// brenvik: the airport scenery designer.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "platform/launcher.h"
#include "platform/program_folder.h"
#include "platform/prompter.h"
#include "shell/command_line.h"
#include "shell/main_window.h"

int main(int argc, char** argv)
{
    // --help needs no window system: answer it before one is opened.
    QStringList raw;
    for (int i = 1; i < argc; ++i) {
        raw << QString::fromLocal8Bit(argv[i]);
    }
    if (brv::parseCommandLine(raw).action == brv::CommandLine::Action::Help) {
        std::fputs(brv::commandLineUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvik"));
    QApplication::setApplicationVersion(QStringLiteral("2.10"));

    // The toolkit has taken its own options (-platform, -style...) out.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const brv::CommandLine cl = brv::parseCommandLine(arguments);
    if (cl.action == brv::CommandLine::Action::Error) {
        std::fprintf(stderr, "brenvik: %s\n\n%s", cl.error.toLocal8Bit().constData(),
                     brv::commandLineUsage().toLocal8Bit().constData());
        return 2;
    }

    brv::StartupOptions options;
    // The start-up moves into the program folder: a project named relative
    // to the folder the user started from is made absolute first.
    if (!cl.project.isEmpty()) {
        options.commandLineProject = QDir::toNativeSeparators(QFileInfo(cl.project).absoluteFilePath());
    }

    brv::QtPrompter prompter;
    brv::ProcessLauncher launcher;
    brv::Form1 window(prompter, launcher, brv::programFolder());
    prompter.setParent(&window);
    if (!window.startUp(options)) {
        return 1;
    }
    window.show();
    // The splash stays in front of the main window until its time is over.
    if (window.splash() != nullptr) {
        window.splash()->raise();
    }
    return app.exec();
}
