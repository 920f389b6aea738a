// The morva program: arguments, files on disk, the log.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "atomic_write.h"
#include "dump.h"
#include "morva.h"
#include "source.h"

namespace fs = std::filesystem;

namespace morva {

namespace {

// Names in a source may be written with "\" (the separator of the
// simulator's platform); on other hosts it is the folder separator too.
std::string hostSeparators(std::string p) {
#ifndef _WIN32
    // Only non-Windows hosts rewrite backslashes; std::filesystem on Windows already takes both
    // separators, so the name is returned as written.
    std::replace(p.begin(), p.end(), '\\', '/');
#endif
    return p;
}

// A missing path, or one that cannot be checked, counts as not a regular file, because the error
// code is swallowed.
bool isRegular(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Files on disk, names matched without regard to case folder by folder,
// as the simulator's platform did.
class DiskFiles : public FileResolver {
public:
    // First tries the path exactly as written. Only when that fails does it walk the path one
    // component at a time, keeping each existing component as spelled and otherwise listing the
    // folder for a name equal without regard to case. Example: "SCENERY\Foo.MAC" with baseDir
    // "/src", where only /src/scenery/foo.mac exists, resolves to /src/scenery/foo.mac.
    std::optional<std::string> resolve(const std::string& name, const std::string& baseDir) override {
        if (name.empty()) return std::nullopt;
        fs::path p(hostSeparators(name));
        // A relative name with no base folder is taken from the current folder.
        if (p.is_relative()) p = (baseDir.empty() ? fs::path(".") : fs::path(baseDir)) / p;
        if (isRegular(p)) return p.lexically_normal().string();
        // The walk starts at the root of an absolute path and at "." otherwise.
        fs::path cur = p.root_path();
        if (cur.empty()) cur = ".";
        for (const fs::path& part : p.relative_path()) {
            const std::string s = part.string();
            // Empty, "." and ".." components are kept as they are without being looked up.
            if (s.empty() || s == "." || s == "..") {
                cur /= part;
                continue;
            }
            std::error_code ec;
            if (fs::exists(cur / part, ec)) {
                cur /= part;
                continue;
            }
            std::vector<std::string> matches;
            // A folder that cannot be listed ends the iteration with an error and no match, so the
            // name counts as not found.
            for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec))
                if (iequals(it->path().filename().string(), s)) matches.push_back(it->path().filename().string());
            if (matches.empty()) return std::nullopt;
            // When several entries differ only in case, sorting picks the smallest name, so every
            // run chooses the same one whatever order the folder lists them in.
            std::sort(matches.begin(), matches.end());
            cur /= matches.front();
        }
        // Every component may exist and the result still be a folder; only a regular file
        // resolves.
        if (!isRegular(cur)) return std::nullopt;
        return cur.lexically_normal().string();
    }

    std::optional<std::string> read(const std::string& path, std::size_t maxBytes) override {
        std::error_code ec;
        auto size = fs::file_size(path, ec);
        // A file over maxBytes is refused by its size before any byte is read.
        if (ec || size > maxBytes) return std::nullopt;
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        // Read at its size in one go; a byte beyond it means the file grew
        // while it was read, and it is not read.
        std::string data(static_cast<std::size_t>(size), '\0');
        in.read(data.data(), static_cast<std::streamsize>(size));
        // A short count means the file shrank; a byte left over means it grew; either way nothing
        // is returned.
        if (static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
        return data;
    }
};

// Double quotes become single quotes and line ends become blanks. One diagnostic thus stays on one
// log line, and no line holds a double quote.
std::string clean(std::string s) {
    for (char& c : s) {
        if (c == '"') c = '\'';
        else if (c == '\r' || c == '\n') c = ' ';
    }
    return s;
}

// The source file read piece by piece while it is assembled: a large
// source passes through the lexer's buffer and never lies in memory whole.
// A file whose size changes while it is read counts as unreadable: at most
// one byte more than its size is read, and the count is checked at the end.
class SourceFile : public SourceStream {
public:
    // If fopen fails, file_ is null; unique_ptr never runs its deleter on null, and opened()
    // reports the failure.
    SourceFile(const std::string& path, std::uintmax_t size) : file_(std::fopen(path.c_str(), "rb"), &std::fclose), size_(size) {}
    bool opened() const { return file_ != nullptr; }
    // Hands out at most size_ + 1 bytes in all. With size_ 10, an 11th byte can be read only if
    // the file grew, and every later call returns 0.
    std::size_t read(char* to, std::size_t room) override {
        if (!file_ || read_ > size_) return 0;
        const std::uintmax_t left = size_ + 1 - read_;
        if (room > left) room = static_cast<std::size_t>(left);
        const std::size_t got = std::fread(to, 1, room, file_.get());
        read_ += got;
        return got;
    }
    // Read to its end, neither more nor less than its size, without error.
    bool whole() const { return file_ && read_ == size_ && !std::ferror(file_.get()) && std::feof(file_.get()); }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::uintmax_t size_ = 0;
    // Bytes handed out so far; it exceeds size_ by one only when the file grew.
    std::uintmax_t read_ = 0;
};

// Existing files are compared by identity, which also catches two spellings or links of one file.
// When either does not exist yet, such as a BGL not yet written, the normalised absolute paths are
// compared as text.
bool samePath(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

}  // namespace

// A written BGL reports OK whatever warnings came with it. Otherwise each diagnostic is counted
// once, under its severity as it stands.
std::string statusText(const std::vector<Diagnostic>& diagnostics, bool bglWritten, LogLanguage language) {
    if (bglWritten) return "OK";
    int errors = 0, warnings = 0;
    for (const Diagnostic& d : diagnostics) (d.severity == Severity::Error ? errors : warnings)++;
    return failedStatus(errors, warnings, language);
}

std::string formatLog(const std::vector<Diagnostic>& diagnostics, bool bglWritten, LogLanguage language) {
    const bool fr = language == LogLanguage::French;
    std::string log;
    for (const Diagnostic& d : diagnostics) {
        std::string where = clean(d.file);
        if (d.line > 0) where += "(" + std::to_string(d.line) + ")";
        if (!where.empty()) where += ": ";
        log += where + std::string(d.severity == Severity::Error ? errorWord(language) : warningWord(language)) +
               clean(fr ? frenchMessage(d.text) : d.text) + "\r\n";
    }
    log += std::string(statusPrefix(language)) + statusText(diagnostics, bglWritten, language) + "\r\n";
    return log;
}

namespace {

// Printed only when --help, -h or /? is the first argument.
const char kHelp[] =
    "morva - the scenery assembler\n"
    "\n"
    "  morva SOURCE [BGL] -l [-w] [-q]\n"
    "      assembles SOURCE (the command language) into BGL (default: SOURCE with\n"
    "      .bgl) and, with -l, writes mrverror.log in its own folder. -w turns\n"
    "      warnings into errors, -q prints nothing.\n"
    "  morva --dump FILE.bgl [--json | --source]\n"
    "      prints the header, every section, every record and every opcode of a\n"
    "      BGL file with its meaning and decoded values; --json prints the same\n"
    "      for scripts, --source prints morva source that assembles back to the\n"
    "      same bytes. Exit code 0 when the file read cleanly, 1 otherwise.\n"
    "  morva --help\n"
    "\n"
    "Records written in the documented FS5/FS98 layouts:\n"
    "  header and section frame, VOR and ILS (24-bit positions, range in 2048 m),\n"
    "  NDB (BCD frequency), airport menu COUNTRY and STATE (BCD COM/NAV),\n"
    "  synthetic tiles, exclusion records, and the static scenery areas with\n"
    "  the opcodes of the SDK's macro file.\n"
    "Records in a layout of our own (no public layout is known to us):\n"
    "  ATIS, dynamic scenery (Area15), and the fields inside the marker beacon\n"
    "  and landing aid (LandMe) records (their frame is the documented one).\n"
    "Raw( words... ) inside an area writes opcode words as they are, for what\n"
    "the language has no command for; morva --dump --source uses it.\n"
    "See docs/bgl-format.md.\n";

// morva --dump FILE [--json | --source]
int runDump(const std::vector<std::string>& args, const std::function<void(const std::string&)>& out) {
    // Arguments after --dump: the format flags may come in any order, with the last one winning.
    // The first other argument is the file, and a second one is an error. Exit 2 means no dump was
    // made.
    std::string file;
    DumpFormat format = DumpFormat::Text;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--json") format = DumpFormat::Json;
        else if (args[i] == "--source") format = DumpFormat::Source;
        else if (file.empty()) file = args[i];
        else {
            out("morva --dump: unexpected argument \"" + args[i] + "\"\n");
            return 2;
        }
    }
    if (file.empty()) {
        out("morva --dump: no BGL file given\n");
        return 2;
    }
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A file over 256 MiB (268435456 bytes) is reported as unreadable without being opened.
    if (ec || size > (256u << 20)) {
        out("morva --dump: cannot read \"" + file + "\"\n");
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        out("morva --dump: cannot read \"" + file + "\"\n");
        return 2;
    }
    const DumpResult r = dumpBgl(bytes, format);
    out(r.text);
    // Exit 1 means the file was read and dumped, but the dump found problems.
    return r.problems.empty() ? 0 : 1;
}

}  // namespace

// Help and dump are recognised only as the first argument. Otherwise each argument of two or more
// characters starting with '-' is a switch setting, and every other is positional: the first is
// the source, the second the BGL, and the rest are ignored with a warning.
int runMorva(const std::vector<std::string>& args, const std::string& programDir,
             const std::function<void(const std::string&)>& out) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "/?")) {
        out(kHelp);
        return 0;
    }
    if (!args.empty() && args[0] == "--dump") return runDump(args, out);
    std::vector<std::string> positional;
    std::vector<Diagnostic> early;
    bool writeLog = false, quiet = false;
    Options opts;
    for (const std::string& a : args) {
        if (a.empty()) continue;  // an empty switch setting
        if (a.size() >= 2 && a[0] == '-') {
            // One switch setting may hold several switches separated by blanks.
            std::size_t i = 0;
            while (i < a.size()) {
                while (i < a.size() && a[i] == ' ') ++i;
                std::size_t j = a.find(' ', i);
                if (j == std::string::npos) j = a.size();
                const std::string one = a.substr(i, j - i);
                i = j;
                if (one.empty()) continue;
                // Switches are compared without regard to case, so "-l" equals "-L", and "-l -w"
                // in one argument sets both.
                const std::string sw = upper(one);
                if (sw == "-L") writeLog = true;
                else if (sw == "-W") opts.warningsAreErrors = true;
                else if (sw == "-Q") quiet = true;
                else early.push_back({Severity::Warning, "", 0, "unknown switch \"" + one + "\" ignored"});
            }
            continue;
        }
        positional.push_back(a);
    }
    if (positional.size() > 2)
        for (std::size_t i = 2; i < positional.size(); ++i)
            early.push_back({Severity::Warning, "", 0, "extra argument \"" + positional[i] + "\" ignored"});

    DiskFiles disk;
    Result result;
    bool written = false;
    auto fail = [&](std::string text) { result.diagnostics.push_back({Severity::Error, "", 0, std::move(text)}); };

    if (positional.empty()) {
        fail("no source file given (morva SOURCE [BGL] -l [switches])");
    } else {
        fs::path src(hostSeparators(positional[0]));
        // Without a second name, the BGL takes the source name with its extension replaced:
        // "scn/Town.mrv" gives "scn/Town.bgl".
        fs::path bgl = positional.size() > 1 ? fs::path(hostSeparators(positional[1])) : fs::path(src).replace_extension(".bgl");
        std::string srcName = src.filename().string();
        // The source is found like a named file, without regard to case, from the current folder.
        auto found = disk.resolve(src.string(), "");
        // The source is read as it is assembled, a piece at a time.
        std::unique_ptr<SourceFile> text;
        if (found) {
            std::error_code ec;
            const auto size = fs::file_size(*found, ec);
            // A source over 64 MiB (67108864 bytes) is never opened and ends in the same "cannot
            // open" error.
            if (!ec && size <= (64u << 20)) text = std::make_unique<SourceFile>(*found, size);
        }
        if (!text || !text->opened()) {
            fail("cannot open source file \"" + src.string() + "\"");
        } else if (samePath(*found, bgl)) {
            fail("the BGL file \"" + bgl.string() + "\" would replace the source file");
        } else {
            opts.sourceName = srcName;
            opts.sourceDir = fs::path(*found).parent_path().string();
            result = assemble(*text, disk, opts);
            if (!text->whole()) {
                // Changed or unreadable while it was read: nothing of it counts.
                result = Result{};
                fail("cannot open source file \"" + src.string() + "\"");
            }
            // Exclusion file names are taken from the source's folder. One that would land on the
            // source or the BGL adds an error, which makes result.ok() false and stops every write
            // below.
            for (const ExtraFile& x : result.extraFiles) {
                fs::path xp(hostSeparators(x.path));
                if (xp.is_relative()) xp = fs::path(opts.sourceDir) / xp;
                if (samePath(xp, *found) || samePath(xp, bgl)) {
                    result.diagnostics.push_back({Severity::Error, srcName, x.line,
                                                  "GenExcl: the exclusion file \"" + x.path + "\" would replace the source or the BGL file"});
                }
            }
            if (result.ok()) {
                bool good = true;
                for (const ExtraFile& x : result.extraFiles) {
                    fs::path xp(hostSeparators(x.path));
                    if (xp.is_relative()) xp = fs::path(opts.sourceDir) / xp;
                    if (!writeFileAtomically(xp.string(), x.bytes.data(), x.bytes.size())) {
                        result.diagnostics.push_back({Severity::Error, srcName, x.line, "cannot write the exclusion file \"" + x.path + "\""});
                        good = false;
                    }
                }
                // The BGL is written only when every exclusion file was; exclusion files already
                // written stay as they are.
                if (good) {
                    if (writeFileAtomically(bgl.string(), result.bgl.data(), result.bgl.size())) written = true;
                    else fail("cannot write the BGL file \"" + bgl.string() + "\"");
                }
            }
        }
    }

    // Argument warnings come first in the log. Here -w turns only these into errors, while the
    // assembler gets the switch through opts.
    std::vector<Diagnostic> all = early;
    if (opts.warningsAreErrors)
        for (Diagnostic& d : all) d.severity = Severity::Error;
    if (opts.warningsAreErrors && !all.empty() && written) {
        // An unknown switch counts as an error under -w: nothing was built.
        written = false;
    }
    all.insert(all.end(), result.diagnostics.begin(), result.diagnostics.end());
    // The language is read from MORVA_LANGUAGE on each run, and the console gets the same text as
    // the log file.
    const std::string log = formatLog(all, written, logLanguageFromEnvironment());
    if (!quiet) out(log);
    if (writeLog) {
        // The log goes into programDir, or the current folder when that is empty, always named
        // mrverror.log.
        fs::path logPath = fs::path(programDir.empty() ? "." : programDir) / "mrverror.log";
        if (!writeFileAtomically(logPath.string(), log.data(), log.size())) {
            if (!quiet) out("cannot write the log \"" + logPath.string() + "\"\r\n");
            // A log that cannot be written makes the exit code 1 even when the BGL was written.
            return 1;
        }
    }
    // 0 only when the BGL was written and no -w promotion undid it.
    return written ? 0 : 1;
}

}  // namespace morva
