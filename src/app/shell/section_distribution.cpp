/*
 * Builds the list of files a scenery author hands out with the scenery, one text line per file,
 * and shows it read-only in the frmSecDi dialog. distributionList reads the scene record, the
 * routes, the polygons and the 3D objects of the Scenery. It lists each texture name only once,
 * and it takes the textures of catalogue objects from the Catalogue when one is given.
 * frmSecDi::load joins those lines with newlines into the text box, and lines splits the box's
 * text back into the same lines.
 */
#include "shell/section_distribution.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "catalogue/catalogue.h"
#include "gen/context.h"
#include "model/rows.h"
#include "project/paths.h"
#include "kit/texts.h"

namespace brv {

namespace {

// Adds a name unless the list holds it already (names of files compare
// without regard to case).
void addOnce(QStringList& list, const QString& name)
{
    // A linear scan that ignores case, so "Grass.bmp" and "GRASS.BMP" count as one file and the
    // spelling met first is the one listed.
    for (const QString& n : list) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            return;
        }
    }
    list << name;
}

// Trims and upper-cases the cell's text, so route types compare without regard to spaces or case.
QString upperText(const Cell& c)
{
    return QString::fromStdString(c.toText()).trimmed().toUpper();
}

}  // namespace

QStringList distributionList(const Scenery& scenery, const Catalogue* catalogue, const QString& projectTitle,
                             Language language)
{
    // t picks the English or the French text by the language passed in, so the list can be built
    // without a dialog.
    auto t = [language](const char* en, const char* fr) { return pick(language, en, fr); };
    QStringList out;
    out << t(" Files to be distributed :", " Fichiers \xc3\xa0 distribuer :");
    // Drops the last four characters of the title (the dot and the extension) and adds ".bgl":
    // "demo.brv" gives "demo.bgl".
    out << t("   Bgl                  : ", "   Bgl                 : ") + projectTitle.left(projectTitle.size() - 4) +
               QStringLiteral(".bgl");

    // The exclusion BGL, named as the build names it.
    if (!scenery.record(Record::Scene).cell(rows::scene::Exclusion, cols::exclusion::Length).toText().empty()) {
        const std::string base = StripExtension(projectTitle.toStdString());
        // A base of five or more characters, as utf8Length counts them, is cut to its first four.
        // For example, "airport.brv" gives "airp_exc.bgl", and "demo.brv" keeps "demo_exc.bgl".
        const std::string exc = (utf8Length(base) >= 5 ? utf8Prefix(base, 4) : base) + "_exc.bgl";
        out << t("   Bgl (exclude)        : ", "   Bgl (exclusion)     : ") + QString::fromStdString(exc);
    }

    // Textured roads and rivers.
    bool roads = false;
    bool rivers = false;
    for (int i = 1; i <= scenery.count(Kind::Route); ++i) {
        const Object& r = scenery.object(Kind::Route, i);
        // A route counts only when it has a width and no day colour. Routes with width 0, or with
        // a day colour, add no texture.
        if (r.value(rows::route::Largeur).toNumber() == 0 || !r.cell(rows::route::Couleur, cols::colours::Day).toText().empty()) {
            continue;
        }
        const QString type = upperText(r.value(rows::route::Type));
        // One qualifying route of a type is enough. ROUTE and ROUTENUIT both need the road
        // texture; FLEUVE needs the river texture.
        roads = roads || type == QLatin1String("ROUTE") || type == QLatin1String("ROUTENUIT");
        rivers = rivers || type == QLatin1String("FLEUVE");
    }
    if (roads) {
        out << t("   Texture (roads)      : brnvk001.oav", "   Texture (routes)    : brnvk001.oav");
    }
    if (rivers) {
        out << t("   Texture (rivers)     : brnvk002.oav", "   Texture (fleuves)   : brnvk002.oav");
    }

    // Polygon textures.
    QStringList polygonTextures;
    for (int i = 1; i <= scenery.count(Kind::Polygone); ++i) {
        const QString file =
            QString::fromStdString(scenery.object(Kind::Polygone, i).cell(rows::polygone::Texture, cols::texture::File).toText()).trimmed();
        // Blank texture cells are skipped, and a file shared by several polygons appears once, in
        // the order it was first met.
        if (!file.isEmpty()) {
            addOnce(polygonTextures, file);
        }
    }
    for (const QString& f : polygonTextures) {
        out << t("   Texture (polygones)  : ", "   Texture (polygones) : ") + f;
    }

    // The textures of the catalogue objects, and whether own macros are used.
    QStringList objectTextures;
    bool ownMacros = false;
    for (int i = 1; i <= scenery.count(Kind::Poly3d); ++i) {
        const std::string type = scenery.object(Kind::Poly3d, i).cell(rows::poly3d::Type, cols::objectType::Name).toText();
        if (type.empty()) {
            continue;
        }
        // A type that starts with '@' is an own macro: it adds no texture line but turns on the
        // closing note.
        if (type.front() == '@') {
            ownMacros = true;
            continue;
        }
        // Without a catalogue the row is -1, so every named type falls into the branch below.
        const int row = catalogue != nullptr ? catalogue->findKey(type) : -1;
        if (row < 0) {
            // A name the catalogue does not know is a macro file of the user.
            ownMacros = ownMacros || catalogue != nullptr;
            continue;
        }
        // Each texture number of the catalogue row is turned into a file name. Empty names are
        // skipped, and repeats across objects collapse through addOnce.
        for (int n : catalogue->row(row).textureNumbers()) {
            const std::string file = catalogue->texture(n);
            if (!file.empty()) {
                addOnce(objectTextures, QString::fromStdString(file));
            }
        }
    }
    for (const QString& f : objectTextures) {
        out << t("   Texture (3D objects) : ", "   Texture (objets 3D) : ") + f;
    }
    // The note is two lines of text, not file names, and it always comes last.
    if (ownMacros) {
        out << t("   Texture (3D objects) : other files used in", "   Texture (objets 3D) : autres fichiers utilis\xc3\xa9s");
        out << t("                          your own macros", "                         dans vos macros personnelles");
    }
    return out;
}

frmSecDi::frmSecDi(Language language, Prompter& prompter, HelpService* help, QWidget* parent)
    : DesignerDialog(language, prompter, help, kHelpTopic, parent)
{
    setObjectName(QStringLiteral("frmSecDi"));
    setWindowTitle(text("Scenery distribution", "Distribution de la sc\xc3\xa8ne"));

    ListDistribution = new QPlainTextEdit(this);
    ListDistribution->setObjectName(QStringLiteral("ListDistribution"));
    ListDistribution->setReadOnly(true);
    ListDistribution->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed font with no wrapping keeps the values after the padded captions in one column.
    ListDistribution->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListDistribution->setAccessibleName(text("Files to be distributed", "Fichiers \xc3\xa0 distribuer"));
    const QFontMetrics m(ListDistribution->font());
    // The minimum size is 62 'x' widths by 14 lines. For example, with 'x' 7 px wide and a 16 px
    // line spacing, the box is at least 434 by 224 px.
    ListDistribution->setMinimumSize(m.horizontalAdvance(QLatin1Char('x')) * 62, m.lineSpacing() * 14);

    // There is only an OK button: the dialog shows a list and has nothing to cancel.
    const ButtonRow buttons = makeButtonRow(ButtonRowOptions().okAsDefault().withoutCancel());
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListDistribution);
    layout->addLayout(buttons.layout);
}

void frmSecDi::load(const Scenery& scenery, const Catalogue* catalogue, const QString& projectTitle)
{
    // Uses the dialog's own language(), so the list speaks the same language as the window title.
    ListDistribution->setPlainText(distributionList(scenery, catalogue, projectTitle, language()).join(QLatin1Char('\n')));
}

QStringList frmSecDi::lines() const
{
    // Splitting on '\n' gives back the lines that load joined; an empty box gives a single empty
    // string.
    return ListDistribution->toPlainText().split(QLatin1Char('\n'));
}

}  // namespace brv
