#pragma once
// Running outside programs for the build pipeline: RunAndWait with its
// message, the core's process runner over the platform launcher (for the
// designer) and over QProcess (for the batch build). The host's answers to
// where the simulator's drive lies and whether wine is installed are in
// platform/host.h.

#include <QString>
#include <string>

#include "build/build.h"
#include "platform/host.h"
#include "platform/launcher.h"
#include "platform/prompter.h"
#include "text/language.h"

namespace brv {

// Starts the command (a program and its arguments, never a shell text), in
// its working folder, and waits for its end. When it cannot be started,
// shows the information box "Shelled process general error : " followed by
// the command and returns false.
bool RunAndWait(Launcher& launcher, Prompter& prompter, const Command& command, Language language);

Command toCommand(const ProgramCall& proc);

// The core's runner over the designer's launcher: a waited run that cannot
// start shows RunAndWait's message. The run reports the program's exit code
// and, with the designer's own process launcher, whether it crashed.
class LauncherRunner : public ProcessRunner {
public:
    LauncherRunner(Launcher& launcher, Prompter& prompter, Language language)
        : launcher_(launcher), prompter_(prompter), language_(language) {}
    ProcessRun runAndWait(const ProgramCall& proc) override;
    bool startDetached(const ProgramCall& proc, std::string* error) override;

private:
    Launcher& launcher_;
    Prompter& prompter_;
    Language language_;
};

// The core's runner over QProcess, without any window (batch build). The
// program's console output goes to this program's console.
class QProcessRunner : public ProcessRunner {
public:
    ProcessRun runAndWait(const ProgramCall& proc) override;
    bool startDetached(const ProgramCall& proc, std::string* error) override;
};

}  // namespace brv
