/*
 * Turns the argument list into one CommandLine. A single pass sorts each argument into a batch
 * option, an option taking a value, a flag or a plain word. After the pass, the code checks which
 * options may go together and hands the words out according to the mode chosen. Any error replaces
 * the whole result with a bare Error and its message, so no field from a half-read line survives.
 * isBatchMode reads the parsed action, and commandLineUsage and commandLineVersion give the texts
 * printed for Help.
 */
#include "shell/command_line.h"

namespace brv {

namespace {

// Each spelling must match the whole argument, so "--help=x" falls through to the unknown-option
// check, and "-H" becomes a plain word.
bool isHelp(const QString& arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("-?") ||
           arg == QLatin1String("/?");
}


// The largest side of an exported map: enough for a print, small enough
// that a picture of any allowed size fits in memory (64 MiB at most).
constexpr int kMaxExportSide = 4096;

// Only a lowercase x splits the text: "1920x1080" gives 1920 by 1080, while "1920X1080" (one part)
// and "10x20x30" (three parts) fail. On failure, size is left as it was.
bool parseSize(const QString& text, QSize& size)
{
    // WIDTHxHEIGHT, each from 1 to kMaxExportSide pixels.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2) {
        return false;
    }
    bool okW = false;
    bool okH = false;
    const int w = parts[0].toInt(&okW);
    const int h = parts[1].toInt(&okH);
    // toInt accepts a leading plus sign, so "+800" is refused by hand. "0x5" fails on w < 1,
    // "4097x10" fails on the upper bound, and "-5x5" fails on the sign.
    if (!okW || !okH || w < 1 || h < 1 || w > kMaxExportSide || h > kMaxExportSide ||
        parts[0].startsWith(QLatin1Char('+')) || parts[1].startsWith(QLatin1Char('+'))) {
        return false;
    }
    size = QSize(w, h);
    return true;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine out;
    QStringList words;
    // Set by the first "--" only; every later argument, including a second "--", is taken as a
    // word.
    bool optionsEnded = false;
    QString batchOption;
    QString sizeText;
    QString languageText;
    // Replaces everything gathered so far with a bare Error, so a caller never sees fields from a
    // half-parsed line. It returns the result so that each check can end with return fail(...).
    auto fail = [&out](const QString& why) {
        out = CommandLine{};
        out.action = CommandLine::Action::Error;
        out.error = why;
        return out;
    };
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Help wins at once wherever it stands before "--". The later pairing checks never run, so
        // "--copy --help" gives Help, not the --copy error.
        if (!optionsEnded && isHelp(arg)) {
            out.action = CommandLine::Action::Help;
            return out;
        }
        // Unlike help, --version first resets out, leaving only the Help action and the version
        // flag.
        if (!optionsEnded && arg == QLatin1String("--version")) {
            out = CommandLine{};
            out.action = CommandLine::Action::Help;
            out.version = true;
            return out;
        }
        if (!optionsEnded && (arg == QLatin1String("--generate") || arg == QLatin1String("--build") ||
                              arg == QLatin1String("--export-map") || arg == QLatin1String("--screenshots") ||
                              arg == QLatin1String("--import-osm"))) {
            // Repeating the same batch option is allowed. Two different ones fail at the second:
            // "--build a --generate" reports "--build and --generate cannot be used together".
            if (!batchOption.isEmpty() && batchOption != arg) {
                return fail(batchOption + QStringLiteral(" and ") + arg + QStringLiteral(" cannot be used together"));
            }
            batchOption = arg;
            continue;
        }
        if (!optionsEnded && arg == QLatin1String("--copy")) {
            out.copy = true;
            continue;
        }
        // The value comes either after "=" ("--airport=XYZ" gives "XYZ") or from the next
        // argument, which is taken as the value even when it begins with "--".
        if (!optionsEnded && (arg == QLatin1String("--airport") || arg.startsWith(QLatin1String("--airport=")))) {
            const int eq = arg.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                out.airport = arg.mid(eq + 1);
            } else if (i + 1 < arguments.size()) {
                out.airport = arguments[++i];
            } else {
                return fail(QStringLiteral("--airport needs a value"));
            }
            continue;
        }
        if (!optionsEnded && (arg == QLatin1String("--size") || arg == QLatin1String("--language") ||
                              arg.startsWith(QLatin1String("--size=")) ||
                              arg.startsWith(QLatin1String("--language=")))) {
            const int eq = arg.indexOf(QLatin1Char('='));
            // name is the option without any "=value" part, so the missing-value message and the
            // choice of target below both see the bare option.
            const QString name = eq < 0 ? arg : arg.left(eq);
            QString value;
            if (eq >= 0) {
                value = arg.mid(eq + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                return fail(name + QStringLiteral(" needs a value"));
            }
            (name == QLatin1String("--size") ? sizeText : languageText) = value;
            continue;
        }
        // Any other argument starting with "--" is refused. Single-dash arguments such as "-x" go
        // on to become words.
        if (!optionsEnded && arg.startsWith(QLatin1String("--"))) {
            return fail(QStringLiteral("unknown option ") + arg);
        }
        words << arg;
    }
    // The pairing checks run after the loop, so options may come in any order. When several rules
    // are broken, the first one in this order is reported.
    if (out.copy && batchOption != QLatin1String("--build")) {
        return fail(QStringLiteral("--copy goes with --build"));
    }
    // sizeText and languageText stay null unless their option appeared, so isNull tells whether
    // the option was given at all.
    if (batchOption != QLatin1String("--export-map") && !sizeText.isNull()) {
        return fail(QStringLiteral("--size goes with --export-map"));
    }
    if (batchOption != QLatin1String("--export-map") && batchOption != QLatin1String("--screenshots") &&
        batchOption != QLatin1String("--import-osm") && !languageText.isNull()) {
        return fail(QStringLiteral("--language goes with --export-map, --screenshots or --import-osm"));
    }
    if (batchOption != QLatin1String("--import-osm") && !out.airport.isNull()) {
        return fail(QStringLiteral("--airport goes with --import-osm"));
    }
    // Codes are matched exactly: "EN" or "fr-FR" fail with the message below.
    if (!languageText.isNull()) {
        if (languageText == QLatin1String("en")) {
            out.language = Language::English;
        } else if (languageText == QLatin1String("fr")) {
            out.language = Language::French;
        } else {
            return fail(QStringLiteral("--language takes en or fr, not ") + languageText);
        }
    }
    // The first word is the output folder, and the rest, joined with blanks, is the project, which
    // may be empty. "--screenshots shots My Airport.brv" gives the folder "shots" and the project
    // "My Airport.brv".
    if (batchOption == QLatin1String("--screenshots")) {
        if (words.isEmpty()) {
            return fail(QStringLiteral("--screenshots needs a folder"));
        }
        out.output = words.takeFirst();
        out.project = words.join(QLatin1Char(' '));
        out.action = CommandLine::Action::Screenshots;
        return out;
    }
    if (batchOption == QLatin1String("--import-osm")) {
        // Here the words are not joined, so a path containing a blank must come as a single
        // argument.
        if (words.size() != 2) {
            return fail(QStringLiteral("--import-osm needs an OpenStreetMap file and a project file"));
        }
        out.osmFile = words[0];
        out.project = words[1];
        out.action = CommandLine::Action::ImportOsm;
        return out;
    }
    if (batchOption == QLatin1String("--export-map")) {
        if (words.size() != 2) {
            return fail(QStringLiteral("--export-map needs a project file and a picture file"));
        }
        out.project = words[0];
        out.output = words[1];
        // The size is parsed only in this mode, since the pairing checks already refused --size
        // elsewhere. Without --size, out.size keeps its default.
        if (!sizeText.isNull() && !parseSize(sizeText, out.size)) {
            return fail(QStringLiteral("--size takes WIDTHxHEIGHT, each from 1 to %1 pixels, not ").arg(kMaxExportSide) +
                        sizeText);
        }
        out.action = CommandLine::Action::ExportMap;
        return out;
    }
    // For Generate, Build and a plain start, all words join into one path: "My" and "Airport.brv"
    // as two arguments become "My Airport.brv".
    out.project = words.join(QLatin1Char(' '));
    if (!batchOption.isEmpty()) {
        // Without a batch option, an empty project is allowed and the action stays Run.
        if (out.project.isEmpty()) {
            return fail(batchOption + QStringLiteral(" needs a project file"));
        }
        // Only --generate and --build can reach this point, because the other batch options
        // returned above.
        out.action = batchOption == QLatin1String("--generate") ? CommandLine::Action::Generate
                                                                : CommandLine::Action::Build;
    }
    return out;
}

bool isBatchMode(const CommandLine& cl)
{
    // Screenshots, Run, Help and Error do not count as batch here.
    return cl.action == CommandLine::Action::Generate || cl.action == CommandLine::Action::Build ||
           cl.action == CommandLine::Action::ExportMap || cl.action == CommandLine::Action::ImportOsm;
}

QString commandLineVersion()
{
    // BRENVIK_VERSION must expand to a string literal, since it is joined to the text at compile
    // time.
    return QStringLiteral("brenvik (Brenvik) " BRENVIK_VERSION "\n");
}

QString commandLineUsage()
{
    // The text lists the forms and options that parseCommandLine accepts; a change to the parser
    // needs the matching change here.
    return QStringLiteral(
        "Usage: brenvik [PROJECT.brv]\n"
        "       brenvik --generate PROJECT.brv\n"
        "       brenvik --build PROJECT.brv [--copy]\n"
        "       brenvik --export-map PROJECT.brv OUT.png [--size WIDTHxHEIGHT] [--language en|fr]\n"
        "       brenvik --screenshots DIR [--language en|fr] [PROJECT.brv]\n"
        "       brenvik --import-osm FILE [--airport ICAO|NAME] [--language en|fr] OUT.brv\n"
        "\n"
        "Brenvik v2.10, the airport scenery designer.\n"
        "\n"
        "  PROJECT.brv           project file opened at start-up\n"
        "  --generate PROJECT    write the project's source file (PROJECT.mrv beside\n"
        "                        it) exactly as File > Generate BGL does, with the\n"
        "                        language and OAVI mode of brenvik.ini; prints the\n"
        "                        file written and exits 0, or prints the designer's\n"
        "                        message on standard error and exits 1\n"
        "  --build PROJECT       generate the source, run the assembler of the program\n"
        "                        folder, read its log and print the status; exits 0\n"
        "                        when the status is OK, 1 otherwise\n"
        "  --copy                with --build: also copy the BGL files into the\n"
        "                        scenery folder of brenvik.ini\n"
        "  --export-map PROJECT OUT.png\n"
        "                        draw the project's map as the designer shows it\n"
        "                        right after opening (fitted to the canvas, grid and\n"
        "                        stations as the display options of brenvik.ini say)\n"
        "                        and write it as a PNG picture; exits 0, or prints\n"
        "                        the designer's message on standard error and exits 1\n"
        "  --size WxH            with --export-map: canvas size (default 1280x800)\n"
        "  --screenshots DIR [PROJECT]\n"
        "                        open every window and dialog of the designer in\n"
        "                        turn on the project (default: the sample airport of\n"
        "                        the program folder) and write each one's picture as\n"
        "                        DIR/NAME.png; brenvik.ini is not written\n"
        "  --import-osm FILE OUT.brv\n"
        "                        a new project from an aerodrome of an OpenStreetMap\n"
        "                        file (.osm, .osm.bz2, .osm.pbf): its runways,\n"
        "                        taxiways, aprons, buildings, windsock, helipads and\n"
        "                        beacons; writes OUT.brv and the report OUT.txt and\n"
        "                        exits 0, or prints the reason and exits 1\n"
        "  --airport ICAO|NAME   with --import-osm: the aerodrome to take when the\n"
        "                        file holds several (ICAO or IATA code, or name)\n"
        "  --language en|fr      with --export-map and --import-osm: language of the\n"
        "                        messages; with --screenshots: language of the\n"
        "                        windows (default: the language of brenvik.ini)\n"
        "  -h, --help            show this text and end\n"
        "  --version             show the version and end\n"
        "  --                    end of options (for a project name beginning with \"-\")\n"
        "\n"
        "Batch modes and --screenshots need no display and show no window.\n"
        "The program keeps its settings in brenvik.ini beside the executable;\n"
        "its folder and every project path must use names of at most 8 characters.\n");
}

}  // namespace brv
