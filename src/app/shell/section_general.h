#pragma once
// The general dialog frmSecGeneral: the project-wide GENERAL, REFERENCE and
// SCENE records (author, comment, scale, range, reference point, scene name,
// altitude, magnetic correction, synthetic scenery), and the synthetic type
// chooser frmSecPaysage it opens.

#include <QString>
#include <functional>
#include <optional>

#include "model/scenery.h"
#include "kit/designer_dialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace brv {

// The label the type field shows for a synthetic scenery code ("80" gives
// "80 - farm.r8", "NO" gives "none", an unknown code " ? ").
QString syntheticTypeLabel(const QString& code, Language language);
// The code of a type label: its first 4 characters when they are "0000",
// else its first 2.
QString syntheticTypeCode(const QString& label);
// Every code the chooser offers, in its order ("0000" first).
const std::vector<QString>& syntheticTypeCodes();

// The synthetic type chooser: one option per texture code.
class frmSecPaysage : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 101;
    frmSecPaysage(Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);
    // Selects the option of the code of a type label (none when unknown).
    void load(const QString& label);
    // The label of the chosen option; empty when none is chosen.
    QString chosenLabel() const;
    void choose(const QString& code);

private:
    QButtonGroup* group_ = nullptr;
};

class frmSecGeneral : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 100;
    frmSecGeneral(Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);

    // Fills the fields from the records.
    void load(const Scenery& scenery);
    // Runs the checks in the order of the fields; the first failure shows its
    // message, takes the focus and returns false.
    bool check();
    // Writes the fields checked last into the records (the whole-number
    // adjustments included) and shows the adjusted values.
    void store(Scenery& scenery);
    // The scene name as stored (for the window caption).
    QString sceneName() const;

    // The synthetic scenery blocks: 0 "Non", 1 "1", 2 "3x3", 3 "5x5".
    void setBlocks(int option);
    int blocks() const;
    QString typeLabel() const;
    // Puts a label chosen in frmSecPaysage into the type field.
    void setTypeLabel(const QString& label);
    // "C&hoisir": opens the chooser (tests replace how it is shown).
    void chooseType();
    void setTypeChooser(std::function<std::optional<QString>(const QString& label)> chooser)
    {
        chooser_ = std::move(chooser);
    }

private:
    void build();
    void blocksChosen(int option);
    bool checkAngle(QLineEdit* deg, QLineEdit* min, QLineEdit* sec, int maxDegrees);

    // The values that passed the checks, ready for store().
    struct Angle {
        double degrees = 0, minutes = 0, seconds = 0;
        bool emptySeconds = false;
    };
    struct Checked {
        double scale = 1, range = 0, coverage = 0, altitude = 0, cormag = 0;
        Angle lat, lon;
    };
    Checked checked_;

    QLineEdit* TextAuteur = nullptr;
    QPlainTextEdit* TextComment = nullptr;
    QLineEdit* TextEchelle = nullptr;
    QCheckBox* CheckCompatible = nullptr;
    QLineEdit* TextRange = nullptr;
    QComboBox* ComboRange = nullptr;
    QLineEdit* TextCouverture = nullptr;
    QComboBox* ComboLatitude = nullptr;
    QLineEdit* TextLatDeg = nullptr;
    QLineEdit* TextLatMin = nullptr;
    QLineEdit* TextLatSec = nullptr;
    QComboBox* ComboLongitude = nullptr;
    QLineEdit* TextLonDeg = nullptr;
    QLineEdit* TextLonMin = nullptr;
    QLineEdit* TextLonSec = nullptr;
    QLineEdit* TextNom = nullptr;
    QLineEdit* TextAltitude = nullptr;
    QComboBox* ComboAltitude = nullptr;
    QLineEdit* TextCormag = nullptr;
    QButtonGroup* OptionPaysage = nullptr;
    QLineEdit* TextType = nullptr;
    QPushButton* CommandChoisir = nullptr;
    // The code loaded, kept when the type field shows an unknown code.
    QString loadedCode_;
    HelpService* helpService_ = nullptr;
    std::function<std::optional<QString>(const QString&)> chooser_;
};

}  // namespace brv
