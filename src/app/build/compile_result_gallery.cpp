// The gallery's pictures of the compile-result window with a list of
// errors on the project's own source, and of the map once an entry was
// chosen: its object selected at the centre of the view.

#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "build/compile_result.h"
#include "build/text_view.h"
#include "gen/generate.h"
#include "map/map_canvas.h"
#include "map/map_editor.h"
#include "shell/gallery.h"
#include "shell/main_window.h"

namespace brv {

namespace {

// The project's source as the designer generates it, and the objects of
// its lines.
struct GallerySource {
    std::string name;  // "demo.mrv"
    std::vector<std::string> lines;
    SourceObjectMap objects;
};

GallerySource gallerySource(Form1& w)
{
    GenerateOptions opt;
    opt.projectPath = w.projectPath().toStdString();
    opt.appDir = w.programFolder().toStdString();
    opt.language = w.language();
    opt.date = currentSourceDateTexts(w.language());
    opt.catalogue = &w.catalogue();
    SourceWriter out;
    GallerySource g;
    const GenerateResult r = GenerateSourceText(w.scenery(), opt, out);
    if (!r.ok()) {
        return g;
    }
    g.name = r.context.src;
    g.lines = out.linesUtf8();
    g.objects = SourceObjectMap(out.bytes(), &w.scenery());
    return g;
}

// The line number (from 1) of the n-th line holding `text`; 0 when none.
int lineWith(const GallerySource& g, const char* text, int n = 1)
{
    for (std::size_t i = 0; i < g.lines.size(); ++i) {
        if (g.lines[i].find(text) != std::string::npos && --n == 0) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// A log as the assembler writes it for a few faults of the project's
// objects and one of an included file, with the objects of its lines.
std::string galleryLog(const GallerySource& g, Language language)
{
    const bool fr = language == Language::French;
    // The assembler writes its log in the designer's language (Windows-1252).
    const struct {
        const char* anchor;
        int nth;
        const char* en;
        const char* fr;
    } faults[] = {
        {"    Building(", 2, "error: Building: floor count 300 does not fit its field (0 to 255)",
         "erreur : Building : nombre d'\xE9tages 300 ne tient pas dans son champ (0 \xE0 255)"},
        {"Ils(", 1, "error: Ils: glide angle 31 is out of range (above 0 to below 30)",
         "erreur : Ils : l'angle de descente 31 est hors limites (au-dessus de 0 et sous 30)"},
        {"    Smoothing( 1", 1, "error: unknown command \"Smothing\"", "erreur : commande inconnue \"Smothing\""},
        {"Vor(", 2, "error: Vor: frequency 1142 is not a 50 kHz channel",
         "erreur : Vor : la fr\xE9quence 1142 n'est pas un canal de 50 kHz"},
        {"/T.API", 1, "warning: Macro: file \"T.API\" not found", "avertissement : Macro : fichier \"T.API\" introuvable"},
    };
    std::string log;
    for (const auto& f : faults) {
        if (const int line = lineWith(g, f.anchor, f.nth)) {
            log += g.name + "(" + std::to_string(line) + "): " + (fr ? f.fr : f.en) + "\r\n";
        }
    }
    log += fr ? "extra.mrv(3): erreur : commande inconnue \"Bogus\"\r\n" : "extra.mrv(3): error: unknown command \"Bogus\"\r\n";
    log += fr ? "Compilation Morva - \xE9tat: ECHEC - 5 erreur(s) et 1 avertissement(s)\r\n"
              : "Morva compilation status: FAILED - 5 error(s) and 1 warning(s)\r\n";
    return log;
}

std::vector<ErrorEntry> galleryErrors(const GallerySource& g, Language language)
{
    const std::string log = galleryLog(g, language);
    std::vector<ErrorEntry> entries;
    for (const LogEntry& l : parseAssemblerLog(log)) {
        if (l.status) {
            continue;
        }
        ErrorEntry e;
        e.log = l;
        e.inSource = l.file == g.name;
        if (e.inSource) {
            e.object = g.objects.objectAt(l.line);
        }
        entries.push_back(e);
    }
    return entries;
}

void fill(CompileResultWindow& win, Form1& w)
{
    win.setEntries(galleryErrors(gallerySource(w), w.language()));
    win.setShowObject([&w](const SourceObject& o) { return showSourceObjectOnMap(w, o); });
}

// The folder of the log that the text view shows.
std::unique_ptr<QTemporaryDir> galleryFolder;

// The view of the map before the chosen object was centred.
float chosenScale = 1.0f;
QPoint chosenOrigin;

}  // namespace

void addCompileResultGallery(std::vector<GalleryEntry>& entries)
{
    for (GalleryEntry& e : entries) {
        if (e.name != QLatin1String("frmCompResult")) {
            continue;
        }
        e.open = [open = e.open](Form1& w) -> QWidget* {
            QWidget* win = open(w);
            if (auto* result = qobject_cast<CompileResultWindow*>(win)) {
                fill(*result, w);
            }
            return win;
        };
    }
    // The designer's own view of the log, as it shows it when the host has
    // no viewer for Windows text files.
    entries.push_back({QStringLiteral("frmTextView"),
                       [](Form1& w) -> QWidget* {
                           galleryFolder = std::make_unique<QTemporaryDir>();
                           const QString path = galleryFolder->filePath(QStringLiteral("mrverror.log"));
                           QFile file(path);
                           if (file.open(QIODevice::WriteOnly)) {
                               file.write(QByteArray::fromStdString(galleryLog(gallerySource(w), w.language())));
                           }
                           file.close();
                           auto* v = new TextFileView(path, w.language(), &w);
                           v->show();
                           return v;
                       },
                       [](Form1&) { galleryFolder.reset(); },
                       true});
    entries.push_back({QStringLiteral("Form1_compResult"),
                       [](Form1& w) -> QWidget* {
                           MapCanvas& c = *w.canvas();
                           chosenScale = c.view().viewScale();
                           chosenOrigin = QPoint(c.view().originX(), c.view().originY());
                           // Closer in, so that the centred object stands out.
                           for (int step = 0; step < 6; ++step) {
                               c.view().zoomIn();
                           }
                           CompileResultWindow win(QStringLiteral("demo.bgl"), QStringLiteral("FAILED"), QString(),
                                                   QString(), QString(), w.launcher(), w.language(), &w);
                           fill(win, w);
                           // The first entry that names an object of the map.
                           for (int row = 0; row < static_cast<int>(win.entries().size()); ++row) {
                               if (win.chooseEntry(row)) {
                                   break;
                               }
                           }
                           w.redrawMap();
                           return &w;
                       },
                       [](Form1& w) {
                           MapCanvas& c = *w.canvas();
                           w.mapEditor().DeselectAll();
                           c.view().setViewScale(chosenScale);
                           c.view().setOrigin(chosenOrigin.x(), chosenOrigin.y());
                           c.redraw();
                       },
                       false});
}

}  // namespace brv
