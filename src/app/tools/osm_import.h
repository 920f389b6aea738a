#pragma once
// File > Import OpenStreetMap...: an aerodrome of an OpenStreetMap file
// into a new project or into the open one (one undo step), with the report
// of what could not be taken over.

#include <QString>
#include <functional>
#include <vector>

#include "osm/osm_import.h"
#include "kit/designer_dialog.h"
#include "shell/gallery.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;

namespace brv {

class Form1;

// The choice of the aerodrome, of the kinds of object and of the project.
class frmOsmImport : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 504;

    frmOsmImport(Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);

    // Load: the file's name, its aerodromes (the first one chosen), every
    // kind checked, "new project" chosen; "add to this project" only while
    // a project is open.
    void load(const QString& file, const std::vector<osm::Aerodrome>& aerodromes, bool projectOpen);
    // Check: an aerodrome is chosen and at least one kind is checked (else
    // the message and the focus on the list or the first box).
    bool check();
    // Store: the chosen aerodrome (0-based) and the choices.
    int aerodrome() const;
    osm::ImportChoices choices() const;

    // For tests and the gallery.
    void chooseAerodrome(int index);
    QTreeWidget* list() const { return ListAerodromes; }
    QCheckBox* kindBox(int k) const { return kinds_[static_cast<std::size_t>(k)]; }
    QRadioButton* newProjectOption() const { return OptionNouveau; }
    QRadioButton* addOption() const { return OptionAjouter; }

private:
    void build();
    QLineEdit* TextFichier = nullptr;
    QTreeWidget* ListAerodromes = nullptr;
    std::vector<QCheckBox*> kinds_;  // runways, taxiways, aprons, buildings, others
    QRadioButton* OptionNouveau = nullptr;
    QRadioButton* OptionAjouter = nullptr;
};

// The report after an import: what was added and every entry.
class frmOsmReport : public DesignerDialog {
    Q_OBJECT
public:
    frmOsmReport(Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);
    void load(const QString& aerodrome, const osm::ImportResult& result);
    QString reportText() const;

private:
    QLabel* LabelResume = nullptr;
    QPlainTextEdit* TextRapport = nullptr;
};

// The summary line of an import ("Added: 3 runways, 2 taxiways ...").
QString importSummary(Language language, const osm::ImportResult& result);

// How the command runs its dialogs: the real program executes them, tests
// fill them and answer.
struct OsmImportUi {
    // Runs the choice dialog (loaded); true for OK.
    std::function<bool(frmOsmImport&)> choose;
    // Shows the report (loaded).
    std::function<void(frmOsmReport&)> report;
};

// The whole command: the file dialog, the reading (with a progress window
// that can be cancelled on large files), the choice, the import and the
// report. A file that cannot be read gives its message and changes nothing.
void openOsmImport(Form1& window);
// The same from a chosen file, with the given dialogs. True when something
// was imported.
bool importOsmFile(Form1& window, const QString& path, const OsmImportUi& ui);

// The gallery's pictures of the two dialogs.
std::vector<GalleryEntry> osmImportGallery();

}  // namespace brv
