#include "shell/command_line.h"

namespace brv {

namespace {

bool isHelp(const QString& arg)
{
    return arg == QLatin1String("--help") || arg == QLatin1String("-h") || arg == QLatin1String("-?") ||
           arg == QLatin1String("/?");
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine out;
    QStringList words;
    bool optionsEnded = false;
    QString batchOption;
    for (const QString& arg : arguments) {
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isHelp(arg)) {
            out.action = CommandLine::Action::Help;
            return out;
        }
        if (!optionsEnded && (arg == QLatin1String("--generate") || arg == QLatin1String("--build"))) {
            if (!batchOption.isEmpty() && batchOption != arg) {
                out.action = CommandLine::Action::Error;
                out.error = QStringLiteral("--generate and --build cannot be used together");
                return out;
            }
            batchOption = arg;
            continue;
        }
        if (!optionsEnded && arg == QLatin1String("--copy")) {
            out.copy = true;
            continue;
        }
        if (!optionsEnded && arg.startsWith(QLatin1String("--"))) {
            out.action = CommandLine::Action::Error;
            out.error = QStringLiteral("unknown option ") + arg;
            return out;
        }
        words << arg;
    }
    out.project = words.join(QLatin1Char(' '));
    if (out.copy && batchOption != QLatin1String("--build")) {
        out.action = CommandLine::Action::Error;
        out.error = QStringLiteral("--copy goes with --build");
        return out;
    }
    if (!batchOption.isEmpty()) {
        if (out.project.isEmpty()) {
            out.action = CommandLine::Action::Error;
            out.error = batchOption + QStringLiteral(" needs a project file");
            return out;
        }
        out.action = batchOption == QLatin1String("--generate") ? CommandLine::Action::Generate
                                                                : CommandLine::Action::Build;
    }
    return out;
}

bool isBatchMode(const CommandLine& cl)
{
    return cl.action == CommandLine::Action::Generate || cl.action == CommandLine::Action::Build;
}

QString commandLineUsage()
{
    return QStringLiteral(
        "Usage: brenvik [PROJECT.brv]\n"
        "       brenvik --generate PROJECT.brv\n"
        "       brenvik --build PROJECT.brv [--copy]\n"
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
        "  -h, --help            show this text and end\n"
        "  --                    end of options (for a project name beginning with \"-\")\n"
        "\n"
        "Batch modes need no display and show no window.\n"
        "The program keeps its settings in brenvik.ini beside the executable;\n"
        "its folder and every project path must use names of at most 8 characters.\n");
}

}  // namespace brv
