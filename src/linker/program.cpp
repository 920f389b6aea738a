/*
 * Runs the linker once from the console. It prints the banner and answers a lone --version or an
 * empty argument list, then reserves the linker's memory. Items are read from the environment
 * variable first, then from a single control file or from the arguments. A Session sends each item
 * either into Options or to addFile, and the first file named becomes the output. Once all items
 * are in, the run requires an output, links, reports the largest entry count and commits the file,
 * and every failure or flagged error gives exit code 1.
 */
#include "program.h"

#include <cctype>

#include "items.h"
#include "linker.h"

namespace zelkor {

namespace {

constexpr const char* kBanner = "ZELKOR vers. 2.11 - BGL scenery linker\n";
constexpr const char* kUsage =
    "\nusage: ZELKOR [-options] output.bgl input1.bgl ... inputx.bgl\n\n  or   ZELKOR  controlfile.ext\n";
constexpr std::size_t kMaxCustomText = 128;

// Owns the one Linker of the run, so options and file names from the environment, control file and
// arguments all reach the same object in the order they arrive.
class Session {
public:
    Session(Storage& storage, Console& console) : console_(console), linker_(storage, console) {}

    Linker& linker() { return linker_; }

    // False when the item ended the run (a file that cannot be opened).
    bool handle(const Item& item)
    {
        std::string_view text = item.text;
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        // Leading blanks have been stripped, so a line that is indented before its ';' is still
        // skipped.
        if (text.empty() || text.front() == ';') return true;
        if (text.front() == '-') {
            option(text.substr(1), item.number);
            return true;
        }
        // Trailing blanks are not part of a file name.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        return linker_.addFile(std::string(text)) == Linker::Result::Ok;
    }

private:
    void option(std::string_view text, int number)
    {
        Options& o = linker_.options();
        // The option letter is case-insensitive. For example "-s+" gives letter 'S' and value "+",
        // so sortMode is 2, while "-S" or "-S-" gives 1. An empty option becomes '\0' and is
        // reported as an error.
        const char letter = text.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        const std::string_view value = text.empty() ? text : text.substr(1);
        switch (letter) {
        case 'A': o.flags = parseHex(value); return;
        case 'C': o.customText = std::string(value.substr(0, kMaxCustomText)); return;
        case 'E': o.chainMenu = true; return;
        case 'M': o.mask = parseHex(value); return;
        case 'O': o.mergeEqual = true; return;
        case 'S': o.sortMode = !value.empty() && value[0] == '+' ? 2 : 1; return;
        case 'T': o.formatWord = static_cast<std::uint16_t>(parseDecimal(value)); return;
        case 'R':
            if (!value.empty()) {
                // The character after 'R' selects the limit and the rest is decimal. For example
                // "-R520" sets rangeLimit5 from "20".
                const auto limit = static_cast<std::uint8_t>(parseDecimal(value.substr(1)));
                switch (value[0]) {
                case '5': o.rangeLimit5 = limit; return;
                case '8': o.rangeLimit8 = limit; return;
                case 'B':
                case 'b': o.rangeLimit11 = limit; return;
                default: break;
                }
            }
            break;
        default: break;
        }
        // The run goes on after a bad option, but the flag makes the exit code 1 even when linking
        // succeeds.
        console_.say("Error in control file line %d\n", number);
        linker_.flagError();
    }

    Console& console_;
    Linker linker_;
};

}  // namespace

int run(const std::vector<std::string>& args, const char* environment, Storage& storage, Console& console)
{
    console.write(kBanner);
    // Alone, --version names the version of the product zelkor ships with;
    // it could never name a control file of an older run.
    if (args.size() == 1 && args[0] == "--version") {
        console.write("Brenvik " BRENVIK_VERSION "\n");
        return 0;
    }
    if (args.empty()) {
        console.write(kUsage);
        return 0;
    }

    Session session(storage, console);
    // The reservation comes before any item, so a failure here ends the run before an output file
    // is created.
    if (const char* failure = session.linker().reserve()) {
        console.write(failure);
        return 1;
    }
    // A control file may not become the output, whichever item names it.
    if (args.size() == 1) session.linker().setControlFile(args[0]);
    if (environment) {
        for (const Item& item : splitWords(environment))
            if (!session.handle(item)) return 1;
    }

    if (args.size() == 1) {
        // The control file is read as it is handled: a run that ends at one
        // of its lines reads no further.
        const std::string& path = args[0];
        const auto stream = storage.openStream(path);
        if (!stream) {
            console.say("cannot open control file: %s\n", path.c_str());
            return 1;
        }
        ControlLines lines;
        const auto handle = [&session](const Item& item) { return session.handle(item); };
        char piece[16384];
        for (;;) {
            // The control file is fed in 16 kB pieces. finish() runs after the last piece so that
            // whatever the pieces left is still handled.
            const std::size_t n = stream->read(piece, sizeof piece);
            if (n == 0) break;
            if (!lines.feed(std::string_view(piece, n), handle)) return 1;
        }
        // read() returns 0 both at the end of the file and on an error, so failed() tells the two
        // apart.
        if (stream->failed()) {
            console.say("cannot read control file: %s\n", path.c_str());
            return 1;
        }
        if (!lines.finish(handle)) return 1;
    } else {
        // Items are numbered from 1 so that an option error names its argument's position.
        int number = 1;
        for (const std::string& arg : args)
            if (!session.handle({arg, number++})) return 1;
    }

    Linker& linker = session.linker();
    if (!linker.hasOutput()) {
        // Nothing names the output: there is nothing to link.
        console.write(kUsage);
        return 1;
    }
    if (linker.link() != Linker::Result::Ok) return 1;
    console.say("max entry count = %d\n", static_cast<int>(linker.maxEntryCount()));
    if (!linker.finish()) {
        console.say("cannot write destination file: %s\n", linker.outputPath().c_str());
        return 1;
    }
    // The output has already been committed here. Flagged errors change only the exit code.
    if (linker.errorFlag()) {
        console.write("Link errors detected\a\n");
        return 1;
    }
    return 0;
}

}  // namespace zelkor
