// brenvik: the airport scenery designer.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <iostream>

#include "build/batch_command.h"
#include "gen/batch.h"

#include "platform/launcher.h"
#include "platform/program_folder.h"
#include "platform/prompter.h"
#include "shell/command_line.h"
#include "shell/export_map.h"
#include "shell/gallery.h"
#include "shell/main_window.h"

int main(int argc, char** argv)
{
    // --help needs no window system: answer it before one is opened.
    QStringList raw;
    for (int i = 1; i < argc; ++i) {
        raw << QString::fromLocal8Bit(argv[i]);
    }
    const brv::CommandLine early = brv::parseCommandLine(raw);
    if (early.action == brv::CommandLine::Action::Help) {
        std::fputs((early.version ? brv::commandLineVersion() : brv::commandLineUsage()).toLocal8Bit().constData(),
                   stdout);
        return 0;
    }
    if (early.action == brv::CommandLine::Action::Error) {
        std::fprintf(stderr, "brenvik: %s\n\n%s", early.error.toLocal8Bit().constData(),
                     brv::commandLineUsage().toLocal8Bit().constData());
        return 2;
    }
    // The map picture is drawn by a plain image painter: no display and no
    // window system plugin are needed.
    if (early.action == brv::CommandLine::Action::ExportMap) {
        QCoreApplication core(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        brv::ExportMapRequest request;
        request.project = early.project;
        request.output = early.output;
        request.size = early.size;
        request.language = early.language;
        return brv::runExportMap(request, brv::programFolder(), out, err);
    }
    // Batch modes run without a window system.
    if (brv::isBatchMode(early)) {
        QCoreApplication core(argc, argv);
        const QString project = QFileInfo(early.project).absoluteFilePath();
        if (early.action == brv::CommandLine::Action::ImportOsm) {
            return brv::runBatchImportOsm(early.osmFile, early.airport, QDir::toNativeSeparators(project),
                                          brv::programFolder(), early.language, std::cout, std::cerr);
        }
        if (early.action == brv::CommandLine::Action::Generate) {
            return brv::runBatchGenerate(QDir::toNativeSeparators(project).toStdString(),
                                         brv::programFolder().toStdString(), std::cout, std::cerr);
        }
        QTextStream out(stdout);
        QTextStream err(stderr);
        return brv::runBatchBuild(project, early.copy, out, err);
    }

    // The window gallery draws every window off screen.
    if (early.action == brv::CommandLine::Action::Screenshots && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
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

    if (cl.action == brv::CommandLine::Action::Screenshots) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return brv::runGallery(cl.output, cl.language, cl.project, brv::programFolder(), out, err);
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
