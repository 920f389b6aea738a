#pragma once
// morva: the scenery assembler. It reads a source file in the scenery
// command language (8-bit Windows-1252 text, CR LF lines), checks every
// command, and writes a BGL file in the FS5 layout plus a log
// "mrverror.log" in its own program folder.
//
// The library works on bytes: `assemble` takes the source text and a file
// resolver and returns diagnostics and the BGL bytes, without touching the
// disk itself. `runMorva` is the whole program (arguments, files, log).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "log_language.h"

namespace morva {

enum class Severity { Warning, Error };

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string file;  // file name (without folder) the line belongs to
    int line = 0;      // 1-based; 0 when the message concerns no line
    std::string text;
};

// Access to the files that a source names (Macro, Include). The assembler
// asks the resolver; the program backs it with the disk, tests and the
// fuzzer with a table or nothing.
class FileResolver {
public:
    virtual ~FileResolver() = default;
    // The real path of `name` (matched without regard to case), or nothing
    // when no such file exists. `baseDir` is the folder of the source that
    // names it (relative names are taken from there).
    virtual std::optional<std::string> resolve(const std::string& name, const std::string& baseDir) = 0;
    // The bytes of a resolved file; nothing when it cannot be read or is
    // larger than `maxBytes`.
    virtual std::optional<std::string> read(const std::string& path, std::size_t maxBytes) = 0;
};

// A resolver that knows no file: every macro is missing, every include too.
class NoFiles : public FileResolver {
public:
    std::optional<std::string> resolve(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<std::string> read(const std::string&, std::size_t) override { return std::nullopt; }
};

// An extra BGL file that the source asks for (the exclusion file of
// GenExcl): its path as written and its bytes.
struct ExtraFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
    int line = 0;
};

struct Options {
    std::string sourceName = "source.mrv";  // shown in diagnostics
    std::string sourceDir;                  // folder of the source file
    bool warningsAreErrors = false;         // switch -w
};

struct Result {
    std::vector<Diagnostic> diagnostics;
    std::vector<std::uint8_t> bgl;  // empty when there are errors
    std::vector<ExtraFile> extraFiles;
    int errorCount() const;
    int warningCount() const;
    bool ok() const { return errorCount() == 0; }
};

// Checks and assembles one source text.
Result assemble(std::string_view source, FileResolver& files, const Options& options);

// The same for a source read piece by piece as it is assembled (see
// source.h): a large source file then never lies in memory as a whole.
class SourceStream;
Result assemble(SourceStream& source, FileResolver& files, const Options& options);

// The log text: one line per diagnostic, then the status line, whose text
// from its 27th character on is the status ("OK" when the BGL was written).
// Lines end with CR LF. No line holds a double quote, and the status line
// holds no comma, so a reader that splits fields at commas and line ends
// finds the status as the last field.
// In French (the designer's language, see log_language.h) the words, the
// messages and the status are French, and the status keeps its place.
std::string formatLog(const std::vector<Diagnostic>& diagnostics, bool bglWritten,
                      LogLanguage language = LogLanguage::English);

// The status text that formatLog puts on its last line.
std::string statusText(const std::vector<Diagnostic>& diagnostics, bool bglWritten,
                       LogLanguage language = LogLanguage::English);

// Exactly the 26 characters before the status on the last log line.
inline constexpr std::string_view kStatusPrefix = "Morva compilation status: ";

// The whole program. `args` are the command-line arguments without the
// program name; `programDir` is the folder of the executable, where the log
// is written. Console output goes to `out`. Returns the exit code: 0 when
// the status is OK, 1 otherwise. Never calls exit().
int runMorva(const std::vector<std::string>& args, const std::string& programDir,
             const std::function<void(const std::string&)>& out);

}  // namespace morva
