#include "platform/process_runner.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace brv {

Command toCommand(const ProgramCall& proc)
{
    Command c;
    c.program = QString::fromStdString(proc.program);
    for (const std::string& a : proc.args) {
        c.args << QString::fromStdString(a);
    }
    c.workingDir = QString::fromStdString(proc.workingDir);
    for (const std::string& e : proc.environment) {
        c.environment << QString::fromStdString(e);
    }
    return c;
}

namespace {

std::string commandText(const Command& c)
{
    ProgramCall proc;
    proc.program = c.program.toStdString();
    for (const QString& a : c.args) {
        proc.args.push_back(a.toStdString());
    }
    return commandLineText(proc);
}

// Starts the command, waits for its end and tells a program that could not
// start from one that crashed or was killed. Its console output goes to
// this program's console.
ProcessRun runWaited(const Command& c)
{
    ProcessRun r;
    if (c.isEmpty()) {
        r.error = "no program";
        return r;
    }
    QProcess process;
    prepareProcess(process, c);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        r.error = process.errorString().toStdString();
        return r;
    }
    r.started = true;
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::NormalExit) {
        r.exitCode = process.exitCode();
    } else {
        r.crashed = true;
    }
    return r;
}

}  // namespace

bool RunAndWait(Launcher& launcher, Prompter& prompter, const Command& command, Language language)
{
    if (launcher.runAndWait(command) >= 0) {
        return true;
    }
    prompter.message(MsgIcon::Information,
                     QString::fromStdString(shelledProcessErrorMessage(commandText(command), language)));
    return false;
}

ProcessRun LauncherRunner::runAndWait(const ProgramCall& proc)
{
    const Command c = toCommand(proc);
    ProcessRun r;
    if (dynamic_cast<ProcessLauncher*>(&launcher_) != nullptr) {
        // The platform launcher answers -1 both for a program that could not
        // start and for one that crashed; a build must tell them apart, so
        // the designer's own launcher is run here directly.
        r = runWaited(c);
    } else {
        const int code = launcher_.runAndWait(c);
        r.started = code >= 0;
        r.exitCode = code;
    }
    if (!r.started) {
        prompter_.message(MsgIcon::Information,
                          QString::fromStdString(shelledProcessErrorMessage(commandText(c), language_)));
    }
    return r;
}

bool LauncherRunner::startDetached(const ProgramCall& proc, std::string* error)
{
    const bool ok = launcher_.startDetached(toCommand(proc));
    if (!ok && error != nullptr) {
        *error = "cannot start " + proc.program;
    }
    return ok;
}

ProcessRun QProcessRunner::runAndWait(const ProgramCall& proc)
{
    return runWaited(toCommand(proc));
}

bool QProcessRunner::startDetached(const ProgramCall& proc, std::string* error)
{
    const Command c = toCommand(proc);
    QProcess process;
    prepareProcess(process, c);
    const bool ok = process.startDetached();
    if (!ok && error != nullptr) {
        *error = process.errorString().toStdString();
    }
    return ok;
}

}  // namespace brv
