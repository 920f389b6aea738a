// File > Import OpenStreetMap: the menu entry, the choice dialog and its
// checks, a new project or one undo step in the open project, the report,
// and a bad file that leaves the open project as it was.

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "model/rows.h"
#include "shell/menus.h"
#include "shell_test_support.h"
#include "document/project_document.h"
#include "test_folder.h"
#include "tools/osm_import.h"

namespace brv::test {
namespace {

// Resolves airport.osm in the fixtures folder, reached by going up one level from the samples
// directory; the file lists two aerodromes, one of them ZZBV.
QString airportFixture()
{
    return QDir(QStringLiteral(BRENVIK_SAMPLES_DIR "/../tests/fixtures/osm")).absoluteFilePath(QStringLiteral("airport.osm"));
}

// Runs the import with the choice made by `fill` (OK pressed when it
// returns true) and keeps the report's text.
struct ImportRun {
    // Copied from the report dialog inside the report callback; stays empty when that callback
    // never runs.
    QString report;
    bool reportShown = false;
    bool imported = false;
};

// Swaps both dialogs for callbacks so no window is shown: the choose callback reports OK only when
// fill returns true and the dialog's own check() then passes, and the report callback records that
// it ran and the text it held.
ImportRun runImport(Form1& w, const QString& file, const std::function<bool(frmOsmImport&)>& fill)
{
    ImportRun r;
    OsmImportUi ui;
    // The && stops at a false fill, so check() and any message it sends run only when the test
    // presses OK.
    ui.choose = [&fill](frmOsmImport& d) { return fill(d) && d.check(); };
    ui.report = [&r](frmOsmReport& rep) {
        r.reportShown = true;
        r.report = rep.reportText();
    };
    r.imported = importOsmFile(w, file, ui);
    return r;
}

// Scans the aerodrome rows for one whose column 1 holds the ICAO code; gives -1 when no row
// matches, and callers pass that straight to chooseAerodrome.
int indexOf(frmOsmImport& d, const QString& icao)
{
    for (int i = 0; i < d.list()->topLevelItemCount(); ++i) {
        if (d.list()->topLevelItem(i)->text(1) == icao) {
            return i;
        }
    }
    return -1;
}

// Checks that the entry sits right after the background map entry, is enabled with no project
// open, and changes its text when SetLanguage(1) switches to French.
TEST(OsmImportMenu, EntryFollowsTheBackgroundMapInBothLanguages)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    MainMenus& m = d.window.menus();
    ASSERT_NE(m.importOsm, nullptr);
    EXPECT_EQ(m.fichierChoix.size(), 18u);  // every entry keeps its number
    const QList<QAction*> actions = m.fichier->actions();
    const qsizetype at = actions.indexOf(m.fichierChoix[fichier::BackgroundMap]);
    ASSERT_GE(at, 0);
    // value() returns nullptr past the end of the list, so a missing entry fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(actions.value(at + 1), m.importOsm);
    EXPECT_TRUE(m.importOsm->isEnabled());  // it can start a new project
    EXPECT_EQ(m.importOsm->text(), QStringLiteral("Import OpenStreet&Map\u2026"));
    d.window.SetLanguage(1);
    EXPECT_EQ(m.importOsm->text(), QStringLiteral("Importer OpenStreet&Map\u2026"));
}

// With no project open the add option is disabled, so the import makes a new untitled, modified
// project; with box 3 (buildings) cleared it holds 3 runways and no buildings, and its single undo
// step takes the runways away again.
TEST(OsmImport, NewProjectIsOneUndoStepWithItsReport)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    Form1& w = d.window;
    const ImportRun r = runImport(w, airportFixture(), [](frmOsmImport& dlg) {
        EXPECT_EQ(dlg.list()->topLevelItemCount(), 2);
        EXPECT_FALSE(dlg.addOption()->isEnabled());  // no project open
        dlg.chooseAerodrome(indexOf(dlg, QStringLiteral("ZZBV")));
        dlg.kindBox(3)->setChecked(false);  // no buildings
        return true;
    });
    EXPECT_TRUE(r.imported);
    ASSERT_TRUE(w.projectOpen());
    EXPECT_TRUE(w.isUntitled());
    EXPECT_EQ(w.scenery().count(Kind::Piste), 3);
    EXPECT_EQ(w.scenery().count(Kind::Batiment), 0);
    EXPECT_EQ(w.scenery().record(Record::Scene).value(rows::scene::Nom).toText(), "Brenvik Field");
    EXPECT_TRUE(w.document().isModified());
    EXPECT_EQ(w.document().undoStack().count(), 1);
    ASSERT_TRUE(r.reportShown);
    EXPECT_TRUE(r.report.contains(QStringLiteral("Brenvik Field (ZZBV)")));
    EXPECT_TRUE(r.report.contains(QStringLiteral("Added: 3 runways")));
    // Report warnings name the OSM way, here w204, when an end node it needs is missing from the
    // file.
    EXPECT_TRUE(r.report.contains(QStringLiteral("w204: An end node of the runway is not in the file.")));
    w.document().undoStack().undo();
    EXPECT_EQ(w.scenery().count(Kind::Piste), 0);
}

// Choosing the add option keeps the open project's path and scene name; buildings stay checked, so
// 3 of each kind come in, and one undo brings every table back to the earlier snapshot and clears
// the modified flag.
TEST(OsmImport, AddingToTheOpenProjectIsOneUndoStep)
{
    TestFolder folder;
    Designer d(folder.path());
    const QString project = folder.writeProject(QStringLiteral("p/mine.brv"), QStringLiteral("Mine"));
    ASSERT_TRUE(d.start(project));
    Form1& w = d.window;
    const Scenery before = w.scenery();
    const ImportRun r = runImport(w, airportFixture(), [](frmOsmImport& dlg) {
        EXPECT_TRUE(dlg.addOption()->isEnabled());
        dlg.chooseAerodrome(indexOf(dlg, QStringLiteral("ZZBV")));
        dlg.addOption()->setChecked(true);
        return true;
    });
    EXPECT_TRUE(r.imported);
    EXPECT_EQ(w.projectPath(), project);
    EXPECT_EQ(w.scenery().record(Record::Scene).value(rows::scene::Nom).toText(), "Mine");
    EXPECT_EQ(w.scenery().count(Kind::Piste), 3);
    EXPECT_EQ(w.scenery().count(Kind::Batiment), 3);
    EXPECT_EQ(w.document().undoStack().count(), 1);
    w.document().undoStack().undo();
    // Compares every Kind from 0 to kKindCount - 1, not only the kinds the import wrote.
    for (int k = 0; k < kKindCount; ++k) {
        EXPECT_EQ(w.scenery().table(static_cast<Kind>(k)), before.table(static_cast<Kind>(k)));
    }
    EXPECT_FALSE(w.document().isModified());
}

// The dialog is built on its own in French; with all five kind boxes cleared check() refuses and
// tells the prompter why, and checking box 0 alone passes, giving runways without buildings.
TEST(OsmImport, TheDialogChecksItsChoice)
{
    TestFolder folder;
    Designer d(folder.path());
    ASSERT_TRUE(d.start());
    frmOsmImport dlg(Language::French, d.prompter, nullptr);
    std::vector<osm::Aerodrome> list(1);
    list[0].name = "A";
    dlg.load(QStringLiteral("/x/a.osm"), list, false);
    for (int k = 0; k < 5; ++k) {
        dlg.kindBox(k)->setChecked(false);
    }
    EXPECT_FALSE(dlg.check());
    EXPECT_EQ(lastMessage(d.prompter), QStringLiteral("Cochez au moins une sorte d'objet \u00e0 importer."));
    dlg.kindBox(0)->setChecked(true);
    EXPECT_TRUE(dlg.check());
    EXPECT_TRUE(dlg.choices().runways);
    EXPECT_FALSE(dlg.choices().buildings);
    EXPECT_TRUE(dlg.choices().newProject);
    // A default-constructed ImportResult still yields a two-line French summary rather than an
    // empty string.
    EXPECT_EQ(importSummary(Language::French, osm::ImportResult{}),
              QStringLiteral("Ajout\u00e9s : rien.\nTout a \u00e9t\u00e9 repris."));
}

// Three unusable files (empty, cut-off XML, plain text named .pbf) must fail before the choice
// dialog and leave the open project's path, tables and undo stack as they were.
TEST(OsmImport, ABadFileSaysSoAndLeavesTheProjectAlone)
{
    TestFolder folder;
    Designer d(folder.path());
    const QString project = folder.writeProject(QStringLiteral("p/mine.brv"), QStringLiteral("Mine"));
    ASSERT_TRUE(d.start(project));
    Form1& w = d.window;
    const Scenery before = w.scenery();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* en;
    };
    const Case cases[] = {
        {"empty.osm", QByteArray(), " is empty."},
        {"bad.osm", QByteArray("<osm version=\"0.6\"><node id=\"1\" lat=\"1\""), "is not an OpenStreetMap file"},
        {"text.pbf", QByteArray("hello, world\n"), "is not an OpenStreetMap file"},
    };
    bool asked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file is written into the test folder before its import; bad.osm stays there for the
        // French check at the end.
        folder.write(QString::fromLatin1(c.name), c.bytes);
        const ImportRun r = runImport(w, folder.file(QString::fromLatin1(c.name)), [&asked](frmOsmImport&) {
            asked = true;
            return true;
        });
        EXPECT_FALSE(r.imported);
        EXPECT_TRUE(lastMessage(d.prompter).contains(QString::fromLatin1(c.en))) << lastMessage(d.prompter).toStdString();
    }
    // Stays false only if every bad file failed before the choose callback could run.
    EXPECT_FALSE(asked);
    EXPECT_EQ(w.projectPath(), project);
    for (int k = 0; k < kKindCount; ++k) {
        EXPECT_EQ(w.scenery().table(static_cast<Kind>(k)), before.table(static_cast<Kind>(k)));
    }
    EXPECT_EQ(w.document().undoStack().count(), 0);
    // In French.
    w.SetLanguage(1);
    runImport(w, folder.file(QStringLiteral("bad.osm")), [](frmOsmImport&) { return true; });
    EXPECT_TRUE(lastMessage(d.prompter).contains(QStringLiteral("n'est pas un fichier OpenStreetMap")));
}

}  // namespace
}  // namespace brv::test
