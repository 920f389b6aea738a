// The object list: one line per object of a kind, the choice that selects
// the object and centres the view on it, the stations display switch, and
// the Sections menu entries that open it.

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

#include "editors/object_list.h"
#include "map/map_canvas.h"
#include "map/map_toolbar.h"
#include "object3d_test_support.h"

namespace brv::test {
namespace {

// Finds the list kind by the short code used in the cases below; a code with no kind is reported
// as a failed expectation that names the code.
const ObjectListKind& kindOf(const char* code)
{
    const ObjectListKind* k = findObjectListKind(QString::fromLatin1(code));
    EXPECT_NE(k, nullptr) << code;
    return *k;
}

// Builds the text of line k of that kind's list without opening the dialog, in the window's
// current language. k is 0-based, so it is the object number minus one, and switching the language
// changes what the next call returns for the same scenery.
QString line(OpenDesigner& o, const char* code, int k)
{
    return objectListLine(o.s(), o.w().catalogue(), o.w().language(), kindOf(code), k);
}

// Every kind's line format, checked in English and then in French on the same objects. The
// expected number is the object number, followed by two spaces, a dash and the description.
TEST(ObjectList, LinesByKind)
{
    OpenDesigner o;
    Scenery& s = o.s();
    // Polygons: coloured, then textured.
    o.add(Kind::Polygone);
    // The second polygon gets a texture file and a comment. Its line shows the file name in
    // brackets and the comment after the colon, while the first stays "colored" with an empty
    // comment.
    const int textured = o.add(Kind::Polygone);
    s.object(Kind::Polygone, textured).cell(rows::polygone::Texture, cols::texture::File) = "t1.r8";
    s.object(Kind::Polygone, textured).value(rows::polygone::Comment) = "apron";
    // Roads: coloured road, coloured line, 3D object line, three textures, an unknown texture.
    for (int i = 0; i < 7; ++i) {
        o.add(Kind::Route);
    }
    // A width of 0 makes road 2 a coloured line rather than a coloured road.
    s.object(Kind::Route, 2).value(rows::route::Largeur) = 0;
    // A name in the 3D object line cell makes road 3 a line of objects.
    s.object(Kind::Route, 3).cell(rows::route::Poly3d, cols::lineObject::Name) = "&AULNE";
    // Clearing the day colour makes roads 4 to 7 textured, and their type picks the word. CANAL is
    // expected to show as a plain textured road, like "route".
    const char* types[] = {"route", "ROUTENUIT", "FLEUVE", "CANAL"};
    for (int i = 0; i < 4; ++i) {
        Object& r = s.object(Kind::Route, 4 + i);
        r.cell(rows::route::Couleur, cols::colours::Day).clear();
        r.value(rows::route::Type) = types[i];
    }
    s.object(Kind::Route, 1).value(rows::route::Comment) = "Main road";
    const int b = o.add(Kind::Batiment);
    s.object(Kind::Batiment, b).value(rows::batiment::Comment) = "Terminal";
    o.add(Kind::Poly3d);
    const int user = o.add(Kind::Poly3d);
    // The "@" prefix marks a user file. The expected line shows the path without it, followed by
    // the comment.
    s.object(Kind::Poly3d, user).cell(rows::poly3d::Type, cols::objectType::Name) = "@/tmp/m/tower.api";
    s.object(Kind::Poly3d, user).value(rows::poly3d::Comment) = "Tower";
    o.add(Kind::Piste);
    o.add(Kind::Dyn);
    const int pos = o.add(Kind::Position);
    s.object(Kind::Position, pos).value(rows::position::Nom) = "Gate 1";
    const int atis = o.add(Kind::Atis);
    s.object(Kind::Atis, atis).value(rows::atis::Texte) = "Runway 27 in use";
    // The ATIS line shows its text rather than its comment, so this comment must not appear.
    s.object(Kind::Atis, atis).value(rows::atis::Comment) = "not shown";
    const int vor = o.add(Kind::Vor);
    s.object(Kind::Vor, vor).cell(rows::vor::Nom, cols::stationName::Ident) = "BRV";
    // The VOR line shows its ident and this frequency; the NDB keeps its creation frequency of 500
    // Khz.
    s.object(Kind::Vor, vor).value(rows::vor::Frequence) = 113.5;
    const int ndb = o.add(Kind::Ndb);
    s.object(Kind::Ndb, ndb).cell(rows::ndb::Nom, cols::stationName::Ident) = "KV";
    // The fuel area is a record of the scenery, not a numbered object; its line shows only its
    // comment.
    ASSERT_TRUE(CreateFuel(s, 5, 5));
    s.record(Record::Fuel).value(rows::fuel::Comment) = "Fuel";

    struct Case {
        const char* code;
        int k;
        const char* en;
        const char* fr;
    };
    // code picks the list, k is the 0-based line, and en and fr are the whole expected texts. When
    // the comment is empty, they include the trailing space after the colon.
    const Case cases[] = {
        {"pol", 0, "1  -   colored : ", "1  -   coloré : "},
        {"pol", 1, "2  -   textured (t1.r8) : apron", "2  -   texturé (t1.r8) : apron"},
        {"rte", 0, "1  -  colored road : Main road", "1  -  route colorée : Main road"},
        {"rte", 1, "2  -  colored line : ", "2  -  ligne colorée : "},
        {"rte", 2, "3  -  3D object line : ", "3  -  ligne d'objets 3D : "},
        {"rte", 3, "4  -  textured road : ", "4  -  route texturée : "},
        {"rte", 4, "5  -  textured nightroad : ", "5  -  route-nuit texturée : "},
        {"rte", 5, "6  -  textured river : ", "6  -  fleuve texturé : "},
        {"rte", 6, "7  -  textured road : ", "7  -  route texturée : "},
        {"bat", 0, "1  -  Terminal", "1  -  Terminal"},
        {"p3d", 0, "1  -  Hangar 01 : ", "1  -  Hangar 01 : "},
        {"p3d", 1, "2  -  /tmp/m/tower.api : Tower", "2  -  /tmp/m/tower.api : Tower"},
        {"pis", 0, "1  -  90 deg. : ", "1  -  90 deg. : "},
        {"fue", 0, "1  -  Fuel", "1  -  Fuel"},
        {"dyn", 0, "1  -  CESSNA : ", "1  -  CESSNA : "},
        {"pos", 0, "1  -  Gate 1 : ", "1  -  Gate 1 : "},
        {"ati", 0, "1  -  118 Mhz : Runway 27 in use", "1  -  118 Mhz : Runway 27 in use"},
        {"vor", 0, "1  -  BRV  113.5 Mhz :  ", "1  -  BRV  113.5 Mhz :  "},
        {"ndb", 0, "1  -  KV  500 Khz : ", "1  -  KV  500 Khz : "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(o, c.code, c.k), QString::fromUtf8(c.en)) << c.code << " " << c.k;
    }
    // The fr column only matches after this switch, so flag 1 selects French here.
    o.w().SetLanguage(1);
    for (const Case& c : cases) {
        EXPECT_EQ(line(o, c.code, c.k), QString::fromUtf8(c.fr)) << c.code << " " << c.k;
    }
}

// A VOR is chosen while stations are hidden and a building is selected, so the test can see the
// choice switch both.
TEST(ObjectList, ChoosingAVorShowsTheStationsAndCentresTheView)
{
    OpenDesigner o;
    o.add(Kind::Vor, 100, 100);
    const int vor = o.add(Kind::Vor, -3000, 1250);
    o.add(Kind::Batiment, 10, 10);
    setDisplayOption(o.w().settings(), DisplayOption::ShowStations, false);
    o.w().document().setSelection(Selection::only(Kind::Batiment, 1));
    ViewTransform& view = o.w().canvas()->view();
    // At scale 3, centring divides the object's position by the scale. For x, -3000 / 3 = -1000,
    // so originX = centreX + 1000. For y, floor(1250 / 3) = 416, so originY = centreY + 416.
    view.setViewScale(3.0f);

    frmSelOb list(o.w(), kindOf("vor"));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Vor selection"));
    ASSERT_EQ(list.ListObjets->count(), 2);
    // Nothing chosen: OK does nothing and the list stays.
    EXPECT_FALSE(list.choose());
    EXPECT_NE(list.result(), QDialog::Accepted);

    // The list row is the object number minus one.
    list.ListObjets->setCurrentRow(vor - 1);
    ASSERT_TRUE(list.choose());
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(o.w().document().selection(), Selection::only(Kind::Vor, vor));
    EXPECT_TRUE(displayOption(o.w().settings(), DisplayOption::ShowStations));
    // Centring leaves the scale as it was.
    EXPECT_EQ(view.viewScale(), 3.0f);
    EXPECT_EQ(view.originX(), view.centreX() - static_cast<int>(std::floor(-3000 / 3.0)));
    EXPECT_EQ(view.originY(), view.centreY() + static_cast<int>(std::floor(1250 / 3.0)));
    // A station is deleted with the delete image; it does not rotate.
    EXPECT_FALSE(o.w().toolbar()->image(QStringLiteral("ImageSup"))->isHidden());
    EXPECT_TRUE(o.w().toolbar()->image(QStringLiteral("ImageRotPlus"))->isHidden());
}

// Choosing a polygon also selects its point 1. At scale 1 the view is centred on that point's own
// coordinates, and the taxiway image is shown.
TEST(ObjectList, PolygonIsChosenWithItsFirstPoint)
{
    OpenDesigner o;
    o.add(Kind::Polygone, 500, 500);
    ViewTransform& view = o.w().canvas()->view();
    view.setViewScale(1.0f);
    const Point first = o.object(Kind::Polygone, 1).point(1);
    frmSelOb list(o.w(), kindOf("pol"));
    list.ListObjets->setCurrentRow(0);
    ASSERT_TRUE(list.choose());
    Selection expected = Selection::only(Kind::Polygone, 1);
    expected.polygonPoint = 1;
    EXPECT_EQ(o.w().document().selection(), expected);
    EXPECT_EQ(view.originX(), view.centreX() - first.x);
    EXPECT_EQ(view.originY(), view.centreY() + first.y);
    EXPECT_FALSE(o.w().toolbar()->image(QStringLiteral("ImageTwy"))->isHidden());
}

// Sections entries 6 to 16 each open the list of one kind, in the order of the titles array. Each
// list has one line, because one object of each kind and the fuel area are added.
TEST(ObjectList, SectionsEntriesOpenTheListOfTheirKind)
{
    OpenDesigner o(Language::French);
    for (Kind k : {Kind::Polygone, Kind::Route, Kind::Batiment, Kind::Poly3d, Kind::Piste, Kind::Dyn, Kind::Position,
                   Kind::Atis, Kind::Vor, Kind::Ndb}) {
        o.add(k);
    }
    ASSERT_TRUE(CreateFuel(o.s(), 0, 0));
    const char* titles[] = {"Sélection polygone",         "Sélection route/ligne",    "Sélection bâtiment",
                            "Sélection objet 3D",         "Sélection piste",          "Sélection aire carburant",
                            "Sélection objet dynamique",  "Sélection position initiale", "Sélection ATIS",
                            "Sélection VOR",              "Sélection NDB"};
    for (int entry = 6; entry <= 16; ++entry) {
        // The entry number, minus 6, also indexes the expected titles.
        QAction* a = o.w().menus().sectionsChoix[static_cast<std::size_t>(entry)];
        ASSERT_TRUE(Form1::handled(a)) << entry;
        QString title;
        QString header;
        int lines = -1;
        // Answers the list that the trigger opens: it records the title, header and line count,
        // then rejects so the trigger returns.
        const auto answer1 = answerNextDialog([&](QDialog& dialog) {
            auto& list = static_cast<frmSelOb&>(dialog);
            title = list.windowTitle();
            header = list.LabelEntete->text();
            lines = list.ListObjets->count();
            list.reject();
        });
        // A disabled QAction ignores trigger(), so the entry is enabled first whatever the menu
        // state.
        a->setEnabled(true);
        a->trigger();
        EXPECT_EQ(title, QString::fromUtf8(titles[entry - 6])) << entry;
        EXPECT_EQ(header, QStringLiteral("N°    Description"));
        EXPECT_EQ(lines, 1) << entry;
    }
}

// A Poly3d whose catalogue key is not found is shown as the key plus ".api". Building the list
// shows exactly one message and leaves exactly one undo step after resetHistory, so the conversion
// counts as a single step.
TEST(ObjectList, UnknownCatalogueKeyIsConvertedAsOneStep)
{
    OpenDesigner o;
    o.add(Kind::Poly3d);
    o.object(Kind::Poly3d, 1).cell(rows::poly3d::Type, cols::objectType::Name) = "&NOSUCH";
    frmSelOb list(o.w(), kindOf("p3d"));
    EXPECT_EQ(list.ListObjets->item(0)->text(), QStringLiteral("1  -  NOSUCH.api : "));
    ASSERT_EQ(o.prompter().messages().size(), 1u);
    EXPECT_EQ(o.w().document().undoStack().count(), 1);
}

}  // namespace
// Every line break in a comment, whether CR LF or a lone CR, becomes one space, so the list line
// never breaks. Here the comment reads "Terminal north side gate".
TEST(ObjectList, ACommentOfSeveralLinesStaysOnOneLine)
{
    OpenDesigner o;
    const int b = o.add(Kind::Batiment);
    o.s().object(Kind::Batiment, b).value(rows::batiment::Comment) = "Terminal\r\nnorth side\rgate";
    const QString l = line(o, "bat", b - 1);
    EXPECT_FALSE(l.contains(QLatin1Char('\r')) || l.contains(QLatin1Char('\n'))) << l.toStdString();
    EXPECT_TRUE(l.endsWith(QStringLiteral("Terminal north side gate"))) << l.toStdString();
}

}  // namespace brv::test
