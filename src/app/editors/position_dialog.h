#pragma once
// frmPos: one start position of the airport menu, with its heading and the
// radio settings the aircraft starts with.

#include "editors/station_common.h"
#include "model/scenery.h"

class QLineEdit;

namespace brv {

class frmPos : public FacilityDialog {
    Q_OBJECT
public:
    frmPos(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
           QWidget* parent = nullptr);
    void load() override;
    bool check() override;
    void store() override;

private:
    Object& object() { return scenery_.object(Kind::Position, number_); }

    Scenery& scenery_;
    int number_;
    QLineEdit* TextNom = nullptr;
    QLineEdit* TextCap = nullptr;
    QLineEdit* TextCom = nullptr;
    QLineEdit* TextNav1 = nullptr;
    QLineEdit* TextObi1 = nullptr;
    QLineEdit* TextNav2 = nullptr;
    QLineEdit* TextObi2 = nullptr;
    QLineEdit* TextComment = nullptr;
    double heading_ = 0, com_ = 0, nav1_ = 0, obi1_ = 0, nav2_ = 0, obi2_ = 0;
};

}  // namespace brv
