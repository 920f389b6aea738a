#pragma once
// The building dialog frmBat: size, floors, heading and altitude of one
// building, its texture and wall and roof shapes, its detail level and
// comment. It reads the building's rows when it opens, checks its fields
// on OK in a fixed order and writes the rows only when every check passed.

#include <QString>

#include "editors/object3d_fields.h"
#include "kit/designer_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace brv {

class Form1;

// The type code of a building: walls and roof inclined or not, and the
// texture number 0..7 ("10101": inclined walls, flat roof, texture 5).
struct BuildingType {
    bool inclinedWalls = false;
    bool inclinedRoof = false;
    int texture = 0;
};
// Reads a stored code: a first or second character "1" marks inclined walls
// or roof; the last three characters, each by its numeric value, give
// T1 * 4 + T2 * 2 + T3, and a result outside 0..7 gives 0.
BuildingType readBuildingType(const QString& code);
QString buildingTypeCode(const BuildingType& type);

class frmBat : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 730;

    // The dialog of building n of the window's project, loaded from its rows.
    frmBat(Form1& window, int n, QWidget* parent = nullptr);

    int number() const { return n_; }
    // Fills the fields from the building's rows.
    void load();
    // The checks of OK, in order; the first failure shows its message, puts
    // the focus on its field and returns false. Passing fields are rewritten
    // as the whole part of their value.
    bool check();
    // Writes the fields into the building's rows.
    void store();
    // OK: check, store and close with Accepted; false (and still open) when
    // a check failed.
    bool confirm();

    QLineEdit* TextLongueur = nullptr;
    QLineEdit* TextLargeur = nullptr;
    QLineEdit* TextHauteur = nullptr;
    QLineEdit* TextOrientation = nullptr;
    QLineEdit* TextAltitude = nullptr;
    QComboBox* ComboAltitude = nullptr;
    QComboBox* ComboTexture = nullptr;
    QCheckBox* CheckMurIncl = nullptr;
    QCheckBox* CheckToitIncl = nullptr;
    PictureBox* PictureBat = nullptr;
    DetailOptions* Detail = nullptr;
    QLineEdit* TextComment = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

private:
    void buildControls();
    void showTexturePicture();
    void makeOkDefault();
    bool checkRange(QLineEdit* field, double low, double high, const char* en, const char* fr);

    Form1& window_;
    int n_;
};

}  // namespace brv
