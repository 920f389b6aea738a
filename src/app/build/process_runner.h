#pragma once
// Running outside programs for the build pipeline: RunAndWait with its
// message, the core's process runner over the platform launcher (for the
// designer) and over QProcess (for the batch build), and the host's answers
// to where the simulator's drive lies and whether wine is installed.

#include <QString>
#include <string>

#include "build/build.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "text/language.h"

namespace brv {

// Starts the command (a program and its arguments, never a shell text), in
// its working folder, and waits for its end. When it cannot be started,
// shows the information box "Shelled process general error : " followed by
// the command and returns false.
bool RunAndWait(Launcher& launcher, Prompter& prompter, const Command& command, Language language);

Command toCommand(const ProcessSpec& proc);

// The core's runner over the designer's launcher: a waited run that cannot
// start shows RunAndWait's message. The run reports the program's exit code
// and, with the designer's own process launcher, whether it crashed.
class LauncherRunner : public ProcessRunner {
public:
    LauncherRunner(Launcher& launcher, Prompter& prompter, Language language)
        : launcher_(launcher), prompter_(prompter), language_(language) {}
    ProcessRun runAndWait(const ProcessSpec& proc) override;
    bool startDetached(const ProcessSpec& proc, std::string* error) override;

private:
    Launcher& launcher_;
    Prompter& prompter_;
    Language language_;
};

// The core's runner over QProcess, without any window (batch build). The
// program's console output goes to this program's console.
class QProcessRunner : public ProcessRunner {
public:
    ProcessRun runAndWait(const ProcessSpec& proc) override;
    bool startDetached(const ProcessSpec& proc, std::string* error) override;
};

// What the drive letter of a folder setting ("c:\fs98\") stands for on this
// host: the Wine prefix's drive_c ($WINEPREFIX, else ~/.wine) when it
// exists, else the home folder.
QString simulatorDriveRoot();
// The wine program when it is installed, else empty.
QString wineProgram();

}  // namespace brv
