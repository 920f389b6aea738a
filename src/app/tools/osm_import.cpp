/*
 * Imports aerodromes from an OpenStreetMap file into the scenery. openOsmImport asks for a file
 * and passes importOsmFile two callbacks that run the dialogs modally. importOsmFile reads the
 * file, with a cancellable progress window for large files, and stops with a message when reading
 * fails or no aerodrome is found. Otherwise it hands a loaded frmOsmImport to the choose callback.
 * On acceptance it may start a new project, imports into a copy of the scenery, swaps the copy in
 * as one undoable edit, redraws, and hands a loaded frmOsmReport to the report callback.
 * osmImportGallery builds both dialogs with sample data.
 */
#include "tools/osm_import.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "model/kinds.h"
#include "shell/main_window.h"
#include "document/project_document.h"

namespace brv {

namespace {

// Files above this size get a progress window while they are read.
constexpr qint64 kProgressFrom = 4 * 1024 * 1024;

// The explicit length makes the conversion use the whole std::string rather than stopping at its
// first zero byte.
QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

struct KindText {
    const char* en;
    const char* fr;
};
// The order here, the object names in build() and the kinds_ indices read by choices() all match:
// runways, taxiways, aprons, buildings, then the others.
constexpr KindText kKindTexts[] = {
    {"&Runways", "&Pistes"},
    {"&Taxiways", "&Voies de circulation"},
    {"&Aprons", "Aires de &stationnement"},
    {"&Buildings", "&B\xc3\xa2timents"},
    {"&Windsocks, helipads and beacons", "&Manches \xc3\xa0 air, h\xc3\xa9lisurfaces et balises"},
};

}  // namespace

// ---- the choice ----------------------------------------------------------

frmOsmImport::frmOsmImport(Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent)
{
    setObjectName(QStringLiteral("frmOsmImport"));
    setWindowTitle(text("Import OpenStreetMap", "Importer OpenStreetMap"));
    build();
    keepReadingTabOrder(this);
}

void frmOsmImport::build()
{
    auto* layout = new QVBoxLayout(this);

    TextFichier = new QLineEdit(this);
    TextFichier->setObjectName(QStringLiteral("TextFichier"));
    // Shows only the file name; load() puts the full path in the tooltip.
    TextFichier->setReadOnly(true);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(captionFor(TextFichier, text("&File :", "&Fichier :"), this));
    fileRow->addWidget(TextFichier, 1);
    layout->addLayout(fileRow);

    ListAerodromes = new QTreeWidget(this);
    ListAerodromes->setObjectName(QStringLiteral("ListAerodromes"));
    ListAerodromes->setRootIsDecorated(false);
    ListAerodromes->setUniformRowHeights(true);
    ListAerodromes->setHeaderLabels({text("Aerodrome", "A\xc3\xa9rodrome"), text("ICAO", "OACI"),
                                     text("Runways", "Pistes"), text("Taxiways", "Voies"),
                                     text("Aprons", "Aires"), text("Buildings", "B\xc3\xa2timents")});
    // The name column takes the spare width, and the code and count columns fit their contents.
    ListAerodromes->header()->setStretchLastSection(false);
    ListAerodromes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 6; ++c) {
        ListAerodromes->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
    ListAerodromes->setMinimumSize(560, 140);
    layout->addWidget(captionFor(ListAerodromes, text("Aero&dromes found :", "A\xc3\xa9rodromes &trouv\xc3\xa9s :"), this));
    layout->addWidget(ListAerodromes, 1);

    auto* kindsBox = new QGroupBox(text("Objects to import", "Objets \xc3\xa0 importer"), this);
    kindsBox->setObjectName(QStringLiteral("FrameObjets"));
    auto* kindsLayout = new QGridLayout(kindsBox);
    static const char* const names[] = {"CheckPistes", "CheckVoies", "CheckAires", "CheckBatiments", "CheckAutres"};
    for (int k = 0; k < 5; ++k) {
        auto* box = new QCheckBox(text(kKindTexts[k].en, kKindTexts[k].fr), kindsBox);
        box->setObjectName(QString::fromLatin1(names[k]));
        kinds_.push_back(box);
        // The first four boxes fill a 2 x 2 grid at row k / 2 and column k % 2, so k = 3 lands at
        // row 1, column 1. The fifth goes on row 2 and spans both columns.
        kindsLayout->addWidget(box, k < 4 ? k / 2 : 2, k < 4 ? k % 2 : 0, 1, k < 4 ? 1 : 2);
    }
    layout->addWidget(kindsBox);

    auto* intoBox = new QGroupBox(text("Import into", "Importer dans"), this);
    intoBox->setObjectName(QStringLiteral("FrameProjet"));
    auto* intoLayout = new QHBoxLayout(intoBox);
    OptionNouveau = new QRadioButton(text("a &new project", "un &nouveau projet"), intoBox);
    OptionNouveau->setObjectName(QStringLiteral("OptionNouveau"));
    OptionAjouter = new QRadioButton(text("this pro&ject", "&ce projet"), intoBox);
    OptionAjouter->setObjectName(QStringLiteral("OptionAjouter"));
    intoLayout->addWidget(OptionNouveau);
    intoLayout->addWidget(OptionAjouter);
    intoLayout->addStretch(1);
    layout->addWidget(intoBox);

    const ButtonRow buttons = addButtonRow(layout);
    // OK and a double click on an aerodrome share the same rule: the dialog closes only when
    // check() passes.
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        if (check()) {
            accept();
        }
    });
    connect(ListAerodromes, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (check()) {
            accept();
        }
    });
}

void frmOsmImport::load(const QString& file, const std::vector<osm::Aerodrome>& aerodromes, bool projectOpen)
{
    TextFichier->setText(QFileInfo(file).fileName());
    TextFichier->setToolTip(file);
    ListAerodromes->clear();
    for (const osm::Aerodrome& a : aerodromes) {
        QString name = fromUtf8(a.name);
        if (name.isEmpty()) {
            name = text("(no name)", "(sans nom)");
        }
        // The code column shows the ICAO code, or the IATA code when there is no ICAO code.
        auto* item = new QTreeWidgetItem(ListAerodromes, {name, fromUtf8(a.icao.empty() ? a.iata : a.icao),
                                                          QString::number(a.runways), QString::number(a.taxiways),
                                                          QString::number(a.aprons), QString::number(a.buildings)});
        for (int c = 2; c < 6; ++c) {
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // The first aerodrome is preselected, so OK works without a click. With an empty list nothing
    // is current and check() refuses.
    if (!aerodromes.empty()) {
        chooseAerodrome(0);
    }
    for (QCheckBox* box : kinds_) {
        box->setChecked(true);
    }
    OptionNouveau->setChecked(true);
    // Without an open project, "this project" cannot be chosen and choices() always asks for a new
    // project.
    OptionAjouter->setEnabled(projectOpen);
}

void frmOsmImport::chooseAerodrome(int index)
{
    // topLevelItem gives null for an index out of range, so such a call changes nothing.
    if (QTreeWidgetItem* item = ListAerodromes->topLevelItem(index)) {
        ListAerodromes->setCurrentItem(item);
    }
}

bool frmOsmImport::check()
{
    if (aerodrome() < 0) {
        return fail(ListAerodromes, "Choose an aerodrome.", "Choisissez un a\xc3\xa9rodrome.");
    }
    bool any = false;
    for (QCheckBox* box : kinds_) {
        // Stays false only when all five boxes are unchecked. The failure then focuses the first
        // box.
        any = any || box->isChecked();
    }
    if (!any) {
        return fail(kinds_.front(), "Check at least one kind of object to import.",
                    "Cochez au moins une sorte d'objet \xc3\xa0 importer.");
    }
    return true;
}

int frmOsmImport::aerodrome() const
{
    QTreeWidgetItem* item = ListAerodromes->currentItem();
    // -1 means no aerodrome is chosen; check() tests for it.
    return item == nullptr ? -1 : ListAerodromes->indexOfTopLevelItem(item);
}

osm::ImportChoices frmOsmImport::choices() const
{
    osm::ImportChoices c;
    c.runways = kinds_[0]->isChecked();
    c.taxiways = kinds_[1]->isChecked();
    c.aprons = kinds_[2]->isChecked();
    c.buildings = kinds_[3]->isChecked();
    c.others = kinds_[4]->isChecked();
    // Example: with no project open the option is disabled, so newProject is true even if "this
    // project" is checked.
    c.newProject = !(OptionAjouter->isEnabled() && OptionAjouter->isChecked());
    return c;
}

// ---- the report ------------------------------------------------------------

QString importSummary(Language language, const osm::ImportResult& result)
{
    struct Part {
        Kind kind;
        const char* en;
        const char* fr;
    };
    // Kinds appear in this order, not in the order of Kind. result.added is indexed by the Kind's
    // integer value.
    static const Part parts[] = {
        {Kind::Piste, "runways", "pistes"},          {Kind::Polygone, "ground polygons", "polygones"},
        {Kind::Route, "taxiways", "voies de circulation"}, {Kind::Batiment, "buildings", "b\xc3\xa2timents"},
        {Kind::Poly3d, "3D objects", "objets 3D"},    {Kind::Vor, "VOR", "VOR"},
        {Kind::Ndb, "NDB", "NDB"},
    };
    QStringList added;
    for (const Part& p : parts) {
        const int n = result.added[static_cast<int>(p.kind)];
        // Kinds with nothing added are left out. Piste 3 and Route 12 give "Added: 3 runways, 12
        // taxiways." and no additions give "Added: nothing.".
        if (n > 0) {
            added << QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(language == Language::French ? p.fr : p.en));
        }
    }
    const bool fr = language == Language::French;
    QString s = fr ? QString::fromUtf8("Ajout\xc3\xa9s : ") : QStringLiteral("Added: ");
    s += added.isEmpty() ? (fr ? QStringLiteral("rien") : QStringLiteral("nothing")) : added.join(QStringLiteral(", "));
    s += QStringLiteral(".\n");
    const std::size_t notes = result.report.entries.size();
    // The second line is either the "taken over" sentence or the count of report entries, followed
    // by a colon that introduces the report text below it.
    if (notes == 0) {
        s += fr ? QString::fromUtf8("Tout a \xc3\xa9t\xc3\xa9 repris.") : QStringLiteral("Everything was taken over.");
    } else {
        s += fr ? QStringLiteral("%1 remarques :").arg(notes) : QStringLiteral("%1 notes:").arg(notes);
    }
    return s;
}

frmOsmReport::frmOsmReport(Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : DesignerDialog(language, prompter, help, frmOsmImport::kHelpTopic, parent)
{
    setObjectName(QStringLiteral("frmOsmReport"));
    setWindowTitle(text("OpenStreetMap import report", "Rapport d'import OpenStreetMap"));
    auto* layout = new QVBoxLayout(this);
    LabelResume = new QLabel(this);
    LabelResume->setObjectName(QStringLiteral("LabelResume"));
    LabelResume->setWordWrap(true);
    layout->addWidget(LabelResume);
    TextRapport = new QPlainTextEdit(this);
    TextRapport->setObjectName(QStringLiteral("TextRapport"));
    TextRapport->setReadOnly(true);
    TextRapport->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextRapport->setMinimumSize(620, 260);
    TextRapport->setAccessibleName(text("Report", "Rapport"));
    layout->addWidget(TextRapport, 1);
    // The report has only an OK button, which accepts.
    connect(addButtonRow(layout, ButtonRowOptions().withoutCancel().withoutHelp()).ok, &QPushButton::clicked, this, &QDialog::accept);
    keepReadingTabOrder(this);
}

void frmOsmReport::load(const QString& aerodrome, const osm::ImportResult& result)
{
    // The label's first line is the aerodrome name, followed by the summary from importSummary.
    LabelResume->setText(aerodrome + QStringLiteral("\n") + importSummary(language(), result));
    TextRapport->setPlainText(fromUtf8(result.report.text(language())));
}

// Joins the label and the report into one text, in the order they are shown.
QString frmOsmReport::reportText() const { return LabelResume->text() + QStringLiteral("\n") + TextRapport->toPlainText(); }

// ---- the command ---------------------------------------------------------------

bool importOsmFile(Form1& window, const QString& path, const OsmImportUi& ui)
{
    const Language lang = window.language();
    Prompter& prompter = window.prompter();
    // The path goes to the reader in the local file-name encoding, not as UTF-8.
    const std::string file = QFile::encodeName(path).toStdString();

    // Reading, with a progress window that can be cancelled on large files.
    std::unique_ptr<QProgressDialog> progress;
    if (QFileInfo(path).size() >= kProgressFrom) {
        progress = std::make_unique<QProgressDialog>(
            window.text("Reading ", "Lecture de ") + QFileInfo(path).fileName(), window.text("&Cancel", "&Annuler"), 0,
            100, &window);
        progress->setObjectName(QStringLiteral("ProgressOsm"));
        progress->setWindowTitle(QString::fromLatin1(kMessageTitle));
        // Window-modal, with no delay before it appears, so it shows from 0 percent straight away.
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setValue(0);
    }
    osm::OsmData data;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback returns true to keep reading. Without a progress window it always returns true.
    // With one, processEvents lets the window repaint and its Cancel button be clicked, and a
    // click makes the callback return false.
    const osm::ReadResult read = osm::readOsmFile(file, data, [&progress](int percent) {
        if (!progress) {
            return true;
        }
        progress->setValue(percent);
        QCoreApplication::processEvents();
        return !progress->wasCanceled();
    });
    // The wait cursor and the progress window go away before any message box below is shown.
    QApplication::restoreOverrideCursor();
    progress.reset();
    // A cancelled read ends quietly, with no message.
    if (read.status == osm::ReadStatus::Cancelled) {
        return false;
    }
    if (!read.ok()) {
        prompter.message(MsgIcon::Error, fromUtf8(osm::readFailureMessage(read, path.toStdString(), lang)));
        return false;
    }
    if (data.aerodromes().empty()) {
        prompter.message(MsgIcon::Information,
                         window.text("The file ", "Le fichier ") + path +
                             window.text(" holds no aerodrome (aeroway=aerodrome).",
                                         " ne contient aucun a\xc3\xa9rodrome (aeroway=aerodrome)."));
        return false;
    }

    frmOsmImport dialog(lang, prompter, &window.help(), &window);
    dialog.load(path, data.aerodromes(), window.projectOpen());
    // A missing chooser or a rejected dialog ends here, before the project is touched.
    if (!ui.choose || !ui.choose(dialog)) {
        return false;
    }
    const int index = dialog.aerodrome();
    const osm::ImportChoices choices = dialog.choices();

    if (choices.newProject) {
        // As File New: the open project is saved or dropped first.
        if (window.projectOpen() && window.AskSave() == Answer::Cancel) {
            return false;
        }
        window.FileNew();
        // If FileNew did not leave a project open, nothing is imported.
        if (!window.projectOpen()) {
            return false;
        }
    }
    // The import works on a copy. The live scenery is replaced only inside the document edit
    // below, so that one edit records the whole change.
    Scenery result = window.scenery();
    const osm::ImportResult imported =
        osm::importAerodrome(data, index, choices, result, lang, window.catalogueHooks());

    // One undo step, whatever it touched.
    std::vector<ModelPart> parts;
    // Every kind's table is listed, whatever the choices were, so the undo step covers any table
    // the import touched.
    for (int k = 0; k < kKindCount; ++k) {
        parts.push_back(ModelPart::table(static_cast<Kind>(k)));
    }
    // A new project also has its single records (general, reference and the others) written, so
    // they join the same undo step.
    if (choices.newProject) {
        for (Record r : {Record::General, Record::Reference, Record::Scene, Record::Fuel, Record::Dyn2,
                         Record::Inclure}) {
            parts.push_back(ModelPart::single(r));
        }
    }
    // The selection is cleared before the edit replaces every table.
    window.document().clearSelection();
    window.document().edit(window.text("Import OpenStreetMap", "Import OpenStreetMap"), parts,
                           [&window, &result] { window.scenery() = result; });
    // A new project goes through GraphMain; an import into the open project only redraws the map.
    if (choices.newProject) {
        window.GraphMain();
    } else {
        window.redrawMap();
    }

    const osm::Aerodrome& a = data.aerodromes()[static_cast<std::size_t>(index)];
    frmOsmReport report(lang, prompter, &window.help(), &window);
    QString name = fromUtf8(a.name);
    // The report title gets the ICAO code in parentheses, for example "Name (ZZBV)". Without an
    // ICAO code only the name is shown.
    if (!a.icao.empty()) {
        name += QStringLiteral(" (") + fromUtf8(a.icao) + QLatin1Char(')');
    }
    report.load(name, imported);
    if (ui.report) {
        ui.report(report);
    }
    // True only when at least one object was added. An import that added nothing returns false
    // even though the edit was made.
    return imported.total() > 0;
}

void openOsmImport(Form1& window)
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    // The filter uses "description|patterns" pairs separated by "|", with patterns joined by ";".
    request.filter = window.text(
        "OpenStreetMap (*.osm *.pbf *.bz2 *.gz)|*.osm;*.pbf;*.bz2;*.gz|All files (*.*)|*.*",
        "OpenStreetMap (*.osm *.pbf *.bz2 *.gz)|*.osm;*.pbf;*.bz2;*.gz|Tous les fichiers (*.*)|*.*");
    request.title = window.text("Import OpenStreetMap", "Importer OpenStreetMap");
    const std::optional<QString> path = window.prompter().fileDialog(request);
    if (!path) {
        return;
    }
    OsmImportUi ui;
    // Choosing means running the dialog modally and going on only when it was accepted.
    ui.choose = [](frmOsmImport& d) { return d.exec() == QDialog::Accepted; };
    ui.report = [](frmOsmReport& r) { r.exec(); };
    importOsmFile(window, *path, ui);
}

// ---- gallery -------------------------------------------------------------------

std::vector<GalleryEntry> osmImportGallery()
{
    std::vector<GalleryEntry> g;
    // Each entry pairs a dialog's object name with a factory that builds it on the main window and
    // loads sample data.
    g.push_back({QStringLiteral("frmOsmImport"),
                 [](Form1& w) -> QWidget* {
                     auto* dialog = new frmOsmImport(w.language(), w.prompter(), &w.help(), &w);
                     std::vector<osm::Aerodrome> list(2);
                     list[0].name = "Brenvik Field";
                     list[0].icao = "ZZBV";
                     list[0].runways = 3;
                     list[0].taxiways = 12;
                     list[0].aprons = 2;
                     list[0].buildings = 17;
                     list[1].name = "Second Strip";
                     list[1].icao = "ZZSS";
                     // The second sample aerodrome sets only its runway count; its other counts
                     // keep their defaults.
                     list[1].runways = 1;
                     dialog->load(QStringLiteral("airport.osm.pbf"), list, w.projectOpen());
                     return dialog;
                 },
                 {}, true});
    g.push_back({QStringLiteral("frmOsmReport"),
                 [](Form1& w) -> QWidget* {
                     auto* dialog = new frmOsmReport(w.language(), w.prompter(), &w.help(), &w);
                     osm::ImportResult r;
                     // Only three kinds get counts, so the summary lists just runways, taxiways
                     // and buildings.
                     r.added[static_cast<int>(Kind::Piste)] = 3;
                     r.added[static_cast<int>(Kind::Route)] = 12;
                     r.added[static_cast<int>(Kind::Batiment)] = 16;
                     r.report.add("runway-missing-end", 'w', 204, "An end node of the runway is not in the file.",
                                  "Un n\xc5\x93ud d'extr\xc3\xa9mit\xc3\xa9 de la piste n'est pas dans le fichier.", true);
                     r.report.add("building-no-height", 'w', 603, "It has no height: 5 floors are used.",
                                  "Il n'a pas de hauteur : 5 \xc3\xa9tages sont pris.", false);
                     dialog->load(QStringLiteral("Brenvik Field (ZZBV)"), r);
                     return dialog;
                 },
                 {}, true});
    return g;
}

}  // namespace brv
