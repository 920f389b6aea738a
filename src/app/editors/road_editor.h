#pragma once
// The road and line dialog FrmRte, in three modes: a line (colours and dot
// spacings by day, dusk and night), a road (a width, filled with a colour or
// drawn with a road or river texture), or a line of 3D objects (a catalogue
// object or a macro file of the project's folder, with its scale, heading,
// spacing and four parameter fields). CreateRte places a new road and opens
// its dialog.

#include <QString>
#include <functional>

#include "editors/polygon_fields.h"
#include "kit/designer_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace brv {

class Form1;
class Catalogue;

class FrmRte : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 720;
    enum class Mode { Line = 0, Road = 1, Objects = 2 };

    FrmRte(Form1& window, int number, QWidget* parent);

    int number() const { return number_; }
    Mode mode() const { return mode_; }

    void load();
    bool check();
    void store();
    void okClicked();

    // The user switches the mode: every mode control is cleared, then the
    // chosen mode's controls are filled from the rows.
    void chooseMode(Mode mode);
    // The catalogue entry or the user macro option of a line of objects.
    void chooseApi(bool userMacro);
    // The catalogue row chosen in the list (-1 when none).
    int catalogueRow() const;
    // Chooses a catalogue row in the list (8 to 159).
    void setCatalogueRow(int row);

    void setColourChooser(const polyroad::ColourField::Chooser& chooser);

private:
    void buildUi();
    QWidget* buildLinePage();
    QWidget* buildRoadPage();
    QWidget* buildObjectsPage();
    void clearModeControls();
    void fillMode(Mode mode);
    void lineColoursToggled(bool on);
    void lineSpacingsToggled(bool on);
    void roadKindToggled();
    // Labels the four parameter fields for the chosen object; keepTyped
    // carries what the fields hold over to their new boxes.
    void relabelParameters(bool keepTyped);
    bool checkSpacing(QLineEdit* field, QComboBox* units);
    bool checkObjects();

    Form1& window_;
    const Catalogue& catalogue_;
    int number_;
    Mode mode_ = Mode::Line;
    bool loading_ = false;

    QPushButton* ok_ = nullptr;
    QRadioButton* modeOption_[3] = {};
    QStackedWidget* pages_ = nullptr;

    // Line.
    polyroad::ColourField* lineColour_[3] = {};
    QCheckBox* lineColoursExtended_ = nullptr;
    QLineEdit* spacing_[3] = {};
    QComboBox* spacingUnit_[3] = {};
    QCheckBox* spacingsExtended_ = nullptr;

    // Road.
    QLineEdit* width_ = nullptr;
    QComboBox* widthUnit_ = nullptr;
    QRadioButton* roadColourOption_ = nullptr;
    polyroad::ColourField* roadColour_ = nullptr;
    QRadioButton* roadTextureOption_ = nullptr;
    QComboBox* roadTexture_ = nullptr;

    // Line of objects.
    QRadioButton* apiOption_ = nullptr;
    QComboBox* api_ = nullptr;
    QRadioButton* userApiOption_ = nullptr;
    QLineEdit* userApi_ = nullptr;
    QLineEdit* scale_ = nullptr;
    QLineEdit* heading_ = nullptr;
    QLineEdit* distance_ = nullptr;
    QComboBox* distanceUnit_ = nullptr;
    QLabel* paramLabel_[4] = {};
    QLineEdit* paramText_[4] = {};
    polyroad::ColourField* paramColour_[4] = {};
    QString paramValue_[4];

    // Common.
    QLineEdit* range_ = nullptr;
    QComboBox* rangeUnit_ = nullptr;
    QLineEdit* vrange_ = nullptr;
    QComboBox* vrangeUnit_ = nullptr;
    QLineEdit* layer_ = nullptr;
    polyroad::DetailOptions* detail_ = nullptr;
    QLineEdit* comment_ = nullptr;
};

// Opens road n's dialog as one step of the history (the map's opener).
void openRoadEditor(Form1& window, int n);
// The same driven by `drive` instead of exec() (tests).
void runRoadEditor(Form1& window, int n, const std::function<bool(FrmRte&)>& drive);

// CreateRte: a new road at the map position, selected, and its dialog; when
// 200 roads and lines exist, the error box says so. Returns the new number,
// or 0.
int CreateRte(Form1& window, double mapX, double mapY, double unitsPerPixel);

}  // namespace brv
