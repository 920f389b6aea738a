#pragma once
// The window gallery: every window and dialog of the designer, opened in
// turn on a project's objects and rendered into DIR/NAME.png, without a
// display. It serves the help pages (which show these pictures) and lets
// anyone look over both languages at a glance.
//
//   brenvik --screenshots DIR [--language en|fr] [PROJECT.brv]

#include <QString>
#include <QTextStream>
#include <functional>
#include <optional>
#include <vector>

#include "text/language.h"

class QWidget;

namespace brv {

class Form1;

struct GalleryEntry {
    QString name;  // the window's own name: the picture is NAME.png
    // Opens the window over the designer, loaded from its project, and
    // returns it without running it (a modal dialog is shown, not exec'd).
    std::function<QWidget*(Form1& window)> open;
    // Puts back what open changed in the designer (a selection, a mode);
    // may be empty.
    std::function<void(Form1& window)> close;
    // The gallery deletes the window afterwards (false for the main window).
    bool owned = true;
};

// Every entry of every family, in gallery order.
std::vector<GalleryEntry> galleryEntries();

// The families (one function per window family, in its own files).
std::vector<GalleryEntry> shellGallery();

// Opens the designer on the program folder without writing its settings,
// loads the project (the sample airport of the program folder when empty)
// in the language asked for, and writes one picture per entry into
// `folder`. Returns 0, or 1 with the reason on `err`.
int runGallery(const QString& folder, std::optional<Language> language, const QString& project,
               const QString& programFolder, QTextStream& out, QTextStream& err);

// Renders a shown widget into a picture file; false when it cannot be written.
bool saveWidgetPicture(QWidget* widget, const QString& path);

}  // namespace brv
