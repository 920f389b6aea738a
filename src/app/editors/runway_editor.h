#pragma once
// The runway dialog frmPis: length, width, heading, number, surface, lights
// and markings of one runway, and the buttons that open its eight
// sub-dialogs. load() fills the fields from the model (the constructor
// calls it), check() shows the first failing check and puts the focus on
// its field, store() writes the runway's rows.

#include <array>
#include <functional>
#include <vector>

#include "editors/object_editors.h"
#include "editors/runway_fields.h"
#include "kit/designer_dialog.h"
#include "shell/gallery.h"

class QCheckBox;
class QComboBox;

namespace brv {

class Form1;
class RunwaySubDialog;

class frmPis : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 740;

    // The sub-dialogs, in the order of their buttons.
    enum class Sub { Threshold, Approach, Ils, Markers, Vasi, Papi, Tvasi, Plane };
    static constexpr int kSubCount = 8;

    frmPis(const RunwayContext& context, QWidget* parent = nullptr);

    void load();
    bool check();
    void store();
    // OK: the checks, then the rows, then the dialog closes.
    void ok();

    // The end numbers the sub-dialogs show, from the runway-number field.
    RunwayEnds ends() const { return ends_; }
    // A sub-dialog of this runway, loaded from the model, not yet shown.
    RunwaySubDialog* makeSubDialog(Sub which);
    // Shows a sub-dialog modally (its OK writes into the model at once).
    void openSubDialog(Sub which);
    QPushButton* subButton(Sub which) const { return subButtons_[static_cast<std::size_t>(which)]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void updateEnds();
    void textEdited();
    QLineEdit* TextLongueur = nullptr;
    QComboBox* ComboLongueur = nullptr;
    QLineEdit* TextLargeur = nullptr;
    QComboBox* ComboLargeur = nullptr;
    QLineEdit* TextOrientation = nullptr;
    QLineEdit* TextId1 = nullptr;
    QComboBox* ComboId2 = nullptr;
    QComboBox* ComboSurface = nullptr;
    QComboBox* ComboType2 = nullptr;
    std::array<QCheckBox*, 7> CheckType1{};
    QLineEdit* TextComment = nullptr;
    std::array<QPushButton*, kSubCount> subButtons_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;

    RunwayContext context_;
    RunwayEnds ends_;
    bool loading_ = false;
};

// Opens runway n's dialog as one step of the project's history (the visit
// with its sub-dialogs, or the creation of a new runway).
void openRunwayEditor(Form1& window, int n);

// The runway family of the object dialogs and of the window gallery.
void registerRunwayEditors(ObjectEditors& editors);
std::vector<GalleryEntry> runwayGallery();

// The context of runway n in the designer.
RunwayContext runwayContext(Form1& window, int n);

}  // namespace brv
