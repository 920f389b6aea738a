#pragma once
// frmFue: the fuel area, the one FUEL record of the model. Its width (with
// its unit) is the size of the refuelling zone.

#include "editors/station_common.h"
#include "model/scenery.h"

class QComboBox;
class QLineEdit;

namespace brv {

class frmFue : public FacilityDialog {
    Q_OBJECT
public:
    frmFue(Scenery& scenery, Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);
    void load() override;
    bool check() override;
    void store() override;

private:
    Scenery& scenery_;
    QLineEdit* TextLargeur = nullptr;
    QComboBox* ComboLargeur = nullptr;
    QLineEdit* TextComment = nullptr;
    double width_ = 0;
};

}  // namespace brv
