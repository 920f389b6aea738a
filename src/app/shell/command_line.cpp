#include "shell/command_line.h"

namespace brv {

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine out;
    QStringList words;
    bool optionsEnded = false;
    for (const QString& arg : arguments) {
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (arg == QLatin1String("--help") || arg == QLatin1String("-h") ||
                              arg == QLatin1String("-?") || arg == QLatin1String("/?"))) {
            out.action = CommandLine::Action::Help;
            return out;
        }
        if (!optionsEnded && arg.startsWith(QLatin1String("--"))) {
            out.action = CommandLine::Action::Error;
            out.error = QStringLiteral("unknown option ") + arg;
            return out;
        }
        words << arg;
    }
    out.project = words.join(QLatin1Char(' '));
    return out;
}

QString commandLineUsage()
{
    return QStringLiteral(
        "Usage: brenvik [PROJECT.brv]\n"
        "\n"
        "Brenvik v2.10, the airport scenery designer.\n"
        "\n"
        "  PROJECT.brv   project file opened at start-up\n"
        "  -h, --help    show this text and end\n"
        "  --            end of options (for a project name beginning with \"-\")\n"
        "\n"
        "The program keeps its settings in brenvik.ini beside the executable;\n"
        "its folder and every project path must use names of at most 8 characters.\n");
}

}  // namespace brv
