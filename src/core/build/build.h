#pragma once
// The build pipeline without a window: the assembler's argument vector, the
// reading of its log, the copy of the BGL files into the simulator's scenery
// folder and the start of the simulator. Processes go through the small
// ProcessRunner interface, so that tests drive every path without starting
// anything, and always as a program with an argument vector, never as a
// shell command line.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gen/context.h"
#include "text/language.h"

namespace brv {

// ---- processes ----

// One call of an outside program: the program, its argument vector and
// its working folder. Never a shell text.
struct ProgramCall {
    std::string program;            // the program file (or a name found on the PATH)
    std::vector<std::string> args;  // one entry per argument, passed unchanged
    std::string workingDir;         // empty: the current folder
    // Variables added to the program's environment, each "NAME=value".
    std::vector<std::string> environment;
};

struct ProcessRun {
    bool started = false;  // false: the program could not be started
    int exitCode = -1;     // the program's exit code when it ended by itself
    std::string error;     // why it could not be started (may be empty)
    bool crashed = false;  // it started but was ended by a signal or crashed
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Starts the program and waits for its end.
    virtual ProcessRun runAndWait(const ProgramCall& proc) = 0;
    // Starts the program and returns at once; false (and a reason) when it
    // could not be started.
    virtual bool startDetached(const ProgramCall& proc, std::string* error) = 0;
};

// The command as a person reads it: the program and its arguments joined by
// blanks, an argument that holds a blank or a quote shown between double
// quotes. For messages only; nothing ever runs this text.
std::string commandLineText(const ProgramCall& proc);

// ---- file names of one build ----

struct BuildFiles {
    std::string base;     // the project's name up to its last "."
    std::string srcName;  // base + ".mrv"
    std::string srcPath;  // project folder + separator + srcName
    std::string bglName;  // base + ".bgl"
    std::string bglPath;  // project folder + separator + bglName
    std::string excName;  // exclusion BGL name, "" when the exclusion is off
    std::string excPath;  // project folder + separator + excName, "" when off
};

// The names the generator derived for this generation.
BuildFiles buildFilesOf(const GenContext& ctx);

// The exclusion BGL name of a project name: its first 4 characters (all of
// it when it is shorter than 5 characters) followed by "_exc.bgl".
// Characters, not bytes, are counted.
std::string exclusionBglName(const std::string& base);

// ---- the assembler ----

// The assembler program of the program folder ("morva", "morva.exe" on Windows).
std::string assemblerProgram(const std::string& programFolder);
// The assembler's log: "mrverror.log" of the folder the designer writes
// into (the program folder, or the user's own folder when the program
// folder cannot be written: WorkFolderOf).
std::string assemblerLogPath(const std::string& workFolder);

// The assembler's argument vector: the source file, the BGL file, "-l", then
// the words of the three switch settings (an empty setting adds nothing, a
// setting of several words separated by blanks adds each word). Started in
// `workFolder`, the folder the designer writes into (empty: the program
// folder).
ProgramCall assemblerCommand(const std::string& programFolder, const BuildFiles& files,
                             const std::array<std::string, 3>& switches, const std::string& workFolder = {});

// The fields of a log: separated by commas or line ends; a field in double
// quotes keeps its commas and line ends; blanks and tabs before a field are
// skipped, those after an unquoted field dropped; a line with nothing on it
// is not a field.
std::vector<std::string> logFields(std::string_view log);
// The last field of a log; nothing when the log holds no field.
std::optional<std::string> lastLogField(std::string_view log);
// The status held by the last field: its text from the 27th character on,
// empty when the field is shorter.
std::string logStatus(const std::string& lastField);
// True when the status is "OK" in any case.
bool statusIsOk(const std::string& status);

enum class AssembleOutcome {
    Ok,             // the status is OK and the assembler ended with code 0
    Failed,         // another status: the compile-result window shows it
    NoField,        // the log held no field at all
    NotStarted,     // the assembler could not be started
    LogUnreadable,  // the assembler ran but wrote no log that can be read
    OldLogKept,     // the log of an earlier run cannot be removed: nothing was run
    Crashed,        // the assembler crashed or was killed before its end
    ExitError,      // the log says OK but the assembler ended with an error code
};

struct AssembleResult {
    AssembleOutcome outcome = AssembleOutcome::NotStarted;
    std::string status;   // Ok, Failed: the status text
    ProgramCall command;  // what was started
    ProcessRun run;
    std::string logPath;
    bool ok() const { return outcome == AssembleOutcome::Ok; }
};

// The largest log read back; anything longer is not the assembler's log.
constexpr std::size_t kMaxLogBytes = 16u << 20;

// Runs the assembler on the build's files and reads its log. The log of an
// earlier run is removed first, and the assembler is not run at all when it
// cannot be, so that the log read afterwards is always this run's. A run
// is OK only when the assembler ended by itself with code 0 and its log's
// status is OK.
// The assembler writes its log in the language it finds in this variable of
// its environment ("fr" French, anything else English); the designer sets
// it, since the assembler's arguments are fixed.
inline constexpr const char* kAssemblerLanguageVariable = "MORVA_LANGUAGE";

AssembleResult RunAssembler(ProcessRunner& runner, const std::string& programFolder, const BuildFiles& files,
                            const std::array<std::string, 3>& switches, Language language = Language::English);

// ---- messages (UTF-8, language 0 English, 1 French) ----

// Upper case of a file name (ASCII and the accented letters of Latin-1).
std::string upperName(const std::string& name);
// "Shelled process general error : " + the command line.
std::string shelledProcessErrorMessage(const std::string& commandLine, Language language);
// "DEMO.BGL compilation : severe error. Please check ..."
std::string severeErrorMessage(const std::string& bglName, Language language);
// "DEMO.BGL generation completed."
std::string completedMessage(const std::string& bglName, Language language);
// "Morva general compilation error : check if ..."
std::string generalCompileErrorMessage(Language language);
// The message box of an outcome that is reported in a box of its own:
// NotStarted and LogUnreadable give the general compilation error, NoField
// the severe error, OldLogKept, Crashed and ExitError their own texts.
// Empty for Ok and Failed (the completion box and the compile-result window).
std::string assembleFailureMessage(const AssembleResult& r, const std::string& bglName, Language language);
// The compile-result window's text (two lines).
std::string compileResultText(const std::string& bglName, const std::string& status, Language language);

// ---- copying ----

enum class CopyOutcome {
    NotCompiled,  // no successful assembler run: nothing was done
    Copied,
    Failed,       // a file could not be copied; the destination is as it was
};

struct CopyResult {
    CopyOutcome outcome = CopyOutcome::NotCompiled;
    std::string message;  // Copied: the "copied to" text; Failed: the reason
    std::string folder;   // the scenery folder without its final separator
    bool staleExclusionDeleted = false;
};

// The "copied to" message, with the exclusion name when there is one.
std::string copiedMessage(const std::string& bglName, const std::string& excName, const std::string& folder,
                          Language language);

// Copies the BGL file into the scenery folder (sceneryPath, a host path that
// ends with a separator or is empty for the current folder), replacing an
// older copy through a temporary file renamed over it; then copies the
// exclusion BGL the same way when the build has one, or deletes the
// exclusion BGL an earlier build left in the scenery folder.
CopyResult BglCopy(bool compiled, const BuildFiles& files, const std::string& sceneryPath, Language language);

// ---- starting the simulator ----

enum class RunFsOutcome {
    NotCompiled,  // no successful assembler run: nothing was done
    Unknown,      // FS_Version is none of "5", "6", "8": nothing was done
    Started,
    CannotRun,    // the simulator's program file does not exist
    Failed,       // the general error
};

struct RunFsResult {
    RunFsOutcome outcome = RunFsOutcome::NotCompiled;
    std::string message;
    ProgramCall command;
};

// The text of "runfs.bat" that starts FS 5.1 from its folder. On Windows the
// batch file of the simulator's platform; elsewhere the same three steps as
// a script for "sh", with the folder quoted so that no character of the
// setting is read as a command.
std::string runFsBatchText(const std::string& fsPath);
// "Cannot run FS95 : <path> doesn't exist."
std::string cannotRunMessage(const std::string& which, const std::string& path, Language language);
// The general error box of BglRun.
std::string generalErrorMessage(int number, const std::string& description, Language language);

// How a Windows program file is started on this host: the file itself when
// it is executable, else through wine (winePath, empty when wine is not
// installed), else the file itself (its start then fails and is reported).
ProgramCall windowsProgramCommand(const std::string& exePath, const std::string& workingDir,
                                  const std::string& winePath);

// Starts the simulator chosen by fsVersion without waiting for it:
// "5" writes runfs.bat into currentFolder and runs it, "6" fltsim95.exe and
// "8" fltsim98.exe of fsPath (a host path ending with a separator). The
// simulator runs in its own folder.
RunFsResult BglRun(bool compiled, ProcessRunner& runner, const std::string& fsVersion, const std::string& fsPath,
                   const std::string& currentFolder, const std::string& winePath, Language language);

// ---- host paths ----

// A folder setting written the way the simulator's platform writes it
// ("c:\fs98\scenery\") as a path of this host: on Windows unchanged;
// elsewhere "\" becomes "/" and a drive letter "X:" is replaced by
// driveRoot (the Wine prefix's drive_c or the home folder). A folder that
// is not empty keeps (or gets) its final separator.
std::string hostFolderOf(const std::string& setting, const std::string& driveRoot);

}  // namespace brv
