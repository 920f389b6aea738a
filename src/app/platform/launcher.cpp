/*
 * Starts outside programs through QProcess from a program and an argument list, and picks host
 * programs to stand in for the designer's Windows editor, viewer and calculator. ProcessLauncher's
 * waited runs share runToEnd, which turns both a failure to start and an abnormal exit into -1.
 * prepareProcess applies the working folder and the extra environment for those runs.
 * RecordingLauncher only records commands and answers with its set exit code and output. Editor
 * choice follows a fixed order: an explicit setting that is not notepad, then $VISUAL, then
 * $EDITOR, then the first installed desktop editor, and last xdg-open with the first file.
 */
#include "platform/launcher.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace brv {

bool ProcessLauncher::startDetached(const Command& command)
{
    // An empty program means there is nothing to start, so it is reported the same way as a failed
    // start.
    if (command.isEmpty()) {
        return false;
    }
    return QProcess::startDetached(command.program, command.args, command.workingDir);
}

void prepareProcess(QProcess& process, const Command& command)
{
    process.setProgram(command.program);
    process.setArguments(command.args);
    if (!command.workingDir.isEmpty()) {
        process.setWorkingDirectory(command.workingDir);
    }
    // The environment is replaced only when extra variables are given. It starts from the whole
    // system environment, so the entries are added to it rather than standing alone.
    if (!command.environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : command.environment) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            // eq > 0 skips entries with no '=' and entries that begin with '='. Only the first '='
            // splits, so "A=b=c" sets A to "b=c".
            if (eq > 0) {
                env.insert(entry.left(eq), entry.mid(eq + 1));
            }
        }
        process.setProcessEnvironment(env);
    }
}

namespace {

// Runs the command to its end. With `output` its output and error channels
// are kept there (merged, in order); without, they go where the designer's
// own go.
int runToEnd(const Command& command, QByteArray* output)
{
    // Clearing first means an empty command or a failed start leaves no stale output behind.
    if (output != nullptr) {
        output->clear();
    }
    if (command.isEmpty()) {
        return -1;
    }
    QProcess process;
    prepareProcess(process, command);
    // Merged channels keep output and error in one buffer, in the order written, and that buffer
    // is read once the process has ended.
    process.setProcessChannelMode(output != nullptr ? QProcess::MergedChannels : QProcess::ForwardedChannels);
    process.start();
    // A timeout of -1 means no limit, here and in waitForFinished, so the caller blocks until the
    // program ends.
    if (!process.waitForStarted(-1)) {
        return -1;
    }
    process.waitForFinished(-1);
    if (output != nullptr) {
        *output = process.readAll();
    }
    // A crash or a kill gives -1, the same answer as a failed start.
    if (process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process.exitCode();
}

}  // namespace

int ProcessLauncher::runAndWait(const Command& command)
{
    return runToEnd(command, nullptr);
}

int ProcessLauncher::runAndCapture(const Command& command, QByteArray* output)
{
    // A null output still takes the capturing path into a throwaway buffer, so the program's
    // output does not reach the console.
    QByteArray ignored;
    return runToEnd(command, output != nullptr ? output : &ignored);
}

bool RecordingLauncher::startDetached(const Command& command)
{
    detached.push_back(command);
    // Even empty commands are recorded, but they are reported as not started, as ProcessLauncher
    // does.
    return !command.isEmpty();
}

int RecordingLauncher::runAndWait(const Command& command)
{
    waited.push_back(command);
    return command.isEmpty() ? -1 : exitCode;
}

int RecordingLauncher::runAndCapture(const Command& command, QByteArray* out)
{
    // The canned output is handed over even for an empty command, which then still answers -1
    // through runAndWait.
    if (out != nullptr) {
        *out = output;
    }
    return runAndWait(command);
}

namespace {

// Editors that need a terminal of their own: started from a window they
// would have nowhere to show.
bool isTerminalEditor(const QString& program)
{
    static const QStringList terminal = {
        QStringLiteral("vi"), QStringLiteral("vim"), QStringLiteral("nvim"), QStringLiteral("nano"),
        QStringLiteral("pico"), QStringLiteral("ed"), QStringLiteral("ex"), QStringLiteral("joe"),
        QStringLiteral("jed"), QStringLiteral("mg"), QStringLiteral("micro"), QStringLiteral("emacs"),
        QStringLiteral("view"), QStringLiteral("vim.basic"), QStringLiteral("vim.tiny"),
        QStringLiteral("editor"), QStringLiteral("sensible-editor"),
    };
    // Only the file name is compared, so "/usr/bin/vim" is treated as vim.
    return terminal.contains(QFileInfo(program).fileName());
}

Command fromEnvironment(const QString& variable, const QStringList& files)
{
    const QString value = QProcessEnvironment::systemEnvironment().value(variable).trimmed();
    if (value.isEmpty()) {
        return {};
    }
    // The variable may carry options ("code --wait"): split it into words the
    // way a user writes them, without handing it to a shell.
    QStringList words = QProcess::splitCommand(value);
    if (words.isEmpty() || isTerminalEditor(words.first())) {
        return {};
    }
    const QString program = words.takeFirst();
    // The program is accepted when it is found on the search path, or when the word itself is an
    // executable path.
    if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable()) {
        return {};
    }
    // Options left over from the variable come before the files: "code --wait" with a.txt gives
    // code --wait a.txt.
    return Command{program, words + files, {}, {}};
}

QString firstInstalled(const QStringList& names)
{
    for (const QString& name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) {
            return path;
        }
    }
    return {};
}

}  // namespace

namespace {

Command editorCommand(const QString& setting, const QStringList& files, bool viewing)
{
    const QString name = setting.trimmed();
    // "C:\WINDOWS\NOTEPAD.EXE" reduces to "notepad.exe" here, so it falls through to the host's
    // own choice.
    const QString base = QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().toLower();
    if (!name.isEmpty() && base != QLatin1String("notepad.exe") && base != QLatin1String("notepad")) {
        return Command{name, files, {}, {}};
    }
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        Command c = fromEnvironment(QString::fromLatin1(variable), files);
        if (!c.isEmpty()) {
            return c;
        }
    }
    QStringList desktop = {
        QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
        QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("xed"),
        QStringLiteral("pluma"), QStringLiteral("featherpad"), QStringLiteral("leafpad"),
        QStringLiteral("geany"),
    };
    // xedit edits, but shows the CR of every Windows line as "^M".
    if (!viewing) {
        desktop << QStringLiteral("xedit");
    }
    const QString editor = firstInstalled(desktop);
    if (!editor.isEmpty()) {
        return Command{editor, files, {}, {}};
    }
    const QString opener = firstInstalled({QStringLiteral("xdg-open")});
    if (!opener.isEmpty() && !files.isEmpty()) {
        // xdg-open takes one file at a time.
        return Command{opener, {files.first()}, {}, {}};
    }
    return {};
}

}  // namespace

Command textEditorCommand(const QString& setting, const QStringList& files)
{
    return editorCommand(setting, files, false);
}

Command textViewerCommand(const QString& setting, const QStringList& files)
{
    return editorCommand(setting, files, true);
}

Command calculatorCommand()
{
    const QString calc = firstInstalled({
        QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
        QStringLiteral("qalculate-gtk"), QStringLiteral("mate-calc"), QStringLiteral("xcalc"),
    });
    // No installed calculator gives an empty command, which startDetached refuses.
    return calc.isEmpty() ? Command{} : Command{calc, {}, {}, {}};
}

}  // namespace brv
