// What the station, fuel area, start position and dynamic object dialogs
// load from their rows and write back on OK, in both languages and with the
// decimal comma of a French system.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "project/project.h"
#include "stations_support.h"

namespace brv::test {
namespace {

std::string cellText(const Object& o, int row, int col)
{
    // The cell's stored text, as the project file would hold it.
    return o.cell(row, col).toText();
}

TEST(VorDialog, StoresEveryRowAndEmptiesThePolarPosition)
{
    StationBench bench;
    Object& vor = bench.s.object(Kind::Vor, 1);
    // A polar position (angle and distance) is set before opening, so the test can see OK empty
    // it.
    vor.value(rows::vor::Angle) = Cell("45");
    vor.value(rows::vor::Distance) = Cell(3.0);
    vor.distance(rows::vor::Distance).unit = Cell("KM");
    auto d = bench.open(Dlg::Vor);
    setField(*d, "TextFrequence", "117.95");
    // 1.9 NM: only the whole part is kept, so the cell and the field both end with "1" after OK.
    setField(*d, "TextPortee", "1.9");
    setField(*d, "ComboPortee", "3");
    // The padded identifier is stored trimmed as "ABC".
    setField(*d, "TextId", " ABC ");
    setField(*d, "TextNom", "Saint Martin");
    setField(*d, "TextComment", "North of the field");
    // Each box is stored as "O" when ticked and "N" when not.
    d->findChild<QCheckBox*>("CheckDme")->setChecked(false);
    d->findChild<QCheckBox*>("CheckTacan")->setChecked(true);
    d->findChild<QCheckBox*>("CheckVisible")->setChecked(false);
    // accept() runs the checks, then stores, so every value here has to pass.
    d->accept();
    EXPECT_EQ(d->result(), QDialog::Accepted);

    namespace v = rows::vor;
    EXPECT_TRUE(vor.value(v::Angle).isEmpty());
    EXPECT_TRUE(vor.value(v::Distance).isEmpty());
    EXPECT_EQ(vor.value(v::Frequence).toNumber(), 117.95);
    // The range keeps its whole part, in the field too.
    EXPECT_EQ(cellText(vor, v::Portee, cols::Value), "1");
    EXPECT_EQ(cellText(vor, v::Portee, cols::Unit), "NM");
    EXPECT_EQ(fieldText(*d, "TextPortee"), "1");
    EXPECT_EQ(cellText(vor, v::Nom, cols::stationName::Ident), "ABC");
    EXPECT_EQ(cellText(vor, v::Nom, cols::stationName::Name), "Saint Martin");
    EXPECT_EQ(cellText(vor, v::Dme, cols::Value), "N");
    EXPECT_EQ(cellText(vor, v::Tacan, cols::Value), "O");
    EXPECT_EQ(cellText(vor, v::Visible, cols::Value), "N");
    EXPECT_EQ(cellText(vor, v::Comment, cols::Value), "North of the field");
}

TEST(VorDialog, LoadsTheBoxesAndTheUnit)
{
    struct Case {
        const char* flag;
        bool ticked;
        const char* unit;
        int entry;
    };
    // The table expects a box unticked for "N", "n" and "Nope", and ticked for "O", "X" and the
    // empty flag. Units M, FT, KM and NM select entries 0 to 3; an empty or unknown unit falls to
    // entry 0.
    const Case cases[] = {{"O", true, "M", 0},  {"N", false, "FT", 1}, {"", true, "KM", 2},
                          {"n", false, "NM", 3}, {"X", true, "", 0},   {"Nope", false, "miles", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + "/" + c.unit);
        // A fresh bench for each case, so the previous case's flags are gone.
        StationBench bench;
        Object& vor = bench.s.object(Kind::Vor, 1);
        for (int row : {rows::vor::Dme, rows::vor::Visible, rows::vor::Tacan}) {
            vor.value(row) = Cell(c.flag);
        }
        vor.distance(rows::vor::Portee).unit = Cell(c.unit);
        auto d = bench.open(Dlg::Vor);
        for (const char* box : {"CheckDme", "CheckVisible", "CheckTacan"}) {
            EXPECT_EQ(d->findChild<QCheckBox*>(box)->isChecked(), c.ticked) << box;
        }
        EXPECT_EQ(d->findChild<QComboBox*>("ComboPortee")->currentIndex(), c.entry);
    }
}

TEST(NdbDialog, HasNoDmeNorVorTacAndStoresItsRows)
{
    StationBench bench;
    auto d = bench.open(Dlg::Ndb);
    // The NDB dialog has no DME or TACAN boxes at all, not merely hidden ones.
    EXPECT_EQ(d->findChild<QCheckBox*>("CheckDme"), nullptr);
    EXPECT_EQ(d->findChild<QCheckBox*>("CheckTacan"), nullptr);
    setField(*d, "TextFrequence", "1699.9");
    setField(*d, "TextPortee", "25");
    // Entry 2 is kilometers, stored as the unit "KM".
    setField(*d, "ComboPortee", "2");
    d->accept();
    const Object& ndb = bench.s.object(Kind::Ndb, 1);
    EXPECT_EQ(cellText(ndb, rows::ndb::Frequence, cols::Value), "1699.9");
    EXPECT_EQ(cellText(ndb, rows::ndb::Portee, cols::Value), "25");
    EXPECT_EQ(cellText(ndb, rows::ndb::Portee, cols::Unit), "KM");
    // The identifier the bench gave the NDB is kept, since the test never touches that field.
    EXPECT_EQ(cellText(ndb, rows::ndb::Nom, cols::stationName::Ident), "BV");
}

TEST(AtisDialog, KeepsWholeRunwayNumbersAndFoldsTheMessage)
{
    StationBench bench;
    auto d = bench.open(Dlg::Atis);
    // The runways loaded from the bench's ATIS; "09" is shown with its leading zero.
    EXPECT_EQ(fieldText(*d, "TextPistes0"), "18");
    EXPECT_EQ(fieldText(*d, "TextPistes3"), "09");
    setField(*d, "TextPistes0", "09");
    setField(*d, "TextPistes1", "27");
    setField(*d, "TextTexte", QStringLiteral("Piste fermée à l'est\nQNH 1013 (hPa)"));
    d->accept();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    const Object& atis = bench.s.object(Kind::Atis, 1);
    // "09" is stored as the whole number 9, and the field shows "9" after OK.
    EXPECT_EQ(cellText(atis, rows::atis::Pistes, cols::atisRunways::First), "9");
    EXPECT_EQ(cellText(atis, rows::atis::Pistes, cols::atisRunways::First + 1), "27");
    EXPECT_EQ(cellText(atis, rows::atis::Pistes, cols::atisRunways::First + 2), "0");
    EXPECT_EQ(cellText(atis, rows::atis::Pistes, cols::atisRunways::First + 3), "9");
    EXPECT_EQ(fieldText(*d, "TextPistes0"), "9");
    // Accents folded; the line break is kept as the model keeps it (CR).
    EXPECT_EQ(cellText(atis, rows::atis::Texte, cols::Value), "Piste fermee a l'est\rQNH 1013 (hPa)");
    EXPECT_EQ(cellText(atis, rows::atis::Visible, cols::Value), "O");
}

TEST(AtisDialog, MessageHoldsAtMost255Characters)
{
    StationBench bench;
    auto d = bench.open(Dlg::Atis);
    // 300 characters are set, but the field keeps only kMessageLength of them.
    setField(*d, "TextTexte", QString(300, QLatin1Char('a')));
    EXPECT_EQ(fieldText(*d, "TextTexte").size(), frmATI::kMessageLength);
}

TEST(FuelDialog, StoresTheWholeWidthAndItsUnit)
{
    StationBench bench;
    auto d = bench.open(Dlg::Fuel);
    EXPECT_EQ(fieldText(*d, "TextLargeur"), "100");
    // 10.7 is stored as 10, and entry 0 of the unit box is stored as "M".
    setField(*d, "TextLargeur", "10.7");
    setField(*d, "ComboLargeur", "0");
    setField(*d, "TextComment", "Pumps");
    d->accept();
    const Object& fuel = bench.s.record(Record::Fuel);
    EXPECT_EQ(fuel.value(rows::fuel::Largeur).toNumber(), 10.0);
    EXPECT_EQ(cellText(fuel, rows::fuel::Largeur, cols::Unit), "M");
    EXPECT_EQ(cellText(fuel, rows::fuel::Comment, cols::Value), "Pumps");
}

TEST(FuelDialog, EmptyWidthBecomesZero)
{
    StationBench bench;
    auto d = bench.open(Dlg::Fuel);
    setField(*d, "TextLargeur", "");
    // The empty width fails the check, and the field is left showing "0".
    EXPECT_FALSE(d->check());
    EXPECT_EQ(fieldText(*d, "TextLargeur"), "0");
}

TEST(PositionDialog, EmptiesLatitudeAndLongitudeAndStoresTheSettings)
{
    StationBench bench;
    Object& pos = bench.s.object(Kind::Position, 1);
    // The same seven values fill the latitude and longitude rows, from the hemisphere column up to
    // the last column.
    const char* lat[] = {"N", "46", "D", "12", "M", "24.8", "S"};
    for (int c = cols::latlon::Hemisphere; c <= cols::latlon::Last; ++c) {
        pos.cell(rows::position::Latitude, c) = Cell(lat[c - 1]);
        pos.cell(rows::position::Longitude, c) = Cell(lat[c - 1]);
    }
    auto d = bench.open(Dlg::Pos);
    setField(*d, "TextNom", "Stand 4");
    // A heading of 2.9 is stored as "2" and OBI2 0.5 as "0": only the whole part is kept. The
    // frequencies keep their decimals.
    setField(*d, "TextCap", "2.9");
    setField(*d, "TextCom", "121.9");
    setField(*d, "TextNav1", "110.3");
    setField(*d, "TextObi1", "90");
    setField(*d, "TextNav2", "117.95");
    setField(*d, "TextObi2", "0.5");
    d->accept();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    namespace p = rows::position;
    for (int c = cols::latlon::Hemisphere; c <= cols::latlon::Last; ++c) {
        EXPECT_TRUE(pos.cell(p::Latitude, c).isEmpty());
        EXPECT_TRUE(pos.cell(p::Longitude, c).isEmpty());
    }
    EXPECT_EQ(cellText(pos, p::Nom, cols::Value), "Stand 4");
    EXPECT_EQ(cellText(pos, p::Cap, cols::Value), "2");
    EXPECT_EQ(cellText(pos, p::Com, cols::Value), "121.9");
    EXPECT_EQ(cellText(pos, p::Nav1, cols::Value), "110.3");
    EXPECT_EQ(cellText(pos, p::Obi1, cols::Value), "90");
    EXPECT_EQ(cellText(pos, p::Nav2, cols::Value), "117.95");
    EXPECT_EQ(cellText(pos, p::Obi2, cols::Value), "0");
    // Position and the other rows stay as they were.
    EXPECT_EQ(pos.value(p::PosX).toNumber(), 100);
}

// A French system writes and reads numbers with a decimal comma; the model
// and the project file keep the point.
TEST(DecimalComma, FieldsShowAndReadTheLocaleSeparator)
{
    // A French locale for this test, whose decimal separator is the comma.
    LocaleScope french(QLocale(QLocale::French, QLocale::France));
    StationBench bench;
    bench.s.object(Kind::Vor, 1).value(rows::vor::Frequence) = Cell(114.5);
    auto vor = bench.open(Dlg::Vor, Language::French);
    // The model's 114.5 is shown with the locale's comma.
    EXPECT_EQ(fieldText(*vor, "TextFrequence"), QStringLiteral("114,5"));
    setField(*vor, "TextFrequence", "117,95");
    // "1,5" in entry 2 (kilometers) is read as 1.5 km and stored as its whole part, 1.
    setField(*vor, "TextPortee", "1,5");
    setField(*vor, "ComboPortee", "2");
    vor->accept();
    ASSERT_EQ(vor->result(), QDialog::Accepted);
    EXPECT_EQ(cellText(bench.s.object(Kind::Vor, 1), rows::vor::Frequence, cols::Value), "117.95");
    EXPECT_EQ(cellText(bench.s.object(Kind::Vor, 1), rows::vor::Portee, cols::Value), "1");
    // The written file keeps the point, in the project file's own line format.
    EXPECT_NE(projectFileText(bench.s, "t.brv", "now").find("-FREQUENCE =  117.95 "), std::string::npos);

    // A comma beyond the band is refused like its point form.
    auto again = bench.open(Dlg::Vor, Language::French);
    // 117,96 is read as 117.96, just above 117.95, so it fails like "117.96" would.
    setField(*again, "TextFrequence", "117,96");
    EXPECT_FALSE(again->check());

    auto pos = bench.open(Dlg::Pos, Language::French);
    setField(*pos, "TextCom", "122,8");
    setField(*pos, "TextCap", "1,5");
    pos->accept();
    ASSERT_EQ(pos->result(), QDialog::Accepted);
    // A heading of "1,5" becomes 1. Had the comma been dropped, it would have read 15.
    EXPECT_EQ(fieldText(*pos, "TextCap"), "1");
    EXPECT_EQ(cellText(bench.s.object(Kind::Position, 1), rows::position::Com, cols::Value), "122.8");

    // "1,5" is one and a half, never fifteen.
    auto fuel = bench.open(Dlg::Fuel, Language::French);
    setField(*fuel, "TextLargeur", "10,5");
    fuel->accept();
    // "10,5" gives 10: read as 10.5, then cut to its whole part.
    EXPECT_EQ(bench.s.record(Record::Fuel).value(rows::fuel::Largeur).toNumber(), 10.0);
}

// ---------------------------------------------------------------------------
// Dynamic objects

QStringList shownColourLabels(QWidget& d)
{
    // Walks the colour slots in order. A slot's label and box must be shown or hidden together,
    // and the captions of shown slots are gathered in slot order.
    QStringList labels;
    for (int i = 0; i < frmDyn::kColourBoxes; ++i) {
        auto* label = d.findChild<QLabel*>(QStringLiteral("LabelCouleur%1").arg(i));
        auto* box = d.findChild<QAbstractButton*>(QStringLiteral("PicCouleur%1").arg(i));
        EXPECT_EQ(label->isHidden(), box->isHidden());
        if (!box->isHidden()) {
            labels << label->text();
        }
    }
    return labels;
}

TEST(DynamicDialog, EachTypeShowsItsColourBoxes)
{
    struct Case {
        int entry;
        Language language;
        QStringList labels;
    };
    // Entries 1 and 4 show no colour box in either language; the others list their parts in slot
    // order.
    const Case cases[] = {
        {0, Language::English, {"Nose", "Upper body", "Down body", "Tail", "Wings"}},
        {0, Language::French, {"Nez", "Haut du fuselage", "Bas du fuselage", "Queue", "Ailes"}},
        {1, Language::English, {}},
        {2, Language::English, {"Body", "Wings", "Tail", "Engines"}},
        {2, Language::French, {"fuselage", "Ailes", "Queue", "Réacteurs"}},
        {3, Language::English, {"Nose", "Body", "Wings", "Tail", "Engines"}},
        {3, Language::French, {"Nez", "Fuselage", "Ailes", "Queue", "Réacteurs"}},
        {4, Language::English, {}},
        {4, Language::French, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        StationBench bench;
        auto d = bench.open(Dlg::Dyn, c.language);
        // A combo box field is set by passing the entry's index as text.
        setField(*d, "ComboType", QString::number(c.entry));
        EXPECT_EQ(shownColourLabels(*d), c.labels);
    }
}

TEST(DynamicDialog, TypeListInBothLanguages)
{
    StationBench bench;
    for (Language l : {Language::English, Language::French}) {
        auto d = bench.open(Dlg::Dyn, l);
        auto* box = d->findChild<QComboBox*>("ComboType");
        QStringList items;
        for (int i = 0; i < box->count(); ++i) {
            items << box->itemText(i);
        }
        EXPECT_EQ(items, l == Language::English
                             ? QStringList({"Cessna", "Military jet (f18)", "Learjet", "Airliner", "Yellow truck"})
                             : QStringList({"Cessna", "Jet militaire (f18)", "Learjet", "Biréacteur commercial",
                                            "Camion jaune"}));
        QStringList details;
        // The five density options, from very sparse to very dense.
        for (int i = 0; i < 5; ++i) {
            details << d->findChild<QRadioButton*>(QStringLiteral("OptionDetail%1").arg(i))->text();
        }
        EXPECT_EQ(details, l == Language::English
                               ? QStringList({"Very sparse", "Sparse", "Normal", "Dense", "Very dense"})
                               : QStringList({"Très clairsemé", "Clairsemé", "Normal", "Dense", "Très dense"}));
    }
}

TEST(DynamicDialog, LoadsAndStoresTypeColoursDensityAndHeading)
{
    StationBench bench;
    Object& dyn = bench.s.object(Kind::Dyn, 1);
    namespace y = rows::dyn;
    // The lowercase type "learjet" loads as entry 2, and "DENSE" ticks OptionDetail3.
    dyn.value(y::Type) = Cell("learjet");
    // Colour codes for slots 1 to 5. "F" and "5" have one digit and are shown padded to "0F" and
    // "05".
    const char* codes[] = {"F", "0F", "5", "7e", "14"};
    for (int i = 0; i < 5; ++i) {
        dyn.cell(y::Couleur, i + 1) = Cell(codes[i]);
    }
    dyn.value(y::Detail) = Cell("DENSE");
    dyn.value(y::Orientation) = Cell("45");
    auto d = bench.open(Dlg::Dyn);
    EXPECT_EQ(d->findChild<QComboBox*>("ComboType")->currentIndex(), 2);
    EXPECT_TRUE(d->findChild<QRadioButton*>("OptionDetail3")->isChecked());
    // Codes shorter than two digits get a leading 0.
    EXPECT_EQ(d->findChild<QAbstractButton*>("PicCouleur0")->text(), "0F");
    EXPECT_EQ(d->findChild<QAbstractButton*>("PicCouleur2")->text(), "05");

    // A click on a shown box asks the chooser; a hidden box asks nothing.
    auto* dialog = static_cast<frmDyn*>(d.get());
    QStringList asked;
    // Replaces the colour chooser with one that records the code it is given and always returns
    // "7E".
    dialog->setColourPicker([&asked](const QString& code) {
        asked << code;
        return QStringLiteral("7E");
    });
    d->findChild<QAbstractButton*>("PicCouleur1")->click();
    EXPECT_EQ(asked, QStringList({"0F"}));
    EXPECT_EQ(d->findChild<QAbstractButton*>("PicCouleur1")->text(), "7E");

    // The truck hides every box; the codes are written all the same.
    setField(*d, "ComboType", "4");
    d->findChild<QAbstractButton*>("PicCouleur3")->click();
    EXPECT_EQ(asked.size(), 1);
    setField(*d, "TextOrientation", "1.5");
    d->findChild<QRadioButton*>("OptionDetail4")->setChecked(true);
    setField(*d, "TextComment", "Fuel truck");
    d->accept();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(cellText(dyn, y::Type, cols::Value), "TRUCK");
    EXPECT_EQ(cellText(dyn, y::Orientation, cols::Value), "1");
    // Slot 1 holds the chosen "7E", and slots 0 and 2 the padded codes. Slots 3 and 4 keep their
    // loaded text, including the lowercase "7e", although the truck hides their boxes.
    const char* stored[] = {"0F", "7E", "05", "7e", "14"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cellText(dyn, y::Couleur, i + 1), stored[i]) << i;
    }
    // OptionDetail4 is stored as "VERYDENSE", and entry 4 of the type list as "TRUCK".
    EXPECT_EQ(cellText(dyn, y::Detail, cols::Value), "VERYDENSE");
    EXPECT_EQ(cellText(dyn, y::Comment, cols::Value), "Fuel truck");
}

TEST(DynamicDialog, KeepsATypeItDoesNotList)
{
    StationBench bench;
    Object& dyn = bench.s.object(Kind::Dyn, 1);
    // A type the list does not hold is shown as the combo's current text. It has no colour boxes
    // and is written back unchanged on OK.
    dyn.value(rows::dyn::Type) = Cell("HELI");
    auto d = bench.open(Dlg::Dyn);
    auto* box = d->findChild<QComboBox*>("ComboType");
    EXPECT_EQ(box->currentText(), "HELI");
    EXPECT_TRUE(shownColourLabels(*d).isEmpty());
    setField(*d, "TextOrientation", "90");
    d->accept();
    EXPECT_EQ(cellText(dyn, rows::dyn::Type, cols::Value), "HELI");
    EXPECT_EQ(cellText(dyn, rows::dyn::Orientation, cols::Value), "90");
}

}  // namespace
}  // namespace brv::test
