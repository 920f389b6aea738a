#pragma once
// The synthetic tile calculator: for a latitude and a longitude, the row and
// column of the simulator's synthetic scenery tile that holds the point at
// one of six resolutions, the point's place in the tile and the tile's
// east-west size. It reads the project's reference point to fill its fields
// and changes nothing.

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

#include "model/scenery.h"
#include "kit/designer_dialog.h"
#include "tiles/tiles.h"

class QComboBox;
class QPainter;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brv {

// The 202 x 202 picture of a 3 x 3 block of tiles: the computed tile in
// the centre and a red dot at the point's place in it.
class TileGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 202;
    explicit TileGrid(QWidget* parent = nullptr);
    // The dot's centre in the picture (x eastwards, y downwards); nothing
    // before the first computation.
    std::optional<QPointF> dot() const { return dot_; }
    void setDot(std::optional<QPointF> dot);
    // The picture as painted.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paint(QPainter& p) const;
    std::optional<QPointF> dot_;
};

class frmOutSy : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 502;

    frmOutSy(Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);

    // Load: the reference point of the project (nullptr: no project open;
    // North 45 0 0, East 0 0 0), resolution 1, the row and column labels
    // emptied and hidden.
    void load(const Scenery* project);

    // Check: degrees, minutes and seconds of the latitude, then of the
    // longitude; the first failure shows its message, focuses its box and
    // returns false. Boxes are completed on the way (an empty box becomes
    // "0", fractional minutes empty the seconds box, seconds other than 0
    // bring degrees and minutes to their whole parts).
    bool check();
    // Compute: the checks, then the tile and its picture; false when a check
    // failed (nothing is computed then).
    bool compute();
    // The last computation (nothing before the first).
    std::optional<tiles::TilePosition> result() const { return result_; }

    // Selects a resolution (1 .. 6) as a click on its option does (which
    // computes).
    void chooseResolution(int resolution);
    int resolution() const;

    // Signed decimal degrees of the last check (south and west negative).
    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }

private:
    struct AngleBoxes {
        QComboBox* hemisphere;
        QLineEdit* degrees;
        QLineEdit* minutes;
        QLineEdit* seconds;
        int degreesLimit;  // 90 or 180
    };
    void build();
    void applyTexts();
    bool checkAngle(const AngleBoxes& boxes, double& value);
    void showResult(const tiles::TilePosition& t);
    void setDefaultCompute();

    QComboBox* ComboLat = nullptr;
    QLineEdit* TextLat1 = nullptr;
    QLineEdit* TextLat2 = nullptr;
    QLineEdit* TextLat3 = nullptr;
    QComboBox* ComboLon = nullptr;
    QLineEdit* TextLon1 = nullptr;
    QLineEdit* TextLon2 = nullptr;
    QLineEdit* TextLon3 = nullptr;
    std::array<QRadioButton*, 6> OptionReso{};
    TileGrid* Grid = nullptr;
    std::array<QLabel*, 3> LabelRan{};
    std::array<QLabel*, 3> LabelCol{};
    QLabel* LabelTaille = nullptr;
    QPushButton* Command4 = nullptr;  // Compute
    QPushButton* Command3 = nullptr;  // Close
    QPushButton* Command2 = nullptr;  // Help

    QLabel* latCaption_ = nullptr;
    QLabel* lonCaption_ = nullptr;
    QLabel* resoCaption_ = nullptr;
    std::array<QLabel*, 6> unitLabels_{};

    std::optional<tiles::TilePosition> result_;
    double latitude_ = 0;
    double longitude_ = 0;
};

}  // namespace brv
