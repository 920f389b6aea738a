// The checks of the station, fuel area, start position and dynamic object
// dialogs: each boundary of each field, in its order, with the message of
// each language and the focus on the field that failed.

#include <QApplication>
#include <vector>

#include "project/project.h"
#include "stations_support.h"

namespace brv::test {
namespace {

// One field to set before OK: the widget's object name and the text put into it. Both point to
// string literals, which live as long as the table.
struct FieldValue {
    const char* field;
    const char* value;
};

// One row of the table: the dialog to open, the fields to set in order, then the expected outcome
// of check(). A null `en` marks a row whose fields all pass; `fr` and `focus` are then not read.
struct CheckCase {
    const char* name;
    Dlg dialog;
    std::vector<FieldValue> fields;  // set before OK
    const char* en;                  // the message; nullptr when the fields pass
    // The expected text when the row runs with Language::French. It is compared byte for byte with
    // the UTF-8 form of the shown message.
    const char* fr;
    const char* focus;               // the field that takes the focus
};

// The VOR band text is also expected from the start position's NAV1 and NAV2 fields. The COM band
// text is expected from the ATIS frequency and the start position's COM field.
const char* const kVorFreqEn = "Frequency must be numeric, from 108.00 to 117.95 Mhz.";
const char* const kVorFreqFr = "La Frequence doit être numérique et comprise entre 108,00 et 117,95 Mhz.";
const char* const kComFreqEn = "Frequency must be numeric, from 118.00 to 135.95 Mhz.";
const char* const kComFreqFr = "La Frequence doit être numérique et comprise entre 118,00 et 135,95 Mhz.";
const char* const kNdbFreqEn = "Frequency must be numeric, from 200 to 1699.9 Khz.";
const char* const kNdbFreqFr = "La Frequence doit être numérique et comprise entre 200 et 1699,9 Khz.";
// Expected from the VOR, NDB and ATIS range fields, whatever unit the range box holds.
const char* const kRangeEn = "Range must be numeric, greater or equal than 1 km and less than 255 km.";
const char* const kRangeFr = "La portée doit être numérique et comprise entre 1 km et 255 km.";
// Expected from both the start position's TextCap and the dynamic object's TextOrientation. The
// OBI fields have messages of their own.
const char* const kHeadingEn = "Heading must be numeric, greater or equal than zero and less than 360 degrees.";
const char* const kHeadingFr = "L'orientation doit être numérique et comprise entre 0 et 359 degrès.";
// Only the fuel area's width field gives this message.
const char* const kWidthEn = "Width value must be numeric,  greater or equal than 10 m and less than 10 km.";
const char* const kWidthFr = "La largeur doit être numérique et comprise entre 10 m et 10 km";
// Expected from each of the four ATIS runway fields, TextPistes0 to TextPistes3.
const char* const kRunwayEn = "Runway ID must be numeric, from 00 to 35.";
const char* const kRunwayFr = "La valeur doit être numérique et comprise entre 00 et 35.";

// Fields are set within their lengths (a heading holds three characters).
// Unit box entries: 0 Meters, 1 Feet, 2 Kilometers, 3 Nautical miles.

#define KEPT_EN(ch) "The character \"" ch "\" cannot be kept in a project file. Please remove it or use another character."
// The accented letters are written as UTF-8 escape bytes. The literal then matches the UTF-8 text
// that toStdString() gives at the comparison. The character `ch` is spliced between quotes by
// literal concatenation, so it must itself be a string literal.
#define KEPT_FR(ch) \
    "Le caract\xC3\xA8re \"" ch "\" ne peut pas \xC3\xAAtre conserv\xC3\xA9 dans un fichier projet. Veuillez le supprimer ou utiliser un autre caract\xC3\xA8re."
// Each refused character gets an English and a French message built from the same two macros, so
// only the named character differs.
const char* const kSemicolonEn = KEPT_EN(";");
const char* const kSemicolonFr = KEPT_FR(";");
const char* const kUnderscoreEn = KEPT_EN("_");
const char* const kUnderscoreFr = KEPT_FR("_");
const char* const kTildeEn = KEPT_EN("~");
const char* const kTildeFr = KEPT_FR("~");
// A non-ASCII character passed as its UTF-8 bytes. The message names it exactly as the field
// received it.
const char* const kStrokeEn = KEPT_EN("\xC5\x81");
const char* const kStrokeFr = KEPT_FR("\xC5\x81");

// Every row runs once per language. The expected outcomes imply that ranges are compared after
// unit conversion: 137 NM is 253.7 km and passes, 138 NM is 255.6 km and fails the 255 km limit.
// Likewise 3281 ft is 1000.05 m and passes, while 999 m fails the 1 km floor. A fuel width of 33
// ft is 10.06 m and passes. Rows that set several fields depend on the dialog's check order,
// because only the first failure is reported.
const std::vector<CheckCase> kCases = {
    // VOR
    {"VorDefaults", Dlg::Vor, {}, nullptr, nullptr, nullptr},
    {"VorFrequencyTop", Dlg::Vor, {{"TextFrequence", "117.95"}}, nullptr, nullptr, nullptr},
    {"VorFrequencyBottom", Dlg::Vor, {{"TextFrequence", "108"}}, nullptr, nullptr, nullptr},
    {"VorFrequencyAbove", Dlg::Vor, {{"TextFrequence", "118"}}, kVorFreqEn, kVorFreqFr, "TextFrequence"},
    {"VorFrequencyBelow", Dlg::Vor, {{"TextFrequence", "107.99"}}, kVorFreqEn, kVorFreqFr, "TextFrequence"},
    {"VorFrequencyText", Dlg::Vor, {{"TextFrequence", "abc"}}, kVorFreqEn, kVorFreqFr, "TextFrequence"},
    {"VorFrequencyEmpty", Dlg::Vor, {{"TextFrequence", ""}}, kVorFreqEn, kVorFreqFr, "TextFrequence"},
    {"VorRangeOneMile", Dlg::Vor, {{"TextPortee", "1"}, {"ComboPortee", "3"}}, nullptr, nullptr, nullptr},
    {"VorRangeHalfKm", Dlg::Vor, {{"TextPortee", "0.5"}, {"ComboPortee", "2"}}, kRangeEn, kRangeFr, "TextPortee"},
    {"VorRange137Miles", Dlg::Vor, {{"TextPortee", "137"}, {"ComboPortee", "3"}}, nullptr, nullptr, nullptr},
    {"VorRange138Miles", Dlg::Vor, {{"TextPortee", "138"}, {"ComboPortee", "3"}}, kRangeEn, kRangeFr, "TextPortee"},
    {"VorRange999Metres", Dlg::Vor, {{"TextPortee", "999"}, {"ComboPortee", "0"}}, kRangeEn, kRangeFr, "TextPortee"},
    {"VorRange3281Feet", Dlg::Vor, {{"TextPortee", "3281"}, {"ComboPortee", "1"}}, nullptr, nullptr, nullptr},
    // 0.6 NM is 1111 m, but the field keeps only its whole part: 0 NM.
    {"VorRangeWholePartZero", Dlg::Vor, {{"TextPortee", "0.6"}, {"ComboPortee", "3"}}, kRangeEn, kRangeFr, "TextPortee"},
    {"VorRangeText", Dlg::Vor, {{"TextPortee", "far"}}, kRangeEn, kRangeFr, "TextPortee"},
    {"VorIdBlanks", Dlg::Vor, {{"TextId", "     "}}, "VOR ID is mandatory.", "L'indicatif du VOR est obligatoire.", "TextId"},
    {"VorIdEmpty", Dlg::Vor, {{"TextId", ""}}, "VOR ID is mandatory.", "L'indicatif du VOR est obligatoire.", "TextId"},
    {"VorIdSplit", Dlg::Vor, {{"TextId", "B VK"}}, "VOR ID must not contain blanks.",
     "L'indicatif du VOR ne doit pas contenir d'espace.", "TextId"},
    {"VorIdPadded", Dlg::Vor, {{"TextId", " BVK "}}, nullptr, nullptr, nullptr},
    {"VorNameBlanks", Dlg::Vor, {{"TextNom", "   "}}, "VOR name is mandatory.", "Le nom du VOR est obligatoire.", "TextNom"},
    // The first failing check in the order wins.
    {"VorOrderFrequencyFirst", Dlg::Vor, {{"TextNom", ""}, {"TextId", ""}, {"TextPortee", "0"}, {"TextFrequence", "1"}},
     kVorFreqEn, kVorFreqFr, "TextFrequence"},
    {"VorOrderRangeBeforeId", Dlg::Vor, {{"TextNom", ""}, {"TextId", ""}, {"TextPortee", "0"}}, kRangeEn, kRangeFr,
     "TextPortee"},
    {"VorOrderIdBeforeName", Dlg::Vor, {{"TextNom", ""}, {"TextId", ""}}, "VOR ID is mandatory.",
     "L'indicatif du VOR est obligatoire.", "TextId"},
    // NDB
    {"NdbFrequency199", Dlg::Ndb, {{"TextFrequence", "199"}}, kNdbFreqEn, kNdbFreqFr, "TextFrequence"},
    {"NdbFrequency200", Dlg::Ndb, {{"TextFrequence", "200"}}, nullptr, nullptr, nullptr},
    {"NdbFrequencyTop", Dlg::Ndb, {{"TextFrequence", "1699.9"}}, nullptr, nullptr, nullptr},
    {"NdbFrequency1700", Dlg::Ndb, {{"TextFrequence", "1700"}}, kNdbFreqEn, kNdbFreqFr, "TextFrequence"},
    {"NdbRange", Dlg::Ndb, {{"TextPortee", "256"}, {"ComboPortee", "2"}}, kRangeEn, kRangeFr, "TextPortee"},
    {"NdbIdBlanks", Dlg::Ndb, {{"TextId", "     "}}, "Ndb ID is mandatory.", "L'indicatif du Ndb est obligatoire.", "TextId"},
    {"NdbNameEmpty", Dlg::Ndb, {{"TextNom", ""}}, "Ndb name is mandatory.", "Le nom du Ndb est obligatoire.", "TextNom"},
    // ATIS
    {"AtisDefaults", Dlg::Atis, {}, nullptr, nullptr, nullptr},
    {"AtisFrequencyTop", Dlg::Atis, {{"TextFrequence", "135.95"}}, nullptr, nullptr, nullptr},
    {"AtisFrequency136", Dlg::Atis, {{"TextFrequence", "136"}}, kComFreqEn, kComFreqFr, "TextFrequence"},
    {"AtisFrequencyVorBand", Dlg::Atis, {{"TextFrequence", "117.95"}}, kComFreqEn, kComFreqFr, "TextFrequence"},
    {"AtisRangeZero", Dlg::Atis, {{"TextPortee", "0"}, {"ComboPortee", "2"}}, kRangeEn, kRangeFr, "TextPortee"},
    {"AtisRunway36", Dlg::Atis, {{"TextPistes2", "36"}}, kRunwayEn, kRunwayFr, "TextPistes2"},
    {"AtisRunway35", Dlg::Atis, {{"TextPistes3", "35"}}, nullptr, nullptr, nullptr},
    {"AtisRunwayNegative", Dlg::Atis, {{"TextPistes0", "-1"}}, kRunwayEn, kRunwayFr, "TextPistes0"},
    {"AtisRunwayEmpty", Dlg::Atis, {{"TextPistes1", ""}}, kRunwayEn, kRunwayFr, "TextPistes1"},
    {"AtisMessageBlanks", Dlg::Atis, {{"TextTexte", "     "}}, "Atis message is mandatory.",
     "Le message Atis  est obligatoire.", "TextTexte"},
    // Fuel area
    {"FuelWidthEmpty", Dlg::Fuel, {{"TextLargeur", ""}}, kWidthEn, kWidthFr, "TextLargeur"},
    {"FuelWidth10Metres", Dlg::Fuel, {{"TextLargeur", "10"}, {"ComboLargeur", "0"}}, nullptr, nullptr, nullptr},
    {"FuelWidth9Metres", Dlg::Fuel, {{"TextLargeur", "9"}, {"ComboLargeur", "0"}}, kWidthEn, kWidthFr, "TextLargeur"},
    {"FuelWidth10Km", Dlg::Fuel, {{"TextLargeur", "10"}, {"ComboLargeur", "2"}}, nullptr, nullptr, nullptr},
    {"FuelWidth11Km", Dlg::Fuel, {{"TextLargeur", "11"}, {"ComboLargeur", "2"}}, kWidthEn, kWidthFr, "TextLargeur"},
    {"FuelWidthHalfKm", Dlg::Fuel, {{"TextLargeur", "0.5"}, {"ComboLargeur", "2"}}, kWidthEn, kWidthFr, "TextLargeur"},
    {"FuelWidth33Feet", Dlg::Fuel, {{"TextLargeur", "33"}, {"ComboLargeur", "1"}}, nullptr, nullptr, nullptr},
    // Start position, in its order: name, heading, COM, OBI1, NAV1, OBI2, NAV2.
    {"PosDefaults", Dlg::Pos, {}, nullptr, nullptr, nullptr},
    {"PosNameBlanks", Dlg::Pos, {{"TextNom", "  "}}, "Location name is mandatory.",
     "Le nom de la position de départ est obligatoire.", "TextNom"},
    {"PosHeading360", Dlg::Pos, {{"TextCap", "360"}}, kHeadingEn, kHeadingFr, "TextCap"},
    {"PosHeading359", Dlg::Pos, {{"TextCap", "359"}}, nullptr, nullptr, nullptr},
    {"PosCom136", Dlg::Pos, {{"TextCom", "136.0"}}, kComFreqEn, kComFreqFr, "TextCom"},
    {"PosComTop", Dlg::Pos, {{"TextCom", "135.95"}}, nullptr, nullptr, nullptr},
    {"PosObi1", Dlg::Pos, {{"TextObi1", "360"}}, "OBI1 must be numeric, greater or equal than zero and less than 360 degrees.",
     "OBI1 doit être numérique et compris entre 0 et 359 degrès.", "TextObi1"},
    {"PosNav1", Dlg::Pos, {{"TextNav1", "118"}}, kVorFreqEn, kVorFreqFr, "TextNav1"},
    {"PosObi2", Dlg::Pos, {{"TextObi2", "-1"}}, "Obi2 must be numeric, greater or equal than zero and less than 360 degrees.",
     "Obi2 doit être numérique et compris entre 0 et 359 degrès.", "TextObi2"},
    {"PosNav2", Dlg::Pos, {{"TextNav2", "107.95"}}, kVorFreqEn, kVorFreqFr, "TextNav2"},
    {"PosOrderObi1BeforeNav1", Dlg::Pos, {{"TextNav1", "1"}, {"TextObi1", "400"}},
     "OBI1 must be numeric, greater or equal than zero and less than 360 degrees.",
     "OBI1 doit être numérique et compris entre 0 et 359 degrès.", "TextObi1"},
    {"PosOrderNav1BeforeObi2", Dlg::Pos, {{"TextObi2", "400"}, {"TextNav1", "1"}}, kVorFreqEn, kVorFreqFr, "TextNav1"},
    // Dynamic object
    {"DynHeading360", Dlg::Dyn, {{"TextOrientation", "360"}}, kHeadingEn, kHeadingFr, "TextOrientation"},
    {"DynHeadingNegative", Dlg::Dyn, {{"TextOrientation", "-1"}}, kHeadingEn, kHeadingFr, "TextOrientation"},
    {"DynHeadingEmpty", Dlg::Dyn, {{"TextOrientation", ""}}, kHeadingEn, kHeadingFr, "TextOrientation"},
    {"DynHeading0", Dlg::Dyn, {{"TextOrientation", "0"}}, nullptr, nullptr, nullptr},
    // Free texts: a character the project file would not give back is
    // refused, named in the message, before anything else is checked.
    {"VorCommentSemicolon", Dlg::Vor, {{"TextComment", "Main rwy; lit at night"}, {"TextFrequence", "1"}}, kSemicolonEn,
     kSemicolonFr, "TextComment"},
    {"VorNameUnderscore", Dlg::Vor, {{"TextNom", "North_VOR"}}, kUnderscoreEn, kUnderscoreFr, "TextNom"},
    {"NdbCommentTilde", Dlg::Ndb, {{"TextComment", "about ~ 3 km"}}, kTildeEn, kTildeFr, "TextComment"},
    {"AtisTextSemicolon", Dlg::Atis, {{"TextTexte", "Wind 270; QNH 1013"}}, kSemicolonEn, kSemicolonFr, "TextTexte"},
    {"FuelCommentNoCode", Dlg::Fuel, {{"TextComment", "\xC5\x81\xC3\xB3" "d\xC5\xBA"}}, kStrokeEn, kStrokeFr, "TextComment"},
    {"PosNameSemicolon", Dlg::Pos, {{"TextNom", "Gate;1"}}, kSemicolonEn, kSemicolonFr, "TextNom"},
    {"DynCommentSemicolon", Dlg::Dyn, {{"TextComment", ";"}}, kSemicolonEn, kSemicolonFr, "TextComment"},
    {"PosCommentEveryKeptSign", Dlg::Pos, {{"TextComment", "caf\xC3\xA9 (\xE2\x82\xAC" "5) #1 = 50% & 'more'"}}, nullptr, nullptr,
     nullptr},
};

// The parameter pairs a table row with a language. Each test builds its own bench, so nothing
// carries over between rows.
class DialogChecks : public ::testing::TestWithParam<std::tuple<CheckCase, Language>> {};

TEST_P(DialogChecks, FirstFailureShowsItsMessageAndTakesTheFocus)
{
    // A structured binding over the tuple; `c` and `language` refer into the parameter that
    // GetParam() returns.
    const auto& [c, language] = GetParam();
    // A fresh bench per run, so the prompter's record starts empty and the scenery holds only the
    // bench's own objects.
    StationBench bench;
    // The project text before any edit, written with a fixed file name and stamp. A later call can
    // then differ only in the object rows, which is how a failed OK is shown to write nothing.
    const std::string before = projectFileText(bench.s, "t.brv", "now");
    auto dialog = bench.open(c.dialog, language);
    for (const FieldValue& f : c.fields) {
        // The value goes through fromUtf8 so the accented and non-ASCII rows reach the field as
        // those characters. The names are plain ASCII, so fromLatin1 is enough for them.
        setField(*dialog, QString::fromLatin1(f.field), QString::fromUtf8(f.value));
    }
    // check() only validates, without closing. The prompt and the focus can then be read while the
    // dialog is still open.
    const bool passed = dialog->check();
    // For a passing row, not even a warning may be shown; any recorded message fails it.
    if (c.en == nullptr) {
        EXPECT_TRUE(passed);
        EXPECT_TRUE(bench.prompter.messages().empty());
        return;
    }
    EXPECT_FALSE(passed);
    // Exactly one prompt: the checks stop at the first failure. ASSERT, because the index 0 below
    // must exist.
    ASSERT_EQ(bench.prompter.shown().size(), 1u);
    EXPECT_EQ(bench.prompter.shown()[0].icon, MsgIcon::Error);
    // The expected text is picked by the run's language; `en` and `fr` are both set on failing
    // rows.
    EXPECT_EQ(bench.prompter.messages()[0].toStdString(), language == Language::French ? c.fr : c.en);
    // ASSERT so that the name lookup on the next line never dereferences a null widget.
    ASSERT_NE(dialog->focusWidget(), nullptr);
    EXPECT_EQ(dialog->focusWidget()->objectName().toStdString(), c.focus);
    // OK on a failed check keeps the dialog open and writes nothing.
    bench.prompter.clear();
    dialog->accept();
    // A failed OK must not hide the dialog; accept() returning with it still visible shows it
    // stayed open.
    EXPECT_TRUE(dialog->isVisible());
    // The same name and stamp as before, so any changed row would make the texts differ.
    EXPECT_EQ(projectFileText(bench.s, "t.brv", "now"), before);
}

// Combine runs every row in English and in French.
INSTANTIATE_TEST_SUITE_P(Table, DialogChecks,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Language::English, Language::French)),
                         [](const auto& info) {
                             // Row names are unique and use only letters and digits, so adding
                             // `_fr` or `_en` gives each run a distinct, valid test name.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Language::French ? "_fr" : "_en");
                         });

}  // namespace
}  // namespace brv::test
