#pragma once
// A program folder of its own for each test, under /tmp with a short name
// (the designer refuses long folder names, and the checkout may sit under
// long ones), holding a copy of the built resource folder, and a main
// window over it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <memory>
#include <string>

#include "platform/launcher.h"
#include "platform/scripted_prompter.h"
#include "settings/settings.h"
#include "shell/main_window.h"
#include "support/files.h"
#include "support/project_fixture.h"
#include "support/temp_folder.h"

#include "model/rows.h"

namespace brv::test {

class TestFolder {
public:
    TestFolder() : root_(QString::fromStdString(temp_.path()))
    {
        folder_ = root_;
        copyResources(folder_);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The program folder (by default the temporary folder itself).
    const QString& path() const { return folder_; }
    QString file(const QString& name) const { return folder_ + QLatin1Char('/') + name; }

    // Moves the program folder into a sub folder of the given name.
    void useSubFolder(const QString& name)
    {
        folder_ = root_ + QLatin1Char('/') + name;
        QDir().mkpath(folder_);
        copyResources(folder_);
    }

    void writeSettings(const Settings& s) const { write(QStringLiteral("brenvik.ini"), QByteArray::fromStdString(settingsFileText(s))); }
    Settings defaults() const
    {
        Settings s;
        ResetSettings(s);
        return s;
    }
    QByteArray read(const QString& name) const { return QByteArray::fromStdString(readFileBytes(file(name).toStdString())); }
    void write(const QString& name, const QByteArray& bytes) const { writeFileBytes(file(name).toStdString(), bytes.toStdString()); }
    // A small project whose scene is called sceneName (see smallProjectText).
    QString writeProject(const QString& name, const QString& sceneName) const
    {
        return QString::fromStdString(brv::test::writeProject(folder_.toStdString(), name.toStdString(),
                                                              smallProjectText(sceneName.toLatin1().toStdString())));
    }
    // The sample airport copied into the program folder (with the files
    // beside it, if asked); returns its path.
    QString copySample(const QString& as = QStringLiteral("demo.brv"), SampleFiles files = SampleFiles::ProjectOnly) const
    {
        return QString::fromStdString(brv::test::copySample(folder_.toStdString(), as.toStdString(), files));
    }

private:
    static void copyResources(const QString& to)
    {
        const QDir from(QStringLiteral(BRENVIK_PROGRAM_DIR "/resource"));
        QDir().mkpath(to + QStringLiteral("/resource"));
        for (const QString& name : from.entryList(QDir::Files)) {
            QFile::copy(from.filePath(name), to + QStringLiteral("/resource/") + name);
        }
    }

    TempFolder temp_{"bv", TempFolder::Place::ShortTmp};
    QString root_;
    QString folder_;
};

// Makes one change through the document's history, so that the project
// counts as modified (the scene comment gets a new text).
inline void touchProject(Form1& w)
{
    w.document().edit(QStringLiteral("test change"), {ModelPart::single(Record::Scene)}, [&w] {
        Cell& c = w.scenery().record(Record::Scene).value(rows::scene::Comment);
        c = Cell(c.toText() + "x");
    });
}

// An entry that the menu rules enable is enabled once its command exists;
// until then it stays disabled.
inline bool enabledByRule(const QAction* a)
{
    return a->isEnabled() == Form1::handled(a);
}

// A main window over a test folder with a scripted prompter and a recording
// launcher.
struct Designer {
    explicit Designer(const QString& folder) : window(prompter, launcher, folder) {}
    bool start(const QString& project = {})
    {
        StartupOptions o;
        o.splashMilliseconds = 0;
        o.commandLineProject = project;
        return window.startUp(o);
    }
    ScriptedPrompter prompter;
    RecordingLauncher launcher;
    Form1 window;
};

}  // namespace brv::test
