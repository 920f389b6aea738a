/*
 * Adapts the core's ProcessSpec runs to two back ends, and both first convert the spec with
 * toCommand. LauncherRunner goes through the designer's Launcher and reports a failed start in a
 * message box through RunAndWait. QProcessRunner drives QProcess directly and reports failures as
 * text. The two free functions at the end look up the Wine drive folder and the wine executable on
 * the host.
 */
#include "build/process_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace brv {

Command toCommand(const ProcessSpec& proc)
{
    Command c;
    c.program = QString::fromStdString(proc.program);
    for (const std::string& a : proc.args) {
        c.args << QString::fromStdString(a);
    }
    c.workingDir = QString::fromStdString(proc.workingDir);
    return c;
}

namespace {

// Rebuilds a ProcessSpec from the command only to format its text for the error message; the
// working folder plays no part in it.
std::string commandText(const Command& c)
{
    ProcessSpec proc;
    proc.program = c.program.toStdString();
    for (const QString& a : c.args) {
        proc.args.push_back(a.toStdString());
    }
    return commandLineText(proc);
}

}  // namespace

bool RunAndWait(Launcher& launcher, Prompter& prompter, const Command& command, Language language)
{
    // Any result of 0 or more counts as started, a non-zero exit code included; only a negative
    // result means the program never ran.
    if (launcher.runAndWait(command) >= 0) {
        return true;
    }
    prompter.message(MsgIcon::Information,
                     QString::fromStdString(shelledProcessErrorMessage(commandText(command), language)));
    return false;
}

ProcessRun LauncherRunner::runAndWait(const ProcessSpec& proc)
{
    ProcessRun r;
    r.started = RunAndWait(launcher_, prompter_, toCommand(proc), language_);
    r.exitCode = r.started ? 0 : -1;
    return r;
}

bool LauncherRunner::startDetached(const ProcessSpec& proc, std::string* error)
{
    const bool ok = launcher_.startDetached(toCommand(proc));
    if (!ok && error != nullptr) {
        *error = "cannot start " + proc.program;
    }
    return ok;
}

ProcessRun QProcessRunner::runAndWait(const ProcessSpec& proc)
{
    ProcessRun r;
    const Command c = toCommand(proc);
    QProcess process;
    process.setProgram(c.program);
    process.setArguments(c.args);
    if (!c.workingDir.isEmpty()) {
        process.setWorkingDirectory(c.workingDir);
    }
    // The child's standard output and error go straight to this program's own channels.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // -1 waits with no time limit, here and for the finish below.
    if (!process.waitForStarted(-1)) {
        r.error = process.errorString().toStdString();
        return r;
    }
    r.started = true;
    process.waitForFinished(-1);
    // A crashed program reports -1 instead of an exit code.
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return r;
}

bool QProcessRunner::startDetached(const ProcessSpec& proc, std::string* error)
{
    const Command c = toCommand(proc);
    QProcess process;
    process.setProgram(c.program);
    process.setArguments(c.args);
    if (!c.workingDir.isEmpty()) {
        process.setWorkingDirectory(c.workingDir);
    }
    // Starts the program with the settings made above, so the QProcess object can be destroyed on
    // return without affecting the child.
    const bool ok = process.startDetached();
    if (!ok && error != nullptr) {
        *error = process.errorString().toStdString();
    }
    return ok;
}

QString simulatorDriveRoot()
{
    // The candidates are tried in order. For example, with WINEPREFIX=/opt/w, /opt/w/drive_c wins
    // if it is a folder; otherwise ~/.wine/drive_c is tried, and the home folder is the last
    // resort.
    const QString prefix = QProcessEnvironment::systemEnvironment().value(QStringLiteral("WINEPREFIX"));
    const QStringList candidates = {
        prefix.isEmpty() ? QString() : QDir(prefix).filePath(QStringLiteral("drive_c")),
        QDir::home().filePath(QStringLiteral(".wine/drive_c")),
    };
    for (const QString& c : candidates) {
        if (!c.isEmpty() && QFileInfo(c).isDir()) {
            return c;
        }
    }
    return QDir::homePath();
}

QString wineProgram()
{
    // Searches the folders of PATH and returns an empty string when wine is not found.
    return QStandardPaths::findExecutable(QStringLiteral("wine"));
}

}  // namespace brv
