#pragma once
// The designer's command line: an optional project path, plus options.
//
//   brenvik [PROJECT.brv]
//   brenvik --help
//
// Batch modes (generation, map export) are further options beside the
// project path; each one gets its own Action.

#include <QString>
#include <QStringList>

namespace brv {

struct CommandLine {
    enum class Action { Run, Help, Error };
    Action action = Action::Run;
    QString project;  // empty: start without a project
    QString error;    // Action::Error: what was wrong
};

// Parses the arguments without the program name. Words that are not options
// are joined with single blanks into the project path: the whole argument
// text is the project, as the designer has always read it. "--" ends the
// options.
CommandLine parseCommandLine(const QStringList& arguments);

// The text printed by --help.
QString commandLineUsage();

}  // namespace brv
