#pragma once
// The exclusion dialog frmSecEx: a rectangle around the reference point in
// which the simulator leaves out its own scenery, VOR and ILS, NDB or ATIS
// (SCENE -EXCLUSION).

#include <optional>

#include "model/scenery.h"
#include "kit/designer_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace brv {

class frmSecEx : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 120;
    frmSecEx(Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);

    void load(const Scenery& scenery);
    // With the exclusion on: length and width from 100 m to 255 km.
    bool check();
    void store(Scenery& scenery) const;

private:
    void exclusionToggled(bool on);

    QCheckBox* CheckExclusion = nullptr;
    QLineEdit* TextLongueur = nullptr;
    QComboBox* ComboLongueur = nullptr;
    QLineEdit* TextLargeur = nullptr;
    QComboBox* ComboLargeur = nullptr;
    QCheckBox* CheckVisuel = nullptr;
    QCheckBox* CheckVorIls = nullptr;
    QCheckBox* CheckNdb = nullptr;
    QCheckBox* CheckAtis = nullptr;
    double length_ = 0, width_ = 0;
};

}  // namespace brv
