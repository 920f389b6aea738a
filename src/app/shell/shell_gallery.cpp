// The gallery's pictures of the shell and build windows: the main window on
// the project, the splash window, the progress window in each mode and the
// compile-result window.

#include <QImageReader>

#include "build/compile_result.h"
#include "build/progress_window.h"
#include "platform/program_folder.h"
#include "shell/gallery.h"
#include "shell/main_window.h"
#include "shell/splash.h"

namespace brv {

std::vector<GalleryEntry> shellGallery()
{
    std::vector<GalleryEntry> g;
    // The main window itself is the picture: its factory returns the existing window instead of a
    // new one, and it is the one entry here with false as its last member.
    g.push_back({QStringLiteral("Form1"), [](Form1& w) -> QWidget* { return &w; }, {}, false});
    g.push_back({QStringLiteral("frmSplash"),
                 [](Form1& w) -> QWidget* {
                     QImageReader reader(programFile(w.programFolder(), QStringLiteral("resource/start1.bmp")));
                     return new SplashWindow(reader.read(), w.language());
                 },
                 {}, true});
    // One entry per progress mode. The mode is copied into each lambda because this array lives
    // only during the call, while the factories run later.
    const struct {
        const char* name;
        ProgressWindow::Mode mode;
    } progress[] = {{"frmProgLoad", ProgressWindow::Mode::Load},
                    {"frmProgGen", ProgressWindow::Mode::Gen},
                    {"frmProgComp", ProgressWindow::Mode::Comp},
                    {"frmProgUnpack", ProgressWindow::Mode::Unpack}};
    for (const auto& p : progress) {
        const ProgressWindow::Mode mode = p.mode;
        g.push_back({QString::fromLatin1(p.name),
                     [mode](Form1& w) -> QWidget* {
                         auto* win = new ProgressWindow(&w);
                         // Load shows the project title, Gen a sample .mrv name, and Comp and
                         // Unpack a sample .bgl name.
                         const QString name = mode == ProgressWindow::Mode::Load  ? w.projectTitle()
                                              : mode == ProgressWindow::Mode::Gen ? QStringLiteral("demo.mrv")
                                                                                  : QStringLiteral("demo.bgl");
                         win->start(mode, name, w.language());
                         // A fixed fraction of 0.4 shows the bar partly filled.
                         win->setFraction(0.4);
                         return win;
                     },
                     {}, true});
    }
    g.push_back({QStringLiteral("frmCompResult"),
                 [](Form1& w) -> QWidget* {
                     // The status as the assembler writes it in the designer's language.
                     const QString status = w.language() == Language::French
                                                ? QStringLiteral("ECHEC - 5 erreur(s) et 1 avertissement(s)")
                                                : QStringLiteral("FAILED - 5 error(s) and 1 warning(s)");
                     // The error log is taken from the work folder and the source from the project
                     // folder, named demo.mrv like the Gen entry; the editor is the text editor of
                     // the settings.
                     return new CompileResultWindow(QStringLiteral("demo.bgl"), status,
                                                    w.workFolder() + QStringLiteral("/mrverror.log"),
                                                    w.projectFolder() + QStringLiteral("/demo.mrv"),
                                                    QString::fromStdString(w.settings().textEditor), w.launcher(),
                                                    w.language(), &w);
                 },
                 {}, true});
    // The compile-result gallery appends its own entries after these.
    addCompileResultGallery(g);
    return g;
}

}  // namespace brv
