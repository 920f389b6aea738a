#pragma once
// A program folder of its own for each test, under /tmp with a short name
// (the designer refuses long folder names, and the checkout may sit under
// long ones), holding a copy of the built resource folder.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/launcher.h"
#include "platform/scripted_prompter.h"
#include "settings/settings.h"
#include "shell/main_window.h"

#include "model/rows.h"

namespace brv::test {

inline QString makeShortTempFolder()
{
    std::string pattern = "/tmp/bvXXXXXX";
    char* made = mkdtemp(pattern.data());
    return made ? QString::fromLocal8Bit(made) : QString();
}

class TestFolder {
public:
    TestFolder() : root_(makeShortTempFolder())
    {
        folder_ = root_;
        copyResources(folder_);
    }
    ~TestFolder() { QDir(root_).removeRecursively(); }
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
    QByteArray read(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(file(name)).absolutePath());
        QFile f(file(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    // A small project whose scene is called sceneName.
    QString writeProject(const QString& name, const QString& sceneName) const
    {
        write(name, QStringLiteral("; test project\r\n\r\nGENERAL\r\n-ECHELLE = 1 \r\n\r\nSCENE\r\n-NOM = %1 \r\n\r\nFIN\r\n")
                        .arg(sceneName)
                        .toLatin1());
        return file(name);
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
