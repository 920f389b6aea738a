// The road and line dialog: the mode a road opens in, what each mode shows
// and stores, the checks and their messages, and OK and Cancel as steps of
// the history.

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "catalogue/catalogue.h"
#include "editors/road_editor.h"
#include "polygon_test_support.h"

namespace brv {
namespace {

using test::child;
using test::codeOf;
using test::fieldOf;
using test::PolygonBench;
using test::type;
namespace rte = rows::route;

// A line, a coloured road, a textured road and lines of objects, as a
// project file would hold them.
struct RoadBench : PolygonBench {
    // Builds on PolygonBench, so a new project is already open; the six routes added below are
    // numbered 1 to 6 in the order they are added, and every test opens them by those numbers.
    explicit RoadBench(Language language = Language::English) : PolygonBench(language)
    {
        for (int i = 0; i < 6; ++i) {
            add(Kind::Route);
        }
        // 1: a line in three colours with dot spacings.
        Object& line = road(1);
        set(line, rte::Couleur, {"7F", "7E", "0"});
        set(line, rte::Largeur, {"0", "M"});
        set(line, rte::Espacement, {"20", "M", "30", "FT", "0", "M"});
        // 2: a coloured road.
        set(road(2), rte::Couleur, {"7"});
        set(road(2), rte::Largeur, {"8", "M"});
        set(road(2), rte::Vrange, {"3", "KM"});
        // 3: a textured road (a night road).
        set(road(3), rte::Couleur, {""});
        set(road(3), rte::Largeur, {"12", "M"});
        set(road(3), rte::Type, {"ROUTENUIT"});
        // 4: trees along a line; 5: a macro file; 6: a name the catalogue lacks.
        for (int n : {4, 5, 6}) {
            set(road(n), rte::Couleur, {""});
            set(road(n), rte::Largeur, {"0", ""});
            set(road(n), rte::Distance, {"25", "M"});
        }
        set(road(4), rte::Poly3d, {"&aulne", "1", "0"});
        set(road(5), rte::Poly3d, {"@tower.api", "2", "45", "a", "b", "c", "d"});
        set(road(6), rte::Poly3d, {"&NOSUCH", "1", "0"});
        // Resets the history once the rows are written so each test starts with an empty undo
        // stack, as the RoadHistory tests need when they expect a count of 1 after OK and an index
        // of 0 after Cancel.
        w().document().resetHistory();
    }
    // Writes the cells of row r from column 1 onward, one per entry, so {"20", "M", "30"} fills
    // columns 1, 2 and 3; an empty string becomes a default Cell, not a cell holding empty text.
    static void set(Object& o, int r, std::initializer_list<const char*> cells)
    {
        int c = 1;
        for (const char* t : cells) {
            // Only the first character is tested, so "" is the only text that leaves a cell empty.
            o.cell(r, c++) = *t == '\0' ? Cell() : Cell(t);
        }
    }
    // Returns a dialog for road n that the caller owns; it is never shown, so tests drive its
    // controls and call okClicked or check directly.
    std::unique_ptr<FrmRte> open(int n)
    {
        auto d = std::make_unique<FrmRte>(w(), n, &w());
        // The tests compare controls straight after open, so load must run here before any field
        // is read.
        d->load();
        return d;
    }
    // Tests compare against the row this lookup gives, so they do not depend on where a key sits
    // in the catalogue.
    int rowOf(const char* key) const { return d->window.catalogue().findKey(key); }
};

// Opens each road set up by RoadBench, checks its mode, title and checked radio button, then
// checks the controls of each mode against the rows written in the constructor.
TEST(RoadDialog, OpensInTheModeOfItsRows)
{
    RoadBench b;
    // Road 6 is left out of this table; it is checked alone at the end for the row it falls back
    // to.
    const struct {
        int n;
        FrmRte::Mode mode;
        const char* title;
        const char* option;
    } cases[] = {{1, FrmRte::Mode::Line, "Line 1", "OptionLigne"},
                 {2, FrmRte::Mode::Road, "Road 2", "OptionRoute"},
                 {3, FrmRte::Mode::Road, "Road 3", "OptionRoute"},
                 {4, FrmRte::Mode::Objects, "Line 4", "OptionObjets"},
                 {5, FrmRte::Mode::Objects, "Line 5", "OptionObjets"}};
    // Each pass opens a fresh dialog; the previous one is deleted when d goes out of scope at the
    // end of the pass.
    for (const auto& c : cases) {
        auto d = b.open(c.n);
        EXPECT_EQ(d->mode(), c.mode) << c.n;
        EXPECT_EQ(d->windowTitle().toStdString(), c.title);
        EXPECT_TRUE(child<QRadioButton>(*d, c.option)->isChecked()) << c.n;
    }

    auto line = b.open(1);
    // The night colour stored as "0" is expected as "00", and road 2's "7" as "07", so the colour
    // field shows codes as two digits.
    EXPECT_EQ(codeOf(*line, "PicCouleur1"), QStringLiteral("7F"));
    EXPECT_TRUE(child<QCheckBox>(*line, "CheckEtendu")->isChecked());
    EXPECT_EQ(codeOf(*line, "PicCouleur3"), QStringLiteral("00"));
    EXPECT_EQ(fieldOf(*line, "TextEspacement1"), QStringLiteral("20"));
    // The spacings are 20 M, 30 FT and 0 M; the second unit combo is expected at index 1 for FT,
    // the same index the foot test near the end uses for TextDistance.
    EXPECT_TRUE(child<QCheckBox>(*line, "CheckEspacement")->isChecked());
    EXPECT_EQ(fieldOf(*line, "TextEspacement2"), QStringLiteral("30"));
    EXPECT_EQ(child<QComboBox>(*line, "ComboEspacement2")->currentIndex(), 1);
    EXPECT_EQ(fieldOf(*line, "TextEspacement3"), QStringLiteral("0"));

    auto coloured = b.open(2);
    EXPECT_TRUE(child<QRadioButton>(*coloured, "OptionCouleur")->isChecked());
    EXPECT_EQ(codeOf(*coloured, "PicCouleurRoute"), QStringLiteral("07"));
    EXPECT_EQ(fieldOf(*coloured, "TextLargeur"), QStringLiteral("8"));
    EXPECT_FALSE(child<QComboBox>(*coloured, "ComboTexture")->isEnabled());
    EXPECT_EQ(fieldOf(*coloured, "TextVRange"), QStringLiteral("3"));
    // Road 2 stores a vertical range of 3 KM, which shows as unit index 2.
    EXPECT_EQ(child<QComboBox>(*coloured, "ComboVRange")->currentIndex(), 2);

    auto textured = b.open(3);
    EXPECT_TRUE(child<QRadioButton>(*textured, "OptionTexture")->isChecked());
    // The night texture type selects index 1 of the texture combo, and the road colour shows empty
    // because its colour cell was stored empty.
    EXPECT_EQ(child<QComboBox>(*textured, "ComboTexture")->currentIndex(), 1);
    EXPECT_EQ(codeOf(*textured, "PicCouleurRoute"), QString());

    auto trees = b.open(4);
    EXPECT_TRUE(child<QRadioButton>(*trees, "OptionApi")->isChecked());
    // The row stores "&aulne" in lower case while the expected row is looked up as "&AULNE", so
    // the dialog matches names without regard to case.
    EXPECT_EQ(trees->catalogueRow(), b.rowOf("&AULNE"));
    EXPECT_EQ(fieldOf(*trees, "TextUserApi"), QStringLiteral("@xxxxxxxx.xxx"));
    // With a catalogue object chosen, the user macro field holds fixed placeholder text and is
    // disabled.
    EXPECT_FALSE(child<QLineEdit>(*trees, "TextUserApi")->isEnabled());
    EXPECT_EQ(fieldOf(*trees, "TextDistance"), QStringLiteral("25"));

    auto macro = b.open(5);
    // A name starting with "@" opens with OptionUserApi and keeps the "@" in the field; 45, the
    // third stored cell, shows as the heading.
    EXPECT_TRUE(child<QRadioButton>(*macro, "OptionUserApi")->isChecked());
    EXPECT_EQ(fieldOf(*macro, "TextUserApi"), QStringLiteral("@tower.api"));
    EXPECT_EQ(fieldOf(*macro, "TextCap"), QStringLiteral("45"));
    // A user macro has no catalogue labels, so all four labels fall back to "Parameter k";
    // TextParam2 showing "c" means parameter 0 comes from the cell holding "a".
    for (int k = 0; k < 4; ++k) {
        const std::string label = "LabelParam" + std::to_string(k);
        EXPECT_EQ(child<QLabel>(*macro, label.c_str())->text(), QStringLiteral("Parameter %1").arg(k));
    }
    EXPECT_EQ(fieldOf(*macro, "TextParam2"), QStringLiteral("c"));

    // A name the catalogue lacks opens on catalogue row 9.
    auto unknown = b.open(6);
    // The row expected here is the same one a road switched to objects picks in the mode-switch
    // test.
    EXPECT_EQ(unknown->catalogueRow(), 9);
}

// French is set on the bench before the project is created, so titles and the fallback parameter
// label come out in French.
TEST(RoadDialog, TitlesInFrench)
{
    RoadBench b(Language::French);
    EXPECT_EQ(b.open(1)->windowTitle(), QStringLiteral("Ligne 1"));
    EXPECT_EQ(b.open(2)->windowTitle(), QStringLiteral("Route 2"));
    auto macro = b.open(5);
    EXPECT_EQ(child<QLabel>(*macro, "LabelParam0")->text(), QStringLiteral("Paramètre 0"));
}

// Choosing a catalogue row rebuilds the parameter fields from its labels: a label starting with
// "&" gives a colour box and a label with the "&" dropped, any other label a text field.
TEST(RoadDialog, CatalogueLabelsMakeColourTextAndHiddenFields)
{
    RoadBench b;
    auto d = b.open(4);
    d->setCatalogueRow(b.rowOf("&HANGAR1"));  // "&Door", "&Walls", "&Roof", "Opened door (o/n)"
    EXPECT_EQ(child<QLabel>(*d, "LabelParam0")->text(), QStringLiteral("Door"));
    EXPECT_TRUE(child<polyroad::ColourField>(*d, "PicParam0")->isVisibleTo(d.get()));
    EXPECT_FALSE(child<QLineEdit>(*d, "TextParam0")->isVisibleTo(d.get()));
    EXPECT_EQ(child<QLabel>(*d, "LabelParam3")->text(), QStringLiteral("Opened door (o/n)"));
    EXPECT_TRUE(child<QLineEdit>(*d, "TextParam3")->isVisibleTo(d.get()));
    // The stub stands in for the colour chooser, so the click below sets "1C" without any user
    // input.
    d->setColourChooser([](QWidget*, const QString&) { return QStringLiteral("1C"); });
    // (a click as the box's button takes it: the dialog is never shown, so
    // its layout has not given the newly shown box its height yet)
    child<polyroad::ColourField>(*d, "PicParam1")->click();
    type(*d, "TextParam3", QStringLiteral("o"));

    // Switching to a row without labels hides every field; switching back then shows that the
    // colour set on the box survived while it was hidden.
    d->setCatalogueRow(b.rowOf("&AULNE"));  // no labels: every field hidden
    for (const char* name : {"LabelParam0", "TextParam0", "PicParam0", "TextParam3"}) {
        EXPECT_FALSE(child<QWidget>(*d, name)->isVisibleTo(d.get())) << name;
    }
    d->setCatalogueRow(b.rowOf("&HANGAR1"));
    EXPECT_EQ(codeOf(*d, "PicParam1"), QStringLiteral("1C"));
    // OK stores the chosen object name and its parameters, keeps the distance as 25 M, and leaves
    // the spacing row empty since a line of objects has no dot spacings.
    d->okClicked();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    const Object& r = b.road(4);
    EXPECT_EQ(r.cell(rte::Poly3d, cols::lineObject::Name).toText(), "&HANGAR1");
    EXPECT_EQ(r.cell(rte::Poly3d, cols::lineObject::FirstParameter + 1).toText(), "1C");
    EXPECT_EQ(r.cell(rte::Poly3d, cols::lineObject::FirstParameter + 3).toText(), "o");
    EXPECT_EQ(r.value(rte::Distance).toText(), "25");
    EXPECT_EQ(r.distance(rte::Distance).unit.toText(), "M");
    EXPECT_TRUE(r.cell(rte::Espacement, cols::spacing::Day).isEmpty());
}

// The macro name is checked against files in the project folder, and the message shows the folder
// with native separators.
TEST(RoadChecks, UserMacroMustBeAFileOfTheProjectFolder)
{
    RoadBench b;
    auto d = b.open(4);
    child<QRadioButton>(*d, "OptionUserApi")->setChecked(true);
    type(*d, "TextUserApi", QStringLiteral("TOWER.API"));
    // Clearing the prompter first means messages() holds only what check reports.
    b.prompter().clear();
    EXPECT_FALSE(d->check());
    const QString folder = QDir::toNativeSeparators(b.w().projectFolder());
    ASSERT_EQ(b.messages().size(), 1U);
    EXPECT_EQ(b.messages()[0], QStringLiteral("TOWER.API : this file is missing in the ") + folder +
                                   QStringLiteral(" folder."));

    // The file is written in lower case while the name is typed in upper case, so the lookup
    // ignores case; store then writes the name as typed with an "@" in front.
    test::writeFile(b.w().projectFolder() + QStringLiteral("/tower.api"), "; a tower\r\n");
    type(*d, "TextUserApi", QStringLiteral("TOWER.API"));
    EXPECT_TRUE(d->check());
    d->store();
    EXPECT_EQ(b.road(4).cell(rte::Poly3d, cols::lineObject::Name).toText(), "@TOWER.API");
}

// Each case opens road 4 afresh so no text carries over; after, when set, is the field text once
// check has run, which shows check rewrites fields: an empty heading becomes "0" and 90.6 becomes
// "90".
TEST(RoadChecks, HeadingScaleAndSpacingOfALineOfObjects)
{
    RoadBench b;
    const struct {
        const char* field;
        const char* text;
        bool passes;
        const char* message;
        const char* after;
    } cases[] = {
        {"TextCap", "", true, nullptr, "0"},
        {"TextCap", "359.7", false, "Heading value must be numeric,  greater or equal than 0 and less than 360 degrees.", nullptr},
        {"TextCap", "-1", false, "Heading value must be numeric,  greater or equal than 0 and less than 360 degrees.", nullptr},
        {"TextCap", "90.6", true, nullptr, "90"},
        {"TextTaille", "", false, "Scale must be numeric, greater than zero and less than 99.", "0"},
        {"TextTaille", "0.01", true, nullptr, "0.01"},
        {"TextTaille", "99", true, nullptr, "99"},
        {"TextTaille", "99.5", false, "Scale must be numeric, greater than zero and less than 99.", nullptr},
        {"TextDistance", "0", false, "Object spacing must be numeric and at least 1 meter.", nullptr},
        {"TextDistance", "", false, "Object spacing must be numeric and at least 1 meter.", nullptr},
        {"TextDistance", "1", true, nullptr, "1"},
    };
    for (const auto& c : cases) {
        auto d = b.open(4);
        type(*d, c.field, QString::fromLatin1(c.text));
        b.prompter().clear();
        // The field and text are streamed with a failure so the case that failed can be told
        // apart.
        EXPECT_EQ(d->check(), c.passes) << c.field << " " << c.text;
        if (c.message != nullptr) {
            ASSERT_EQ(b.messages().size(), 1U) << c.field << " " << c.text;
            EXPECT_EQ(b.messages()[0].toStdString(), c.message);
        }
        if (c.after != nullptr) {
            EXPECT_EQ(fieldOf(*d, c.field).toStdString(), c.after);
        }
    }
    // A spacing of one foot is less than a metre.
    auto d = b.open(4);
    type(*d, "TextDistance", QStringLiteral("1"));
    child<QComboBox>(*d, "ComboDistance")->setCurrentIndex(1);
    EXPECT_FALSE(d->check());
}

TEST(RoadChecks, DotSpacingsVerticalRangeAndWidth)
{
    RoadBench b;
    const struct {
        int n;
        const char* field;
        const char* text;
        bool passes;
        const char* message;
    } cases[] = {
        {1, "TextEspacement1", "999", true, nullptr},
        {1, "TextEspacement1", "1000", false, "Spacing dot value must be numeric, greater or equal than 0 meter and less than 1 km."},
        {1, "TextEspacement3", "-2", false, "Spacing dot value must be numeric, greater or equal than 0 meter and less than 1 km."},
        {1, "TextEspacement2", "", true, nullptr},
        {2, "TextVRange", "5", true, nullptr},
        {2, "TextVRange", "4", false, "Vertical range must be numeric, greater or equal than 5 meters and less than 10 km."},
        {2, "TextVRange", "10", false, "Vertical range must be numeric, greater or equal than 5 meters and less than 10 km."},
        {2, "TextVRange", "9.99", true, nullptr},
        {2, "TextLargeur", "0", false, "Road width must be numeric and greater than zero."},
        {2, "TextLargeur", "", false, "Road width must be numeric and greater than zero."},
        {2, "TextLargeur", "1.5", true, nullptr},
        {2, "TextRange", "50", false, "Range must be numeric, greater or equal than 100 meters and less than 50 km."},
        {2, "TextLayer", "81", false, "Layer level must be left blank, or set between 1 and 80."},
    };
    for (const auto& c : cases) {
        auto d = b.open(c.n);
        // Sets the unit for the vertical range cases: index 0 for 4 and 5, index 2 for 10 and
        // 9.99, so 4 m fails and 5 m passes at the low end while 10 fails and 9.99 passes at the
        // high end in the unit at index 2.
        if (std::string(c.field) == "TextVRange") {
            child<QComboBox>(*d, "ComboVRange")->setCurrentIndex(std::string(c.text) == "5" || std::string(c.text) == "4" ? 0 : 2);
        }
        type(*d, c.field, QString::fromLatin1(c.text));
        b.prompter().clear();
        EXPECT_EQ(d->check(), c.passes) << c.field << " " << c.text;
        if (c.message != nullptr) {
            ASSERT_EQ(b.messages().size(), 1U) << c.field << " " << c.text;
            EXPECT_EQ(b.messages()[0].toStdString(), c.message);
        }
    }
}

// The prompter is not cleared between checks, so three failing checks leave three messages in
// order; the heading is set back to 10 so the second check on road 4 reports only the spacing.
TEST(RoadChecks, FrenchMessages)
{
    RoadBench b(Language::French);
    auto d = b.open(4);
    type(*d, "TextCap", QStringLiteral("400"));
    EXPECT_FALSE(d->check());
    type(*d, "TextCap", QStringLiteral("10"));
    type(*d, "TextDistance", QStringLiteral("0"));
    EXPECT_FALSE(d->check());
    auto line = b.open(1);
    type(*line, "TextEspacement1", QStringLiteral("2000"));
    EXPECT_FALSE(line->check());
    const std::vector<QString> m = b.messages();
    ASSERT_EQ(m.size(), 3U);
    EXPECT_EQ(m[0], QStringLiteral("L'orienation doit être numérique et comprise entre 0 et 359 degrès."));
    EXPECT_EQ(m[1], QStringLiteral("L'espacement des objets doit être numérique et d'au moins 1 mètre."));
    EXPECT_EQ(m[2], QStringLiteral("L'espacement des points doit être numérique et compris entre 0 mètre et 1 km."));
}

// Each block switches one road to another mode, accepts, and checks that the rows of the new mode
// are written and those of the old mode emptied.
TEST(RoadDialog, EachModeStoresItsRowsAndEmptiesTheOthers)
{
    RoadBench b;
    // The line becomes a textured road.
    {
        auto d = b.open(1);
        child<QRadioButton>(*d, "OptionRoute")->setChecked(true);
        // The line stored width 0, so switching it to a road puts 10 in the width field, and the
        // line colour fields are cleared.
        EXPECT_EQ(fieldOf(*d, "TextLargeur"), QStringLiteral("10"));  // the stored width is 0
        EXPECT_EQ(codeOf(*d, "PicCouleur1"), QString());             // line controls cleared
        child<QRadioButton>(*d, "OptionTexture")->setChecked(true);
        // Texture index 2 is stored as "FLEUVE"; the vertical range left empty stores both its
        // value and its unit as empty.
        child<QComboBox>(*d, "ComboTexture")->setCurrentIndex(2);
        type(*d, "TextVRange", QString());
        d->okClicked();
        ASSERT_EQ(d->result(), QDialog::Accepted);
        const Object& r = b.road(1);
        EXPECT_TRUE(r.cell(rte::Couleur, cols::colours::Day).isEmpty());
        EXPECT_TRUE(r.cell(rte::Couleur, cols::colours::Dusk).isEmpty());
        EXPECT_EQ(r.value(rte::Largeur).toText(), "10");
        EXPECT_EQ(r.distance(rte::Largeur).unit.toText(), "M");
        EXPECT_EQ(r.value(rte::Type).toText(), "FLEUVE");
        EXPECT_TRUE(r.cell(rte::Espacement, cols::spacing::Day).isEmpty());
        EXPECT_TRUE(r.value(rte::Distance).isEmpty());
        EXPECT_TRUE(r.value(rte::Vrange).isEmpty());
        EXPECT_TRUE(r.distance(rte::Vrange).unit.isEmpty());
    }
    // The coloured road becomes a line: an empty dusk spacing is stored as 0.
    {
        auto d = b.open(2);
        child<QRadioButton>(*d, "OptionLigne")->setChecked(true);
        EXPECT_EQ(codeOf(*d, "PicCouleur1"), QStringLiteral("07"));
        child<QCheckBox>(*d, "CheckEspacement")->setChecked(true);
        // The day spacing 12.8 is stored as "12", the empty dusk spacing as "0"; the width becomes
        // 0 M and the vertical range of 3 KM is kept.
        type(*d, "TextEspacement1", QStringLiteral("12.8"));
        type(*d, "TextEspacement2", QString());
        type(*d, "TextEspacement3", QStringLiteral("0"));
        d->okClicked();
        ASSERT_EQ(d->result(), QDialog::Accepted);
        const Object& r = b.road(2);
        EXPECT_EQ(r.cell(rte::Couleur, cols::colours::Day).toText(), "07");
        EXPECT_EQ(r.value(rte::Largeur).toText(), "0");
        EXPECT_EQ(r.distance(rte::Largeur).unit.toText(), "M");
        EXPECT_EQ(r.cell(rte::Espacement, cols::spacing::Day).toText(), "12");
        EXPECT_EQ(r.cell(rte::Espacement, cols::spacing::Dusk).toText(), "0");
        EXPECT_EQ(r.cell(rte::Espacement, cols::spacing::Night).toText(), "0");
        EXPECT_EQ(r.value(rte::Vrange).toText(), "3");
        EXPECT_EQ(r.distance(rte::Vrange).unit.toText(), "KM");
    }
    // The textured road becomes a line of catalogue objects.
    {
        auto d = b.open(3);
        // Switching to objects checks OptionApi and picks the fallback catalogue row; the heading
        // is stored as "0", the width as "0" with no unit and the type is emptied.
        child<QRadioButton>(*d, "OptionObjets")->setChecked(true);
        EXPECT_TRUE(child<QRadioButton>(*d, "OptionApi")->isChecked());
        EXPECT_EQ(d->catalogueRow(), 9);
        type(*d, "TextTaille", QStringLiteral("1.5"));
        type(*d, "TextDistance", QStringLiteral("50"));
        child<QComboBox>(*d, "ComboDistance")->setCurrentIndex(0);
        d->okClicked();
        ASSERT_EQ(d->result(), QDialog::Accepted);
        const Object& r = b.road(3);
        EXPECT_EQ(r.cell(rte::Poly3d, cols::lineObject::Name).toText(), b.w().catalogue().row(9).key);
        EXPECT_EQ(r.cell(rte::Poly3d, cols::lineObject::Scale).toText(), "1.5");
        EXPECT_EQ(r.cell(rte::Poly3d, cols::lineObject::Heading).toText(), "0");
        EXPECT_EQ(r.value(rte::Largeur).toText(), "0");
        EXPECT_TRUE(r.distance(rte::Largeur).unit.isEmpty());
        EXPECT_TRUE(r.value(rte::Type).isEmpty());
        EXPECT_EQ(r.value(rte::Distance).toText(), "50");
    }
}

// Covers three paths: OK on an existing road is one undoable step, Cancel on a road begun with
// beginCreate removes it, and Cancel in the dialog CreateRte opens does the same.
TEST(RoadHistory, OkIsOneStepThatUndoTakesBackAndCancelOfANewRoadLeavesNoTrace)
{
    RoadBench b;
    ProjectDocument& doc = b.w().document();
    const std::string before = b.fileText();
    // The callback plays the user: its return value tells runRoadEditor whether the dialog was
    // accepted.
    runRoadEditor(b.w(), 2, [](FrmRte& d) {
        type(d, "TextComment", QStringLiteral("Access road"));
        d.okClicked();
        return d.result() == QDialog::Accepted;
    });
    EXPECT_EQ(doc.undoStack().count(), 1);
    EXPECT_EQ(b.road(2).value(rte::Comment).toText(), "Access road");
    doc.undoStack().undo();
    EXPECT_EQ(b.fileText(), before);

    // beginCreate makes road 7 before the dialog opens; returning false cancels, which removes it
    // again, leaving six routes, an undo index of 0 and unchanged file text.
    const int n = doc.beginCreate(Kind::Route, 0, 0, 1);
    ASSERT_EQ(n, 7);
    runRoadEditor(b.w(), n, [](FrmRte& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Road 7"));
        return false;
    });
    EXPECT_EQ(b.s().count(Kind::Route), 6);
    EXPECT_EQ(doc.undoStack().index(), 0);
    EXPECT_EQ(b.fileText(), before);

    // CreateRte opens the dialog; Cancel takes the road away again.
    const auto answer1 = test::answerNextDialog([](QDialog& d) {
        // The queued answer rejects the next dialog, which must be the road dialog; answer1 has to
        // stay alive until CreateRte has opened it.
        EXPECT_EQ(d.objectName(), QStringLiteral("FrmRte"));
        d.reject();
    });
    // CreateRte still returns 7 after the Cancel, so its result is the number given to the new
    // road, not whether that road survived.
    EXPECT_EQ(CreateRte(b.w(), 5, 5, 1), 7);
    EXPECT_EQ(b.s().count(Kind::Route), 6);
    EXPECT_EQ(b.fileText(), before);
}

// Uses a bare PolygonBench so exactly 200 routes exist; the next CreateRte returns 0, adds nothing
// and reports one message in French.
TEST(RoadHistory, CreateRteRefusesThe201st)
{
    PolygonBench b(Language::French);
    for (int i = 0; i < 200; ++i) {
        b.add(Kind::Route);
    }
    EXPECT_EQ(CreateRte(b.w(), 0, 0, 1), 0);
    EXPECT_EQ(b.s().count(Kind::Route), 200);
    ASSERT_EQ(b.messages().size(), 1U);
    EXPECT_EQ(b.messages()[0], QStringLiteral("Le nombre maximum de routes/lignes est atteint"));
}

// F1 on the dialog asks the help for a topic, which RecordingHelp records; exactly one topic is
// expected.
TEST(RoadDialog, F1OpensItsHelp)
{
    RoadBench b;
    auto d = b.open(1);
    QTest::keyClick(d.get(), Qt::Key_F1);
    EXPECT_EQ(b.help().topics(), std::vector<int>{720});
}

}  // namespace
}  // namespace brv
