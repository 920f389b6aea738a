#pragma once
// frmDyn: one dynamic object, an aircraft or a vehicle standing at its place
// with a heading, its colours and the density level from which it shows.

#include <functional>

#include <QString>

#include "editors/station_common.h"
#include "model/scenery.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace brv {

class ColourBox;

class frmDyn : public FacilityDialog {
    Q_OBJECT
public:
    // Picks a colour code, starting from the given one (the colour chooser).
    using ColourPicker = std::function<QString(const QString& code)>;

    frmDyn(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
           QWidget* parent = nullptr);
    void load() override;
    bool check() override;
    void store() override;

    // The colour boxes ask this picker (the colour chooser by default).
    void setColourPicker(ColourPicker picker) { picker_ = std::move(picker); }

    static constexpr int kColourBoxes = 5;

private:
    Object& object() { return scenery_.object(Kind::Dyn, number_); }
    // Shows the colour boxes of the chosen type with their labels.
    void showTypeColours();
    void pickColour(int box);
    // Shows a code in a box: two hexadecimal digits, a leading 0 added to a
    // shorter code.
    void setBoxCode(int box, const QString& code);

    Scenery& scenery_;
    int number_;
    HelpService* help_;
    ColourPicker picker_;
    QComboBox* ComboType = nullptr;
    QLabel* LabelCouleur[kColourBoxes] = {};
    ColourBox* PicCouleur[kColourBoxes] = {};
    QLineEdit* TextOrientation = nullptr;
    QRadioButton* OptionDetail[5] = {};
    QLineEdit* TextComment = nullptr;
    // A type the box does not list (read from a project file) is kept as it is.
    QString otherType_;
    double heading_ = 0;
};

}  // namespace brv
