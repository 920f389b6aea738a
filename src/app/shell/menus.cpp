/*
 * Builds the main window's menus from constant tables: each MenuEntry row becomes one action, or a
 * separator when its English text is null, and lands at the same index in the matching MainMenus
 * vector. So a table index, a vector index and the object-name suffix always agree. buildMainMenus
 * creates every menu with English texts and the table's initial enabled and visible states.
 * applyMenuLanguage later swaps the texts for the chosen language, so it must only run on menus
 * that buildMainMenus has filled. Every menu's aboutToHide is wired so the map gets the keyboard
 * back after a menu closes.
 */
#include "shell/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <array>

#include "kit/texts.h"

namespace brv {

namespace {

// Shared separator row: its null English text makes fill add a separator, and it stays enabled and
// visible, unlike the invisible separator before the recent files.
constexpr MenuEntry kSep{nullptr, nullptr, "", true, true};

// MNU_FichierChoix
const std::array<MenuEntry, 18> kFichier{{
    {"&New", "&Nouveau", "Ctrl+N", true, true},
    {"&Open", "&Ouvrir", "Ctrl+O", true, true},
    {"&Save", "&Enregistrer", "Ctrl+S", false, true},
    {"Save &as", "Enregistrer &sous", "Ctrl+R", false, true},
    {"&Close", "&Fermer", "", false, true},
    kSep,
    {"&Import background map", "&Importer fond de carte", "Ctrl+M", false, true},
    kSep,
    {"&Generate BGL", "&G\xc3\xa9n\xc3\xa9rer BGL", "Ctrl+G", false, true},
    {"Copy &BGL to FS", "&Copier BGL vers FS", "Ctrl+B", false, true},
    {"Execute &FS", "E&x\xc3\xa9" "cuter FS", "Ctrl+F", false, true},
    kSep,
    {"&Exit", "&Quitter", "", true, true},
    {nullptr, nullptr, "", true, false},  // separator before the recent files
    {"&1 ", "&1 ", "Ctrl+F1", true, false},
    {"&2 ", "&2 ", "Ctrl+F2", true, false},
    {"&3 ", "&3 ", "Ctrl+F3", true, false},
    {"&4 ", "&4 ", "Ctrl+F4", true, false},
}};

// MNU_EditionChoix
// (Undo and Redo follow the project's history. Ctrl+Y belongs to the tile
// calculator of the Tools menu, so Redo takes Ctrl+Shift+Z.)
const std::array<MenuEntry, 6> kEdition{{
    {"&Cut", "&Couper", "Ctrl+X", false, true},
    {"C&opy", "Cop&ier", "Ctrl+C", false, true},
    {"&Paste", "C&oller", "Ctrl+V", false, true},
    {nullptr, nullptr, "", true, true},
    {"&Undo", "&Annuler", "Ctrl+Z", false, true},
    {"&Redo", "&R\xc3\xa9tablir", "Ctrl+Shift+Z", false, true},
}};

// MNU_SectionsChoix
const std::array<MenuEntry, kSectionsEntries> kSections{{
    {"&General", "&G\xc3\xa9n\xc3\xa9ral", "", false, true},
    {"Morva &includes", "&Inclusions Morva", "", false, true},
    {"&BGL exclusion", "&Exclusion BGL", "", false, true},
    {nullptr, nullptr, "", false, true},
    {"S&elected object", "&Objet s\xc3\xa9lectionn\xc3\xa9", "", false, true},
    {nullptr, nullptr, "", false, true},
    {"&Polygons", "&Polygones", "Shift+F1", false, true},
    {"&Roads/lines", "&Routes/lignes", "Shift+F2", false, true},
    {"B&uildings", "B&\xc3\xa2timents", "Shift+F3", false, true},
    {"3D &objects", "&Objets 3D", "Shift+F4", false, true},
    {"R&unways", "&Pistes", "Shift+F5", false, true},
    {"&Fuel area", "&Aire carburant", "Shift+F6", false, true},
    {"&Dynamic objects", "Objets &dynamique", "Shift+F7", false, true},
    {"I&nitial locations", "Positions &initiales", "Shift+F8", false, true},
    {"&ATIS", "&ATIS", "Shift+F9", false, true},
    {"&VORs", "&VORs", "Shift+F11", false, true},
    {"&NDBs", "&NDBs", "Shift+F12", false, true},
}};

// MNU_OptionsChoix (entry 0 opens the Language submenu)
const std::array<MenuEntry, 3> kOptions{{
    {"&Language", "&Langage", "", true, true},
    {"&Preferences", "&Pr\xc3\xa9" "f\xc3\xa9rences", "", true, true},
    {"Scenery &distribution", "&Distribution de la sc\xc3\xa8ne", "", false, true},
}};

// MNU_OptionsLangageChoix
const std::array<MenuEntry, 2> kLangage{{
    {"&English", "&English", "", true, true},
    {"&Francais", "&Fran\xc3\xa7" "ais", "", true, true},
}};

// MNU_OutilChoix
const std::array<MenuEntry, 5> kOutil{{
    {"&Texture file viewer", "&Visualisation des fichiers texture", "Ctrl+T", true, true},
    {"&Synthetic tile calculation", "&Calcul position tuile synth\xc3\xa9tique", "Ctrl+Y", true, true},
    {"&BGL file link", "&Fusion de fichiers BGLs", "Ctrl+L", true, true},
    {"T&ext editor", "&Editeur de texte", "", true, true},
    {"&Calculator", "&Calculatrice", "", true, true},
}};

// MNU_AideChoix
const std::array<MenuEntry, 9> kAide{{
    {"&Contents", "&Index", "", true, true},
    {"&Tutorial", "&Didacticiel", "", true, true},
    {"T&roubleshooting", "D\xc3\xa9&pannage", "", true, true},
    {"&Hot keys", "&Touches clavier", "", true, true},
    kSep,
    {"&Search for help on ...", "&Rechercher l'aide sur ...", "", true, true},
    {"&How to use help", "&Comment utiliser l'aide", "", true, true},
    kSep,
    {"&About", "A &propos", "", true, true},
}};

// MNU_CreationChoix
const std::array<MenuEntry, 13> kCreation{{
    {"&Selected object", "Objet &S\xc3\xa9lectionn\xc3\xa9", "", true, true},
    kSep,
    {"&Polygon", "&Polygone", "", true, true},
    {"&Road/line", "&Route/ligne", "", true, true},
    {"&Building", "&B\xc3\xa2timent", "", true, true},
    {"3D &object", "&Objet 3D", "", true, true},
    {"&Runway", "P&iste", "", true, true},
    {"&Fuel area", "&Aire carburant", "", true, true},
    {"&Dynamic object", "Ob&jet dynamique", "", true, true},
    {"&Initial location", "Po&sition de d\xc3\xa9part", "", true, true},
    {"&ATIS", "&ATIS", "", true, true},
    {"&VOR", "&VOR", "", true, true},
    {"&NDB", "&NDB", "", true, true},
}};

// A bar menu's object name plus its English and French titles.
struct Title {
    const char* name;
    const char* en;
    const char* fr;
};
const Title kTitleFichier{"MNU_Fichier", "&File", "&Fichier"};
const Title kTitleEdition{"MNU_Edition", "&Edit", "&Edition"};
const Title kTitleSections{"MNU_Sections", "&Sections", "&Sections"};
const Title kTitleOptions{"MNU_Options", "&Options", "&Options"};
const Title kTitleOutil{"MNU_Outil", "&Tools", "O&utils"};
const Title kTitleAide{"MNU_Aide", "&?", "&?"};

// Appends one action per table row, in order, and returns them by row index, separators included.
// The caller's vector can therefore be indexed with the same constants as the table, such as
// fichier::Generate = 8.
template <std::size_t N>
std::vector<QAction*> fill(QMenu* menu, const char* arrayName, const std::array<MenuEntry, N>& table)
{
    std::vector<QAction*> actions;
    for (std::size_t i = 0; i < N; ++i) {
        const MenuEntry& e = table[i];
        QAction* a = nullptr;
        if (e.en == nullptr) {
            a = menu->addSeparator();
        } else {
            a = menu->addAction(QString::fromUtf8(e.en));
            // Tests the first character: an empty shortcut string means none, so no row may hold a
            // null shortcut pointer.
            if (*e.shortcut) {
                a->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            }
        }
        // Row 8 of kFichier becomes "MNU_FichierChoix_8"; separators get names too, so the
        // numbering has no gaps.
        a->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(arrayName)).arg(i));
        a->setEnabled(e.enabled);
        a->setVisible(e.visible);
        actions.push_back(a);
    }
    return actions;
}

// Adds the menu with its English title only; applyMenuLanguage sets the French one later.
QMenu* addTitled(QMenuBar* bar, const Title& t)
{
    QMenu* m = bar->addMenu(QString::fromUtf8(t.en));
    m->setObjectName(QString::fromLatin1(t.name));
    return m;
}

// Rewrites the text of every non-separator action. The bound on actions.size() keeps a shorter
// vector from being overrun.
template <std::size_t N>
void retext(std::vector<QAction*>& actions, const std::array<MenuEntry, N>& table, Language language)
{
    for (std::size_t i = 0; i < N && i < actions.size(); ++i) {
        if (table[i].en != nullptr) {
            actions[i]->setText(pick(language, table[i].en, table[i].fr));
        }
    }
}

}  // namespace

// While a background map is shown, File entry 6 offers to hide it; otherwise it shows the table's
// import text.
QString backgroundMapText(Language language, bool backgroundShown)
{
    if (backgroundShown) {
        return pick(language, "&Hide background map", "&Cacher le fond de carte");
    }
    return pick(language, kFichier[fichier::BackgroundMap].en, kFichier[fichier::BackgroundMap].fr);
}

QString importOsmText(Language language)
{
    return pick(language, "Import OpenStreet&Map\xe2\x80\xa6", "Importer OpenStreet&Map\xe2\x80\xa6");
}

// The menus enter the bar in the order they are added here: File, Edit, Sections, Options, Tools,
// then the help menu.
MainMenus buildMainMenus(QMenuBar* bar, QWidget* owner)
{
    MainMenus m;
    m.fichier = addTitled(bar, kTitleFichier);
    m.fichierChoix = fill(m.fichier, "MNU_FichierChoix", kFichier);
    m.importOsm = new QAction(importOsmText(Language::English), m.fichier);
    m.importOsm->setObjectName(QStringLiteral("MNU_ImportOsm"));
    m.importOsm->setEnabled(false);
    // Inserted before entry 7, the separator after the background-map entry, so it shows directly
    // below entry 6. Because it is not stored in fichierChoix, no index shifts.
    m.fichier->insertAction(m.fichierChoix[fichier::BackgroundMap + 1], m.importOsm);

    m.edition = addTitled(bar, kTitleEdition);
    m.editionChoix = fill(m.edition, "MNU_EditionChoix", kEdition);

    m.sections = addTitled(bar, kTitleSections);
    m.sectionsChoix = fill(m.sections, "MNU_SectionsChoix", kSections);

    m.options = addTitled(bar, kTitleOptions);
    // Options is built by hand because its entry 0 opens a submenu, which fill cannot make. The
    // submenu's action still takes index 0 of optionsChoix, so the indices match kOptions.
    m.langage = new QMenu(QString::fromUtf8(kOptions[0].en), m.options);
    m.langage->setObjectName(QStringLiteral("MNU_OptionsLangage"));
    m.langageChoix = fill(m.langage, "MNU_OptionsLangageChoix", kLangage);
    // The language entries are only made checkable here; none is checked.
    for (QAction* a : m.langageChoix) {
        a->setCheckable(true);
    }
    QAction* language = m.options->addMenu(m.langage);
    language->setObjectName(QStringLiteral("MNU_OptionsChoix_0"));
    m.optionsChoix.push_back(language);
    // Only the enabled flag is copied for these rows. They keep the default visibility and get no
    // shortcut, which fits the table, where every one is visible with an empty shortcut.
    for (std::size_t i = 1; i < kOptions.size(); ++i) {
        QAction* a = m.options->addAction(QString::fromUtf8(kOptions[i].en));
        a->setObjectName(QStringLiteral("MNU_OptionsChoix_%1").arg(i));
        a->setEnabled(kOptions[i].enabled);
        m.optionsChoix.push_back(a);
    }

    m.outil = addTitled(bar, kTitleOutil);
    m.outilChoix = fill(m.outil, "MNU_OutilChoix", kOutil);

    m.aide = addTitled(bar, kTitleAide);
    m.aideChoix = fill(m.aide, "MNU_AideChoix", kAide);
    // Always has this fixed text; applyMenuLanguage leaves it alone.
    m.morvaAbout = m.aide->addAction(QStringLiteral("About M&ORVA"));
    m.morvaAbout->setObjectName(QStringLiteral("MorvaAbout"));

    // The creation menu pops up over the map and is never in the bar.
    m.creation = new QMenu(owner);
    m.creation->setObjectName(QStringLiteral("MNU_Creation"));
    m.creationChoix = fill(m.creation, "MNU_CreationChoix", kCreation);

    // A menu closed with Escape leaves the bar holding the keyboard (or the
    // focus nowhere): the map's keys ("+", Enter, the arrows) would then do
    // nothing until the map is clicked. The map takes the focus back once
    // no menu is open any more and nothing else has taken it.
    for (QMenu* menu : {m.fichier, m.edition, m.sections, m.options, m.langage, m.outil, m.aide, m.creation}) {
        // The zero-delay timer puts off the check until the closing menu has gone. By then, if the
        // user moved on to another menu of the bar or a submenu, it is already the active popup
        // and returnFocusToMap leaves the focus alone.
        QObject::connect(menu, &QMenu::aboutToHide, owner, [bar, owner] {
            QTimer::singleShot(0, owner, [bar, owner] { returnFocusToMap(bar, owner); });
        });
    }
    return m;
}

// Moves the focus only when no popup is open, the map is visible and enabled, and the focus is
// nowhere, on the bar or on the window itself. If any other widget took the focus, it keeps it.
void returnFocusToMap(QMenuBar* bar, QWidget* owner)
{
    if (QApplication::activePopupWidget() != nullptr) {
        return;  // the next menu of the bar, or a submenu, is open
    }
    // The map is found by the object name "Pic"; without a child of that name this does nothing.
    QWidget* map = owner->findChild<QWidget*>(QStringLiteral("Pic"));
    if (map == nullptr || !map->isVisible() || !map->isEnabled()) {
        return;
    }
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || focus == bar || focus == owner) {
        map->setFocus(Qt::PopupFocusReason);
    }
}

// The Options and help-menu titles are the same in both languages, so they are not set here.
void applyMenuLanguage(MainMenus& m, Language language, bool backgroundShown)
{
    m.fichier->setTitle(pick(language, kTitleFichier.en, kTitleFichier.fr));
    m.edition->setTitle(pick(language, kTitleEdition.en, kTitleEdition.fr));
    m.sections->setTitle(pick(language, kTitleSections.en, kTitleSections.fr));
    m.outil->setTitle(pick(language, kTitleOutil.en, kTitleOutil.fr));

    // The recent-file entries keep their texts (MajMenuFichier writes them).
    for (int i = 0; i < fichier::RecentSeparator; ++i) {
        const MenuEntry& e = kFichier[static_cast<std::size_t>(i)];
        if (e.en != nullptr) {
            m.fichierChoix[static_cast<std::size_t>(i)]->setText(pick(language, e.en, e.fr));
        }
    }
    // Runs after the loop because the loop has just given entry 6 the plain import text; this
    // replaces it with the text that fits the background-map state.
    m.fichierChoix[fichier::BackgroundMap]->setText(backgroundMapText(language, backgroundShown));
    if (m.importOsm != nullptr) {
        m.importOsm->setText(importOsmText(language));
    }
    retext(m.editionChoix, kEdition, language);
    retext(m.sectionsChoix, kSections, language);
    // This also sets the text of the Language submenu's action at index 0; the next line then sets
    // the title of the submenu itself.
    retext(m.optionsChoix, kOptions, language);
    m.langage->setTitle(pick(language, kOptions[0].en, kOptions[0].fr));
    retext(m.langageChoix, kLangage, language);
    retext(m.outilChoix, kOutil, language);
    retext(m.aideChoix, kAide, language);
    retext(m.creationChoix, kCreation, language);
}

}  // namespace brv
