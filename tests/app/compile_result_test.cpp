// The compile-result window's list of errors: each entry with its file,
// line and object in English and French, the choice of an entry that
// selects its object on the map and centres the view on it, "View source"
// on the file of the first error, and the whole way from "&Generate BGL"
// through a failed assembly to the chosen object.

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <gtest/gtest.h>

#include "build/build_controller.h"
#include "build/compile_result.h"
#include "build/text_view.h"
#include "map/map_canvas.h"
#include "model/defaults.h"
#include "test_folder.h"

namespace brv::test {
namespace {

// Returns the text of one cell of the window's error list. QTreeWidget::topLevelItem gives null
// for a row past the end, so callers assert the row count before reading cells.
QString cell(const CompileResultWindow& w, int row, int column)
{
    return w.errorList()->topLevelItem(row)->text(column);
}

// Builds an entry the way the window receives one. The log text is "file(line): message", so the
// first sample reads "demo.mrv(12): Macro: file "T.API" not found". The entry counts as in the
// source only when its path ends in "demo.mrv", and the default empty path never does.
ErrorEntry entry(LogSeverity severity, const char* file, int line, const char* message, SourceObject object,
                 const QString& path = {})
{
    ErrorEntry e;
    e.log.severity = severity;
    e.log.file = file;
    e.log.line = line;
    e.log.message = message;
    e.log.text = std::string(file) + "(" + std::to_string(line) + "): " + message;
    e.object = object;
    e.path = path.toStdString();
    e.inSource = e.path.ends_with("demo.mrv");
    return e;
}

// The tests below rely on this order. Row 0 is a warning in the source, on 3D object 4. Row 1 is
// the first error, in the included sub/extra.mrv, with no object. Row 2 is an error in the source,
// on building 2.
std::vector<ErrorEntry> sampleEntries(const QString& folder)
{
    return {
        entry(LogSeverity::Warning, "demo.mrv", 12, "Macro: file \"T.API\" not found", {ObjectPart::Object3d, 4},
              folder + QStringLiteral("/demo.mrv")),
        entry(LogSeverity::Error, "extra.mrv", 3, "unknown command \"Bogus\"", {}, folder + QStringLiteral("/sub/extra.mrv")),
        entry(LogSeverity::Error, "demo.mrv", 35, "Building: type or flags out of range", {ObjectPart::Building, 2},
              folder + QStringLiteral("/demo.mrv")),
    };
}

TEST(CompileResultList, EntriesInBothLanguages)
{
    RecordingLauncher launcher;
    // The expected header texts and cell texts for each interface language. The object column
    // joins the kind's name and the object's number.
    const struct {
        Language language;
        QStringList headers;
        QString warning, error, object3d, building;
    } cases[] = {
        {Language::English,
         {QStringLiteral("Type"), QStringLiteral("File"), QStringLiteral("Line"), QStringLiteral("Object"),
          QStringLiteral("Message")},
         QStringLiteral("Warning"), QStringLiteral("Error"), QStringLiteral("3D object 4"),
         QStringLiteral("Building 2")},
        {Language::French,
         {QStringLiteral("Type"), QStringLiteral("Fichier"), QStringLiteral("Ligne"), QStringLiteral("Objet"),
          QStringLiteral("Message")},
         QStringLiteral("Avertissement"), QStringLiteral("Erreur"), QStringLiteral("Objet 3D 4"),
         QStringLiteral("B\u00e2timent 2")},
    };
    for (const auto& c : cases) {
        // One window for each language. The source path lies in the same folder "/q" that the
        // sample entries use.
        CompileResultWindow w(QStringLiteral("demo.bgl"), QStringLiteral("FAILED"), QStringLiteral("/p/mrverror.log"),
                              QStringLiteral("/q/demo.mrv"), QStringLiteral("/usr/bin/ed"), launcher, c.language);
        // Without entries there is no list (nothing to choose).
        EXPECT_TRUE(w.errorList()->isHidden());
        // The button that shows an object is hidden along with the list.
        EXPECT_TRUE(w.showObjectButton()->isHidden());
        // Giving the window entries makes the list appear and sets the texts checked below.
        w.setEntries(sampleEntries(QStringLiteral("/q")));
        EXPECT_EQ(w.errorList()->objectName(), QStringLiteral("ListErrors"));
        EXPECT_EQ(w.showObjectButton()->objectName(), QStringLiteral("CommandShowObject"));
        EXPECT_EQ(w.showObjectButton()->text(), c.language == Language::French ? QStringLiteral("Voir sur la &carte")
                                                                              : QStringLiteral("Show on &map"));
        EXPECT_FALSE(w.errorList()->isHidden());
        // The row count is asserted first, so the cell reads below never reach a missing row.
        ASSERT_EQ(w.errorList()->topLevelItemCount(), 3);
        // c.headers is read by column index, so its order must follow the column constants.
        for (int col = 0; col < CompileResultWindow::ColumnCount; ++col) {
            EXPECT_EQ(w.errorList()->headerItem()->text(col), c.headers[col]);
        }
        EXPECT_EQ(cell(w, 0, CompileResultWindow::ColType), c.warning);
        EXPECT_EQ(cell(w, 0, CompileResultWindow::ColFile), QStringLiteral("demo.mrv"));
        EXPECT_EQ(cell(w, 0, CompileResultWindow::ColLine), QStringLiteral("12"));
        EXPECT_EQ(cell(w, 0, CompileResultWindow::ColObject), c.object3d);
        EXPECT_EQ(cell(w, 0, CompileResultWindow::ColMessage), QStringLiteral("Macro: file \"T.API\" not found"));
        EXPECT_EQ(cell(w, 1, CompileResultWindow::ColType), c.error);
        EXPECT_EQ(cell(w, 1, CompileResultWindow::ColFile), QStringLiteral("extra.mrv"));
        // An entry with a default SourceObject leaves the object cell empty rather than naming an
        // object.
        EXPECT_EQ(cell(w, 1, CompileResultWindow::ColObject), QString());
        EXPECT_EQ(cell(w, 2, CompileResultWindow::ColObject), c.building);
        // Every column shows its texts whole.
        w.show();
        // The window is shown and its events run, so the list is laid out and the column widths
        // are real before they are measured.
        QApplication::processEvents();
        // The last column is left out of the loop. It is checked instead by the room left for it
        // in the viewport below.
        for (int col = 0; col + 1 < CompileResultWindow::ColumnCount; ++col) {
            for (int row = 0; row < 3; ++row) {
                const QString text = cell(w, row, col);
                EXPECT_LE(w.errorList()->fontMetrics().horizontalAdvance(text),
                          w.errorList()->columnWidth(col))
                    << text.toStdString();
            }
        }
        // At least 40 pixels of the viewport must lie past the start of the Message column, so
        // messages are not pushed out of sight.
        EXPECT_GE(w.errorList()->viewport()->width(),
                  w.errorList()->header()->sectionPosition(CompileResultWindow::ColMessage) + 40);
    }
}

TEST(CompileResultList, ViewSourceOpensTheFileOfTheFirstError)
{
    RecordingLauncher launcher;
    CompileResultWindow w(QStringLiteral("demo.bgl"), QStringLiteral("FAILED"), QStringLiteral("/p/mrverror.log"),
                          QStringLiteral("/q/demo.mrv"), QStringLiteral("/usr/bin/ed"), launcher, Language::English);
    // The first error lies in an included file (the warning before it does not count).
    w.setEntries(sampleEntries(QStringLiteral("/q")));
    // The warning in row 0 is skipped, so the file opened is that of row 1. Each click records one
    // detached launch, with the path as its only argument.
    QTest::mouseClick(w.viewSourceButton(), Qt::LeftButton);
    ASSERT_EQ(launcher.detached.size(), 1u);
    EXPECT_EQ(launcher.detached[0].args, QStringList{QStringLiteral("/q/sub/extra.mrv")});
    // An error in the source itself: the source.
    w.setEntries({sampleEntries(QStringLiteral("/q"))[2]});
    QTest::mouseClick(w.viewSourceButton(), Qt::LeftButton);
    EXPECT_EQ(launcher.detached.back().args, QStringList{QStringLiteral("/q/demo.mrv")});
    // No entry with a file: the source.
    w.setEntries({});
    QTest::mouseClick(w.viewSourceButton(), Qt::LeftButton);
    // Each click adds a launch, so back() is the one this click made.
    EXPECT_EQ(launcher.detached.back().args, QStringList{QStringLiteral("/q/demo.mrv")});
}

// Lines ending in CR LF and in a lone CR both come out as LF. The third case expects the bytes E9
// and 80 to give é and the euro sign, so the text is not read as UTF-8. Empty bytes give an empty
// string.
TEST(TextFileView, WindowsLinesReadAsLines)
{
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"a\r\nb\r\n", QStringLiteral("a\nb\n")},
        {"one\rtwo\nthree", QStringLiteral("one\ntwo\nthree")},
        {"caf\xe9 \x80", QStringLiteral("caf\u00e9 \u20ac")},
        {"", QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextFileView::textOf(c.bytes), c.shown) << c.bytes.toStdString();
    }
}

// The environment variables of a test, put back afterwards.
struct SavedEnvironment {
    // Stores each name's value, or nullopt when the variable is unset. Unset and set-but-empty can
    // then be told apart and restored exactly.
    explicit SavedEnvironment(std::initializer_list<const char*> names)
    {
        for (const char* n : names) {
            saved.emplace_back(n, qEnvironmentVariableIsSet(n) ? std::optional<QByteArray>(qgetenv(n)) : std::nullopt);
        }
    }
    // Restores in the destructor, so a test that ends early through a failed ASSERT still leaves
    // the environment as it found it. The names are kept as pointers and must outlive the object,
    // as the string literals used here do.
    ~SavedEnvironment()
    {
        for (const auto& [name, value] : saved) {
            if (value) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
    }
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
};

TEST(CompileResultWindow, WithoutAViewerThatKnowsWindowsLinesTheLogIsShownByTheDesigner)
{
    // The host's only editor is xedit, which shows every CR as "^M".
    TestFolder folder;
    SavedEnvironment env({"PATH", "VISUAL", "EDITOR"});
    // Makes a bin folder holding a script named xedit, readable and executable by its owner, so a
    // search of PATH finds it as a program.
    const QString bin = folder.file(QStringLiteral("bin"));
    QDir().mkpath(bin);
    folder.write(QStringLiteral("bin/xedit"), "#!/bin/sh\n");
    QFile::setPermissions(bin + QStringLiteral("/xedit"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // PATH holds only that folder, and VISUAL and EDITOR are unset, so no other editor can be
    // picked.
    qputenv("PATH", bin.toLocal8Bit());
    qunsetenv("VISUAL");
    qunsetenv("EDITOR");
    const QString log = folder.file(QStringLiteral("mrverror.log"));
    // The log is written with CR LF endings, the case the viewer has to handle.
    folder.write(QStringLiteral("mrverror.log"), "demo.mrv(12): error: Vor: frequency 1142 out of range\r\n"
                                                 "Morva compilation status: FAILED - 1 error(s) and 0 warning(s)\r\n");

    // Editing still may use it; looking at a Windows text does not.
    EXPECT_TRUE(textEditorCommand(QStringLiteral("notepad"), {log}).program.endsWith(QLatin1String("/xedit")));
    // The viewer refuses the same fallback and returns an empty command.
    EXPECT_TRUE(textViewerCommand(QStringLiteral("notepad"), {log}).isEmpty());
    // A program the user named is used as it is.
    EXPECT_EQ(textViewerCommand(QStringLiteral("xedit"), {log}).program, QStringLiteral("xedit"));

    RecordingLauncher launcher;
    for (Language language : {Language::English, Language::French}) {
        // The source path points to demo.mrv in the test folder, which is never written.
        CompileResultWindow w(QStringLiteral("demo.bgl"), QStringLiteral("FAILED"), log, folder.file(QStringLiteral("demo.mrv")),
                              QStringLiteral("notepad"), launcher, language);
        // With no viewer to start, the window opens its own view and launches nothing.
        QTest::mouseClick(w.viewErrorsButton(), Qt::LeftButton);
        EXPECT_TRUE(launcher.detached.empty());
        ASSERT_NE(w.ownView(), nullptr);
        EXPECT_EQ(w.ownView()->windowTitle(), QStringLiteral("mrverror.log - Brenvik"));
        // The CR LF endings of the log are shown as plain LF.
        EXPECT_EQ(w.ownView()->shownText(),
                  QStringLiteral("demo.mrv(12): error: Vor: frequency 1142 out of range\n"
                                 "Morva compilation status: FAILED - 1 error(s) and 0 warning(s)\n"));
        EXPECT_TRUE(w.ownView()->textField()->isReadOnly());
        // A source that is missing says so, in the language.
        QTest::mouseClick(w.viewSourceButton(), Qt::LeftButton);
        EXPECT_TRUE(w.ownView()->shownText().startsWith(
            language == Language::French ? QStringLiteral("Le fichier ") : QStringLiteral("The file ")));
    }
}

TEST(CompileResultList, ChoosingAnEntryShowsItsObjectAndClosesTheWindow)
{
    RecordingLauncher launcher;
    CompileResultWindow w(QStringLiteral("demo.bgl"), QStringLiteral("FAILED"), QStringLiteral("/p/mrverror.log"),
                          QStringLiteral("/q/demo.mrv"), QStringLiteral("/usr/bin/ed"), launcher, Language::English);
    w.setEntries(sampleEntries(QStringLiteral("/q")));
    std::vector<SourceObject> shown;
    // The callback records each object it is asked to show and reports whether the map could show
    // it. It refuses number 4, so the 3D object in row 0 stands for an object the map does not
    // have.
    w.setShowObject([&shown](const SourceObject& o) {
        shown.push_back(o);
        return o.number != 4;  // 3D object 4 is no longer in the project
    });
    w.show();
    QApplication::processEvents();
    // An entry of an included file has no object: nothing happens.
    w.errorList()->setCurrentItem(w.errorList()->topLevelItem(1));
    EXPECT_FALSE(w.showObjectButton()->isEnabled());
    EXPECT_FALSE(w.chooseEntry(1));
    // An object the map no longer has: the window stays.
    EXPECT_FALSE(w.chooseEntry(0));
    EXPECT_TRUE(w.isVisible());
    // A double click on the building's line.
    QTreeWidget* list = w.errorList();
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_TRUE(w.showObjectButton()->isEnabled());
    const QRect r = list->visualItemRect(list->topLevelItem(2));
    // The single click selects the row, and the double click chooses it. That is the callback's
    // second call.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    // The two calls are object 4, then building 2.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back(), (SourceObject{ObjectPart::Building, 2}));
    EXPECT_FALSE(w.isVisible());
    // A choice that succeeds hides the window and accepts it as a dialog.
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// A launcher that plays the assembler: its waited run writes the log that
// `log` makes of the generated source, where the assembler writes it.
class AssemblerLauncher : public RecordingLauncher {
public:
    // Records the run as the base launcher does. When log is set and the command has an argument,
    // it reads that first argument as the source, splits it on CR LF and writes log's text to
    // mrverror.log. The file goes in the working folder, or in the folder of the program when none
    // is given. Every run returns 1.
    int runAndWait(const Command& command) override
    {
        RecordingLauncher::runAndWait(command);
        if (log && !command.args.isEmpty()) {
            QFile source(command.args[0]);
            source.open(QIODevice::ReadOnly);
            const QString folder = command.workingDir.isEmpty() ? QFileInfo(command.program).absolutePath()
                                                               : command.workingDir;
            QFile out(folder + QStringLiteral("/mrverror.log"));
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            // The source is split on CR LF, so index i of the list is line i + 1 of the file. Both
            // the source and the log are read and written as Latin-1.
            out.write(log(QString::fromLatin1(source.readAll()).split(QStringLiteral("\r\n"))).toLatin1());
        }
        return 1;
    }
    // Empty by default, and then a run is only recorded, with no log written.
    std::function<QString(const QStringList& sourceLines)> log;
};

struct BuildDesigner {
    // Members are built in the order they are declared: folder, prompter and launcher first, then
    // window. So the references the window takes are to objects that already exist.
    BuildDesigner() : window(prompter, launcher, folder.path())
    {
        StartupOptions o;
        // A zero splash time keeps start-up from waiting.
        o.splashMilliseconds = 0;
        EXPECT_TRUE(window.startUp(o));
        window.resize(1000, 720);
        window.show();
        window.FileNew();
        // A project is named before it is built.
        prompter.queueFile(folder.file(QStringLiteral("New.brv")));
        EXPECT_TRUE(window.EnregistrerSous());
        // Clearing the prompter keeps answers left in its queue from reaching prompts later in the
        // test.
        prompter.clear();
        QApplication::processEvents();
    }
    TestFolder folder;
    ScriptedPrompter prompter;
    AssemblerLauncher launcher;
    Form1 window;
};

TEST(CompileResultList, AFailedBuildLeadsToTheObjectOfTheError)
{
    BuildDesigner d;
    Form1& w = d.window;
    Scenery& s = w.scenery();
    CreateObject(s, Kind::Batiment, 100, 100);
    // The second building is the one whose source line the log will name, so its number is kept to
    // check the selection.
    const int building = CreateObject(s, Kind::Batiment, -2400, 1800);
    // Resetting the history keeps the two creations off the undo stack, so the undo count checked
    // below covers only the choice.
    w.document().resetHistory();
    ViewTransform& view = w.canvas()->view();
    view.setViewScale(2.0f);
    // The assembler finds an error on the line of the second building.
    d.launcher.log = [](const QStringList& lines) {
        // Finds the second line starting with "    Building(" and gives its line number, counting
        // from 1. If that line is at index 40, the log reads "New.mrv(41): error: ...". Without a
        // second building, at stays 0.
        int n = 0, at = 0;
        for (int i = 0; i < lines.size() && at == 0; ++i) {
            if (lines[i].startsWith(QLatin1String("    Building(")) && ++n == 2) {
                at = i + 1;
            }
        }
        return QStringLiteral("New.mrv(%1): error: Building: type or flags out of range\r\n"
                              "Morva compilation status: FAILED - 1 error(s) and 0 warning(s)\r\n")
            .arg(at);
    };
    bool presented = false;
    // The presenter receives the result window instead of it being shown, and chooses the single
    // entry as a user would.
    w.builder().setCompileResultPresenter([&](CompileResultWindow& win) {
        presented = true;
        ASSERT_EQ(win.errorList()->topLevelItemCount(), 1);
        EXPECT_EQ(cell(win, 0, CompileResultWindow::ColObject), QStringLiteral("Building 2"));
        EXPECT_TRUE(win.chooseEntry(0));
    });
    // generate(false) reports false for this failed assembly.
    EXPECT_FALSE(w.builder().generate(false));
    EXPECT_TRUE(presented);
    // The building alone is selected, as a selection, not a change of the project.
    EXPECT_EQ(w.document().selection(), Selection::only(Kind::Batiment, building));
    EXPECT_EQ(w.document().undoStack().count(), 0);
    EXPECT_FALSE(w.document().isModified());
    // The view kept its scale and has the building at its centre.
    EXPECT_EQ(view.viewScale(), 2.0f);
    // At scale 2 the building's x of -2400 gives floor(-1200) = -1200, so originX = centreX +
    // 1200. Its y of 1800 gives 900, so originY = centreY + 900.
    EXPECT_EQ(view.originX(), view.centreX() - static_cast<int>(std::floor(-2400 / 2.0)));
    EXPECT_EQ(view.originY(), view.centreY() + static_cast<int>(std::floor(1800 / 2.0)));
    w.document().markSaved();
}

}  // namespace
}  // namespace brv::test
