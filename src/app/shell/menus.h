#pragma once
// The main window's menus: every entry with its English and French text,
// shortcut and initial state, built as indexed arrays of actions named like
// the menus they belong to ("MNU_FichierChoix_8", a separator included).

#include <QString>
#include <vector>
#include "text/language.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace brv {

struct MenuEntry {
    const char* en;        // nullptr: separator
    const char* fr;
    const char* shortcut;  // "" for none
    bool enabled;
    bool visible;
};

// File entries with a meaning of their own.
namespace fichier {
constexpr int New = 0, Open = 1, Save = 2, SaveAs = 3, Close = 4, BackgroundMap = 6, Generate = 8,
              CopyBgl = 9, ExecuteFs = 10, Exit = 12, RecentSeparator = 13, Recent1 = 14;
}
constexpr int kSectionsEntries = 17;  // MNU_SectionsChoix 0..16
// Edit entries.
namespace edition {
constexpr int Cut = 0, Copy = 1, Paste = 2, Undo = 4, Redo = 5;
}

struct MainMenus {
    QMenu* fichier = nullptr;   // MNU_Fichier
    QMenu* edition = nullptr;   // MNU_Edition
    QMenu* sections = nullptr;  // MNU_Sections
    QMenu* options = nullptr;   // MNU_Options
    QMenu* langage = nullptr;   // the Language submenu of Options
    QMenu* outil = nullptr;     // MNU_Outil
    QMenu* aide = nullptr;      // MNU_Aide
    QMenu* creation = nullptr;  // MNU_Creation: pops up over the map only
    std::vector<QAction*> fichierChoix;
    std::vector<QAction*> editionChoix;
    std::vector<QAction*> sectionsChoix;
    std::vector<QAction*> optionsChoix;
    std::vector<QAction*> langageChoix;
    std::vector<QAction*> outilChoix;
    std::vector<QAction*> aideChoix;
    std::vector<QAction*> creationChoix;
    QAction* morvaAbout = nullptr;
    // File > Import OpenStreetMap..., after the background map entry; kept
    // out of fichierChoix so that the entries keep their numbers.
    QAction* importOsm = nullptr;
};

// Builds every menu into the bar (the creation menu is owned by `owner` and
// not added to the bar), with the texts of language 0 and the initial states.
MainMenus buildMainMenus(QMenuBar* bar, QWidget* owner);
// Gives the keyboard back to the map (the owner's child "Pic") after a menu
// closed, unless another menu is open or another widget took the focus.
void returnFocusToMap(QMenuBar* bar, QWidget* owner);

// Sets every menu title and entry text to the language's column. Untouched:
// separators, the recent-file entries, "About M&ORVA". Entry 6 of File shows
// the hide text while a background map is shown.
void applyMenuLanguage(MainMenus& menus, Language language, bool backgroundShown);

// "Import OpenStreet&Map..." / "Importer OpenStreet&Map...".
QString importOsmText(Language language);

// "&Import background map" / "&Hide background map" and their French forms.
QString backgroundMapText(Language language, bool backgroundShown);

}  // namespace brv
