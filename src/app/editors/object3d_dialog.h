#pragma once
// The 3D object dialog frmP3d. An object is drawn in one of three modes,
// one option each: a built-in shape sized by its length, width and heights
// ("Adjustable"), a catalogue macro sized by a scale ("API"), or a macro
// file of the user's ("User API"). The parameter fields follow the chosen
// type: colour boxes, free texts or nothing, as the catalogue labels them.
// The dialog changes the object's rows only on OK.

#include <QString>
#include <array>

#include "catalogue/catalogue.h"
#include "editors/object3d_fields.h"
#include "kit/designer_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brv {

class Form1;

// The size label of a type: "L=80m, W=32m, H=20m" ("l=" for the width in
// French).
QString sizeLabelText(Language language, long long length, long long width, long long height);

class frmP3d : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 750;
    enum class Mode { Adjustable = 1, Api = 2, UserApi = 3 };

    // The dialog of 3D object n of the window's project, loaded from its
    // rows (an unknown catalogue key is converted first, with its warning).
    frmP3d(Form1& window, int n, QWidget* parent = nullptr);

    int number() const { return n_; }
    Mode mode() const { return mode_; }
    // The catalogue row the dialog works with.
    int currentRow() const { return row_; }

    // Choosing an option: the mode's set-up.
    void chooseMode(Mode mode);
    // A choice in the built-in list (position 0..7) or in the API list
    // (position 0.., catalogue row 8 + position).
    void chooseBuiltIn(int position);
    void chooseApi(int position);
    // The Select and Edit buttons.
    void selectFile();
    void editFile();
    // A click on parameter field k in its colour mode.
    void chooseColour(int k);

    // The checks of OK in order; the first failure shows its message, puts
    // the focus on its field and returns false.
    bool check();
    // Writes the fields into the object's rows (then the footprint of a
    // catalogue macro, the outline of a user macro).
    void store();
    // OK: check, store and close with Accepted; false when a check failed.
    bool confirm();

    QRadioButton* OptionP3d1 = nullptr;
    QRadioButton* OptionP3d2 = nullptr;
    QRadioButton* OptionP3d3 = nullptr;
    QComboBox* ComboP3d1Type = nullptr;
    QComboBox* ComboP3d2Type = nullptr;
    QLineEdit* TextFichier = nullptr;
    QPushButton* CommandEdit = nullptr;
    QPushButton* CommandSelect = nullptr;
    PictureBox* PictureP3d = nullptr;
    QLabel* LabelLongueur = nullptr;
    QLineEdit* TextLongueur = nullptr;
    QLabel* LabelLargeur = nullptr;
    QLineEdit* TextLargeur = nullptr;
    QLabel* LabelHauteur1 = nullptr;
    QLineEdit* TextHauteur1 = nullptr;
    QLabel* LabelMetre1 = nullptr;
    QLabel* LabelHauteur2 = nullptr;
    QLineEdit* TextHauteur2 = nullptr;
    QLabel* LabelMetre2 = nullptr;
    QLabel* LabelTaille = nullptr;
    QLineEdit* TextTaille = nullptr;
    QLabel* LabelTailleReelle2 = nullptr;
    std::array<QLabel*, 4> LabelCouleur{};
    std::array<ParameterField*, 4> TextCouleur{};
    QLineEdit* TextOrientation = nullptr;
    QLineEdit* TextRange = nullptr;
    QComboBox* ComboRange = nullptr;
    QLineEdit* TextAltitude = nullptr;
    QComboBox* ComboAltitude = nullptr;
    DetailOptions* Detail = nullptr;
    QLineEdit* TextComment = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

private:
    void buildControls();
    void load();
    void setupHeights();
    void setupParameters();
    void refreshSize();
    void showTypePicture();
    void setSizeFieldsEnabled(bool on);
    void makeOkDefault();
    bool singleHeightShape() const;
    const CatalogueRow* catalogueRow() const;
    QString resolvedUserPath(const QString& name) const;
    bool checkRange(QLineEdit* field, double low, double high, const char* en, const char* fr, bool whole = true);

    Form1& window_;
    const Catalogue& cat_;
    int n_;
    Mode mode_ = Mode::Api;
    int row_ = 0;
    // -TYPE c1 as the dialog found it: a user macro is read again on OK
    // when its file changed.
    QString typeAtOpening_;
};

}  // namespace brv
