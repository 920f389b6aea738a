#pragma once
// Starting other programs. Every process is started from a program and an
// argument vector, never from a shell command line, so that no file name or
// setting can change which command runs.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QProcess;

namespace brv {

struct Command {
    QString program;     // empty: nothing to start
    QStringList args;
    QString workingDir;  // empty: the current folder
    QStringList environment;  // "NAME=value" added to the program's environment
    bool isEmpty() const { return program.isEmpty(); }
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program and returns at once; false when it could not start.
    virtual bool startDetached(const Command& command) = 0;
    // Starts the program and waits for its end; returns its exit code, or -1
    // when it could not start or crashed.
    virtual int runAndWait(const Command& command) = 0;
    // The same, keeping what the program wrote on its output and error
    // channels (merged, in order) in output. By default nothing is kept.
    virtual int runAndCapture(const Command& command, QByteArray* output)
    {
        if (output != nullptr) {
            output->clear();
        }
        return runAndWait(command);
    }
};

// The program's own launcher over QProcess.
class ProcessLauncher : public Launcher {
public:
    bool startDetached(const Command& command) override;
    int runAndWait(const Command& command) override;
    int runAndCapture(const Command& command, QByteArray* output) override;
};

// Sets up a process for a command: program, arguments, folder and the
// variables it adds to the environment.
void prepareProcess(QProcess& process, const Command& command);

// Records the commands it is given and starts nothing (tests).
class RecordingLauncher : public Launcher {
public:
    bool startDetached(const Command& command) override;
    int runAndWait(const Command& command) override;
    int runAndCapture(const Command& command, QByteArray* output) override;
    std::vector<Command> detached;
    std::vector<Command> waited;
    int exitCode = 0;
    QByteArray output;  // what a captured run "wrote"
};

// The host's counterparts of the Windows programs the designer names.
// Text editor: "notepad"/"notepad.exe" (any case) means the host's editor
// (the first of $VISUAL and $EDITOR that is not a terminal editor, a known
// desktop editor, xdg-open); any other setting is taken as the program
// itself. The files are passed as arguments.
Command textEditorCommand(const QString& setting, const QStringList& files = {});
// The same for looking at a Windows text file (CR LF lines): the host's own
// choice leaves out editors that show every CR as "^M"; empty when none is
// left, and the designer shows the file itself.
Command textViewerCommand(const QString& setting, const QStringList& files);
// "calc": the host's calculator when one is installed, else an empty command.
Command calculatorCommand();

}  // namespace brv
