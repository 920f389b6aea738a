/*
 * Holds the steps of a build once the source is generated: the assembler's command line and run,
 * the status read from the last field of its log, the copy of the BGL files into the scenery
 * folder and the start of the simulator, each with its messages in English or French. BglCopy and
 * BglRun do nothing unless they are told the build compiled. Scenery and simulator folders are
 * joined to file names by plain concatenation, so they must end with a separator, which
 * hostFolderOf adds. Text helpers count UTF-8 characters by skipping continuation bytes
 * (10xxxxxx).
 */
#include "build/build.h"

#include <filesystem>
#include <system_error>

#include "project/paths.h"
#include "settings/work_folder.h"

namespace brv {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
// hostFolderOf writes this separator into host paths, while isSeparator accepts either kind when
// reading.
constexpr char kHostSeparator = '\\';
#else
constexpr char kHostSeparator = '/';
#endif

bool isSeparator(char c) { return c == '\\' || c == '/'; }


// The byte length of the first `chars` characters of a UTF-8 text.
std::size_t bytesOfFirstChars(const std::string& s, std::size_t chars) {
    // Each step passes one lead byte and its continuation bytes. For a, é (C3 A9), b, the first 2
    // characters take 3 bytes. Asking for more characters than the text has gives s.size().
    std::size_t i = 0, seen = 0;
    while (i < s.size() && seen < chars) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++seen;
    }
    return i;
}

// Only lead bytes are counted, so é counts once and an ASCII text counts its bytes.
std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string withoutFinalSeparator(std::string folder) {
    while (folder.size() > 1 && isSeparator(folder.back())) folder.pop_back();
    return folder;
}

// Copies one file through a temporary file beside the target: a copy that
// fails (a full disk) leaves the file there as it was, never a part of the
// new one.
bool copyReplacing(const std::string& from, const std::string& to, std::string* reason, WriteFailure* why = nullptr) {
    // This is set before anything can fail, so a failed read reports Other and never a value left
    // by the caller.
    if (why) *why = WriteFailure::Other;
    std::string bytes;
    if (!ReadFileBytes(from, bytes)) {
        if (reason) *reason = "cannot read " + from;
        return false;
    }
    return WriteFileAtomic(to, bytes, reason, why);
}

std::string copyFailedMessage(const std::string& name, const std::string& folder, const std::string& reason,
                              Language language, WriteFailure why = WriteFailure::Other) {
    // Only a full disk gets its own text; any other failure adds the reason in brackets when there
    // is one.
    if (why == WriteFailure::NoSpace) {
        return language == Language::French
                   ? "Il n'y a plus de place sur le disque pour copier " + name + " dans " + folder +
                         " : le fichier n'a pas \xC3\xA9t\xC3\xA9 copi\xC3\xA9 et celui qui s'y trouvait est intact."
                   : "There is no space left on the disk to copy " + name + " to " + folder +
                         ": the file was not copied and the one already there is intact.";
    }
    std::string text = language == Language::French ? "Impossible de copier " + name + " dans " + folder
                                     : "Cannot copy " + name + " to " + folder;
    if (!reason.empty()) text += " (" + reason + ")";
    return text + ".";
}

bool isExecutableFile(const std::string& path) {
    // On Windows any regular file counts. Elsewhere a regular file needs at least one execute bit.
    // A missing file or a status error gives false.
    std::error_code ec;
    const fs::file_status st = fs::status(fs::path(path), ec);
    if (ec || !fs::is_regular_file(st)) return false;
#if defined(_WIN32)
    return true;
#else
    const fs::perms p = st.permissions();
    return (p & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) != fs::perms::none;
#endif
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    // The check follows links, so a link to a regular file counts; any error gives false.
    return fs::is_regular_file(fs::path(path), ec);
}

}  // namespace

// ---- processes ----

std::string commandLineText(const ProgramCall& proc) {
    // An empty word, or one with a blank or a quote, is put in quotes, and each inner quote gets a
    // backslash before it: a "b" becomes "a \"b\"". Backslashes stay as they are.
    auto shown = [](const std::string& word) {
        if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
        std::string out = "\"";
        for (char c : word) {
            if (c == '"') out += '\\';
            out += c;
        }
        return out + "\"";
    };
    std::string text = shown(proc.program);
    for (const std::string& a : proc.args) text += " " + shown(a);
    return text;
}

// ---- file names ----

BuildFiles buildFilesOf(const GenContext& ctx) {
    // Each name and path is copied field for field from the generator's context. BglCopy treats an
    // empty exclusion name as no exclusion file.
    BuildFiles f;
    f.base = ctx.base;
    f.srcName = ctx.src;
    f.srcPath = ctx.srcPath;
    f.bglName = ctx.bgl;
    f.bglPath = ctx.bglPath;
    f.excName = ctx.excName;
    f.excPath = ctx.excPath;
    return f;
}

std::string exclusionBglName(const std::string& base) {
    // A base of up to 4 characters is kept whole; a longer one is cut to its first 4 characters,
    // counted in UTF-8. So airfield gives airf_exc.bgl, and abc gives abc_exc.bgl.
    const std::string head = charCount(base) < 5 ? base : base.substr(0, bytesOfFirstChars(base, 4));
    return head + "_exc.bgl";
}

// ---- the assembler ----

std::string assemblerProgram(const std::string& programFolder) {
#if defined(_WIN32)
    return JoinPath(programFolder, "morva.exe");
#else
    return JoinPath(programFolder, "morva");
#endif
}

std::string assemblerLogPath(const std::string& workFolder) { return JoinPath(workFolder, "mrverror.log"); }

ProgramCall assemblerCommand(const std::string& programFolder, const BuildFiles& files,
                             const std::array<std::string, 3>& switches, const std::string& workFolder) {
    ProgramCall proc;
    proc.program = assemblerProgram(programFolder);
    // The arguments are the source, the BGL target and -l, then each switch setting split at
    // spaces and tabs with no quoting. So no switch word can hold a blank: "-a  -b" adds -a and
    // -b, and an empty setting adds nothing.
    proc.args = {files.srcPath, files.bglPath, "-l"};
    for (const std::string& setting : switches) {
        std::string word;
        for (char c : setting) {
            if (c == ' ' || c == '\t') {
                if (!word.empty()) proc.args.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.empty()) proc.args.push_back(word);
    }
    // Without a work folder the assembler runs in the program folder.
    proc.workingDir = workFolder.empty() ? programFolder : workFolder;
    return proc;
}

std::vector<std::string> logFields(std::string_view log) {
    // Fields are separated by commas and line ends. Blanks before a field are skipped, and an
    // unquoted field loses its trailing blanks. A quoted field runs to the next quote, even across
    // lines, with no escaping. Two commas in a row give an empty field. For "a", b , then a line
    // end, the fields are a, b and an empty one.
    std::vector<std::string> fields;
    const std::size_t n = log.size();
    std::size_t i = 0;
    auto atLineEnd = [&](std::size_t k) { return log[k] == '\r' || log[k] == '\n'; };
    auto skipLineEnd = [&]() {
        // CR, LF and CR LF each end exactly one line.
        if (i < n && log[i] == '\r') ++i;
        if (i < n && log[i] == '\n') ++i;
    };
    while (i < n) {
        while (i < n && (log[i] == ' ' || log[i] == '\t')) ++i;
        if (i >= n) break;
        if (atLineEnd(i)) {  // an empty line (or blanks only) holds no field
            skipLineEnd();
            continue;
        }
        std::string field;
        if (log[i] == '"') {
            ++i;
            while (i < n && log[i] != '"') field += log[i++];
            if (i < n) ++i;  // the closing quote
            // Anything up to the delimiter after the closing quote belongs to
            // no field.
            while (i < n && log[i] != ',' && !atLineEnd(i)) ++i;
        } else {
            while (i < n && log[i] != ',' && !atLineEnd(i)) field += log[i++];
            while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
        }
        fields.push_back(std::move(field));
        if (i < n && log[i] == ',') {
            ++i;
            // A comma at the end of a line or of the log leaves an empty field.
            std::size_t k = i;
            while (k < n && (log[k] == ' ' || log[k] == '\t')) ++k;
            if (k >= n || atLineEnd(k)) {
                fields.emplace_back();
                i = k;
                skipLineEnd();
            }
        } else {
            // Without a comma the field ended its line, whose line end is passed here.
            skipLineEnd();
        }
    }
    return fields;
}

std::optional<std::string> lastLogField(std::string_view log) {
    std::vector<std::string> fields = logFields(log);
    // An empty log, or one holding only blanks and line ends, has no field.
    if (fields.empty()) return std::nullopt;
    return std::move(fields.back());
}

std::string logStatus(const std::string& lastField) {
    // The status is whatever follows the first 26 bytes of the last field. A field of 26 bytes or
    // fewer gives an empty status, which statusIsOk rejects.
    return lastField.size() > 26 ? lastField.substr(26) : std::string();
}

bool statusIsOk(const std::string& status) {
    // Only OK, in any case, passes, with nothing before or after it: "OK " and "OKAY" both fail.
    return status.size() == 2 && (status[0] == 'O' || status[0] == 'o') && (status[1] == 'K' || status[1] == 'k');
}

AssembleResult RunAssembler(ProcessRunner& runner, const std::string& programFolder, const BuildFiles& files,
                            const std::array<std::string, 3>& switches, Language language) {
    AssembleResult r;
    // The assembler writes its log into its own folder, or into the folder
    // it is started in when it may not write there: it is started in the
    // folder the designer writes into, the program folder whenever that can
    // be written.
    const std::string workFolder = WorkFolderOf(programFolder);
    r.command = assemblerCommand(programFolder, files, switches, workFolder);
    r.command.environment.push_back(std::string(kAssemblerLanguageVariable) + "=" +
                                    (language == Language::French ? "fr" : "en"));
    r.logPath = assemblerLogPath(workFolder);

    // A log left by an earlier run would be read as this run's result: it
    // goes first, and when it cannot go the assembler is not run.
    std::error_code ec;
    // Removing a missing log is no error. The check after it uses symlink_status, so a dangling
    // link left at the log path also counts as still there.
    fs::remove(fs::path(r.logPath), ec);
    std::error_code statusError;
    if (ec || fs::exists(fs::symlink_status(fs::path(r.logPath), statusError))) {
        r.outcome = AssembleOutcome::OldLogKept;
        return r;
    }

    r.run = runner.runAndWait(r.command);
    // From here the order of checks decides the outcome: not started, crashed, unreadable log, no
    // field, then the status. A status other than OK is Failed whatever the exit code; an OK
    // status with a non-zero exit code is ExitError.
    if (!r.run.started) {
        r.outcome = AssembleOutcome::NotStarted;
        return r;
    }
    if (r.run.crashed) {
        // Whatever it wrote before its end is not a result.
        r.outcome = AssembleOutcome::Crashed;
        return r;
    }
    std::string log;
    // Any read status other than Ok, within the kMaxLogBytes bound, makes the outcome
    // LogUnreadable.
    if (ReadRegularFile(r.logPath, log, kMaxLogBytes) != ReadStatus::Ok) {
        r.outcome = AssembleOutcome::LogUnreadable;
        return r;
    }
    const std::optional<std::string> last = lastLogField(log);
    if (!last) {
        r.outcome = AssembleOutcome::NoField;
        return r;
    }
    r.status = logStatus(*last);
    if (!statusIsOk(r.status)) {
        r.outcome = AssembleOutcome::Failed;
    } else {
        r.outcome = r.run.exitCode == 0 ? AssembleOutcome::Ok : AssembleOutcome::ExitError;
    }
    return r;
}

// ---- messages ----

std::string upperName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    // ASCII letters are uppercased, and so are the two-byte UTF-8 letters à to þ (C3 A0 to C3 BE),
    // except the division sign C3 B7: é (C3 A9) becomes É (C3 89). The letter ÿ and every other
    // byte pass unchanged, and a C3 as the last byte is copied alone.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < name.size()) {
            // U+00E0..U+00FE (à..þ) but U+00F7 (÷): the capital is 0x20 lower.
            const unsigned char d = static_cast<unsigned char>(name[i + 1]);
            out += name[i];
            out += (d >= 0xA0 && d <= 0xBE && d != 0xB7) ? static_cast<char>(d - 0x20) : static_cast<char>(d);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string shelledProcessErrorMessage(const std::string& commandLine, Language language) {
    return std::string(choose(language, "Shelled process general error : ",
                          "Erreur g\xC3\xA9n\xC3\xA9rale d'ex\xC3\xA9" "cution du processus : ")) +
           commandLine;
}

std::string severeErrorMessage(const std::string& bglName, Language language) {
    if (language == Language::French)
        return "Compilation de " + upperName(bglName) +
               " : erreur grave. V\xC3\xA9rifiez tous vos r\xC3\xA9glages ou r\xC3\xA9installez Brenvik.";
    return upperName(bglName) + " compilation : severe error. Please check all your settings or reinstall Brenvik";
}

std::string completedMessage(const std::string& bglName, Language language) {
    if (language == Language::French) return "G\xC3\xA9neration de " + upperName(bglName) + " termin\xC3\xA9" "e.";
    return upperName(bglName) + " generation completed.";
}

std::string generalCompileErrorMessage(Language language) {
    if (language == Language::French)
        return std::string("Erreur g\xC3\xA9n\xC3\xA9rale de compilation : v\xC3\xA9rifiez que ") +
               "Morva v2.04 (32 bits)" + " se trouve bien dans le dossier Brenvik/W95";
    return std::string("Morva general compilation error : check if ") + "Morva v2.04 (32 bits)" +
           " is correclty installed in your Brenvik/w95 folder.";
}

std::string assembleFailureMessage(const AssembleResult& r, const std::string& bglName, Language language) {
    const bool fr = language == Language::French;
    // Ok and Failed give no text here; the caller reports Failed through compileResultText with
    // the log's status.
    switch (r.outcome) {
        case AssembleOutcome::Ok:
        case AssembleOutcome::Failed: return {};
        case AssembleOutcome::NotStarted:
        case AssembleOutcome::LogUnreadable: return generalCompileErrorMessage(language);
        case AssembleOutcome::NoField: return severeErrorMessage(bglName, language);
        case AssembleOutcome::OldLogKept:
            return fr ? "Compilation de " + upperName(bglName) + " : le journal d'une compilation pr\xC3\xA9" "c\xC3\xA9" "dente, " +
                            r.logPath +
                            ", ne peut pas \xC3\xAAtre supprim\xC3\xA9. Morva n'a pas \xC3\xA9t\xC3\xA9 lanc\xC3\xA9 : "
                            "son r\xC3\xA9sultat ne pourrait pas \xC3\xAAtre distingu\xC3\xA9 de l'ancien."
                      : upperName(bglName) + " compilation : the log of an earlier compilation, " + r.logPath +
                            ", cannot be removed. Morva was not run: its result could not be told from the old one.";
        case AssembleOutcome::Crashed:
            return fr ? "Compilation de " + upperName(bglName) +
                            " : Morva s'est arr\xC3\xAAt\xC3\xA9 anormalement (plantage ou arr\xC3\xAAt forc\xC3\xA9) avant la fin. "
                            "Le fichier BGL n'est pas utilis\xC3\xA9."
                      : upperName(bglName) +
                            " compilation : Morva stopped abnormally (it crashed or was ended) before its end. "
                            "The BGL file is not used.";
        case AssembleOutcome::ExitError:
            return fr ? "Compilation de " + upperName(bglName) + " : Morva s'est termin\xC3\xA9 avec le code d'erreur " +
                            std::to_string(r.run.exitCode) + ". Le fichier BGL n'est pas utilis\xC3\xA9."
                      : upperName(bglName) + " compilation : Morva ended with the error code " +
                            std::to_string(r.run.exitCode) + ". The BGL file is not used.";
    }
    return {};
}

std::string compileResultText(const std::string& bglName, const std::string& status, Language language) {
    if (language == Language::French)
        return "Compilation Morva de " + upperName(bglName) + " : " + status + "\n" +
               "Consultez les erreurs pour analyser les causes du probl\xC3\xA8me.";
    // The English text shows at most the first 40 characters of the status, while the French one
    // shows it whole.
    return upperName(bglName) + " Morva compilation status : " + status.substr(0, bytesOfFirstChars(status, 40)) +
           "\n" + "You can view the errors in order to spot the problem.";
}

// ---- copying ----

std::string copiedMessage(const std::string& bglName, const std::string& excName, const std::string& folder,
                          Language language) {
    // Only the BGL name is uppercased; the exclusion name is shown as given, and the French verb
    // differs for one file and for two.
    if (excName.empty())
        return upperName(bglName) + choose(language, " copied to ", " copi\xC3\xA9 dans ") + folder;
    return upperName(bglName) + choose(language, " and ", " et ") + excName +
           choose(language, " copied to ", " copi\xC3\xA9s dans ") + folder;
}

CopyResult BglCopy(bool compiled, const BuildFiles& files, const std::string& sceneryPath, Language language) {
    CopyResult r;
    // Without a compiled build nothing is copied, and the result keeps its default outcome and an
    // empty message.
    if (!compiled) return r;
    // Messages show the folder without its final separator. The targets, though, are sceneryPath
    // plus the name, so sceneryPath itself must end with one.
    r.folder = withoutFinalSeparator(sceneryPath);
    std::string reason;
    WriteFailure why = WriteFailure::None;
    // The BGL file is copied first; when that fails, the exclusion is neither copied nor removed.
    if (!copyReplacing(files.bglPath, sceneryPath + files.bglName, &reason, &why)) {
        r.outcome = CopyOutcome::Failed;
        r.message = copyFailedMessage(upperName(files.bglName), r.folder, reason, language, why);
        return r;
    }
    if (!files.excName.empty()) {
        if (!copyReplacing(files.excPath, sceneryPath + files.excName, &reason, &why)) {
            r.outcome = CopyOutcome::Failed;
            r.message = copyFailedMessage(files.excName, r.folder, reason, language, why);
            return r;
        }
    } else {
        // The exclusion of an earlier build with the exclusion on would go on
        // hiding the simulator's scenery.
        const std::string stale = sceneryPath + exclusionBglName(files.base);
        std::error_code ec;
        // Only a regular file is removed. staleExclusionDeleted stays false when there was no such
        // file or its removal failed.
        if (fs::is_regular_file(fs::path(stale), ec)) r.staleExclusionDeleted = fs::remove(fs::path(stale), ec);
    }
    r.outcome = CopyOutcome::Copied;
    r.message = copiedMessage(files.bglName, files.excName, r.folder, language);
    return r;
}

// ---- starting the simulator ----

std::string runFsBatchText(const std::string& fsPath) {
#if defined(_WIN32)
    // cd /d changes the drive as well, so fs starts in the simulator's folder even when that
    // folder is on another drive.
    return "cd /d \"" + fsPath + "\"\r\nfs\r\nexit\r\n";
#else
    // Inside single quotes every character is literal except the quote itself, which is written as
    // '\'' (close, escaped quote, reopen). The || exit 1 stops ./fs from running in the wrong
    // folder when cd fails.
    std::string quoted = "'";
    for (char c : fsPath) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    quoted += "'";
    return "cd " + quoted + " || exit 1\n./fs\nexit\n";
#endif
}

std::string cannotRunMessage(const std::string& which, const std::string& path, Language language) {
    if (language == Language::French) return "Impossible de lancer " + which + " : " + path + " n'existe pas.";
    return "Cannot run " + which + " : " + path + " doesn't exist.";
}

std::string generalErrorMessage(int number, const std::string& description, Language language) {
    if (language == Language::French)
        return "Erreur g\xC3\xA9n\xC3\xA9rale : \n\n      Num\xC3\xA9ro = " + std::to_string(number) +
               "\n      Description = " + description + "\n      Source = Module1/BglRun";
    return "General error : \n\n  Number = " + std::to_string(number) + "\n  Description = " + description +
           "\n  Source = Module1/BglRun";
}

ProgramCall windowsProgramCommand(const std::string& exePath, const std::string& workingDir,
                                  const std::string& winePath) {
    ProgramCall proc;
    proc.workingDir = workingDir;
    // A file that can be run directly, or an empty winePath, is started as it is. Otherwise the
    // program at winePath is started with the executable as its argument.
    if (isExecutableFile(exePath) || winePath.empty()) {
        proc.program = exePath;
    } else {
        proc.program = winePath;
        proc.args = {exePath};
    }
    return proc;
}

RunFsResult BglRun(bool compiled, ProcessRunner& runner, const std::string& fsVersion, const std::string& fsPath,
                   const std::string& currentFolder, const std::string& winePath, Language language) {
    RunFsResult r;
    if (!compiled) return r;
    // The working directory drops the final separator, and an empty fsPath leaves it empty.
    const std::string workingDir = fsPath.empty() ? std::string() : withoutFinalSeparator(fsPath);
    // Version 5 is started through a batch file written into currentFolder. Versions 6 and 8 are
    // started by their executable, which must exist first. Any other version gives Unknown with an
    // empty message.
    if (fsVersion == "5") {
        const std::string batch = JoinPath(currentFolder, "runfs.bat");
        std::string reason;
        if (!WriteFileAtomic(batch, runFsBatchText(fsPath), &reason)) {
            r.outcome = RunFsOutcome::Failed;
            r.message = generalErrorMessage(
                75, std::string(choose(language, "Path/File access error", "Erreur d'acc\xC3\xA8s au chemin/fichier")) +
                        " (" + reason + ")",
                language);
            return r;
        }
#if defined(_WIN32)
        // On other systems the batch text is a shell script run by sh, though the file keeps its
        // .bat name.
        r.command = ProgramCall{"cmd.exe", {"/c", batch}, currentFolder, {}};
#else
        r.command = ProgramCall{"sh", {batch}, currentFolder, {}};
#endif
    } else if (fsVersion == "6" || fsVersion == "8") {
        const std::string which = fsVersion == "6" ? "FS95" : "FS98";
        // fsPath is joined to the file name by concatenation, so it must end with a separator.
        const std::string exe = fsPath + (fsVersion == "6" ? "fltsim95.exe" : "fltsim98.exe");
        if (!fileExists(exe)) {
            r.outcome = RunFsOutcome::CannotRun;
            r.message = cannotRunMessage(which, exe, language);
            return r;
        }
        r.command = windowsProgramCommand(exe, workingDir, winePath);
    } else {
        r.outcome = RunFsOutcome::Unknown;
        return r;
    }
    std::string reason;
    // The simulator is started without waiting for it. A failure to start is reported as general
    // error 5, with the runner's reason when it gave one.
    if (!runner.startDetached(r.command, &reason)) {
        std::string description =
            choose(language, "Invalid procedure call or argument", "Appel de proc\xC3\xA9" "dure ou argument incorrect");
        if (!reason.empty()) description += " (" + reason + ")";
        r.outcome = RunFsOutcome::Failed;
        r.message = generalErrorMessage(5, description, language);
        return r;
    }
    r.outcome = RunFsOutcome::Started;
    return r;
}

// ---- host paths ----

std::string hostFolderOf(const std::string& setting, const std::string& driveRoot) {
    // An empty setting stays empty, with no separator added.
    if (setting.empty()) return setting;
#if defined(_WIN32)
    std::string out = setting;
    if (!isSeparator(out.back())) out += '\\';
    return out;
#else
    std::string rest = setting;
    std::string out;
    // A drive letter is replaced by driveRoot without its final separator. With driveRoot /mnt/d/,
    // both D:\Scenery and D:Scenery become /mnt/d/Scenery/. A driveRoot of / is cleared first, so
    // the result starts with a single /.
    const bool drive = rest.size() >= 2 && rest[1] == ':' &&
                       ((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z'));
    if (drive) {
        rest = rest.substr(2);
        out = withoutFinalSeparator(driveRoot);
        if (out == "/") out.clear();
        if (rest.empty() || !isSeparator(rest.front())) out += kHostSeparator;
    }
    // Backslashes become the host separator and forward slashes are kept; a final separator is
    // added when missing.
    for (char c : rest) out += c == '\\' ? kHostSeparator : c;
    if (out.empty() || out.back() != kHostSeparator) out += kHostSeparator;
    return out;
#endif
}

}  // namespace brv
