// Numbers typed by the user: the system's decimal separator and "." in
// both languages, and "," as well in the French interface whatever the
// system's locale; the project file keeps ".".

#include <QLineEdit>
#include <QLocale>
#include <optional>
#include <gtest/gtest.h>

#include "editors/building_dialog.h"
#include "editors/object3d_fields.h"
#include "editors/object3d_test_support.h"
#include "editors/stations_support.h"
#include "project/project.h"
#include "kit/designer_dialog.h"
#include "shell/section_fields.h"
#include "shell/section_general.h"
#include "support/project_fixture.h"

namespace brv::test {
namespace {

// The system locale a case runs under: C, French or English.
enum class Sys { C, French, English };

// The C case leaves the switch through break and returns QLocale::c().
QLocale localeOf(Sys s)
{
    switch (s) {
    case Sys::French: return QLocale(QLocale::French, QLocale::France);
    case Sys::English: return QLocale(QLocale::English, QLocale::UnitedStates);
    case Sys::C: break;
    }
    return QLocale::c();
}

// An empty expected value means the text must be refused.
struct NumberCase {
    const char* typed;
    Language language;
    Sys system;
    std::optional<double> expected;
};

const NumberCase kNumbers[] = {
    // The reported case: a French user on a machine whose locale is C.
    {"0,5", Language::French, Sys::C, 0.5},
    {"0,5", Language::English, Sys::C, std::nullopt},
    {"0.5", Language::French, Sys::C, 0.5},
    {"0.5", Language::English, Sys::C, 0.5},
    {" -12,25 ", Language::French, Sys::C, -12.25},
    {",5", Language::French, Sys::C, 0.5},
    {"0,01", Language::French, Sys::C, 0.01},
    {"20", Language::French, Sys::C, 20.0},
    // The system's own separator in both languages.
    {"0,5", Language::French, Sys::French, 0.5},
    {"0,5", Language::English, Sys::French, 0.5},
    {"0.5", Language::English, Sys::French, 0.5},
    {"0.5", Language::French, Sys::French, 0.5},
    // A comma is never a group separator: refused in English, a decimal
    // separator in French.
    {"0,5", Language::English, Sys::English, std::nullopt},
    {"1,000", Language::English, Sys::English, std::nullopt},
    {"0,5", Language::French, Sys::English, 0.5},
    {"1,000", Language::French, Sys::English, 1.0},
    // Both separators, or two commas: not a number.
    {"1,000.5", Language::French, Sys::English, std::nullopt},
    {"1.000,5", Language::French, Sys::C, std::nullopt},
    {"1,5,3", Language::French, Sys::C, std::nullopt},
    {"1,5,3", Language::French, Sys::French, std::nullopt},
    {",", Language::French, Sys::C, std::nullopt},
    {"abc", Language::French, Sys::C, std::nullopt},
    {"", Language::French, Sys::C, std::nullopt},
    {"  ", Language::English, Sys::C, std::nullopt},
    // Only finite numbers: a field never hands "nan" or an infinity to the model.
    {"nan", Language::English, Sys::C, std::nullopt},
    {"inf", Language::French, Sys::C, std::nullopt},
    {"-inf", Language::English, Sys::English, std::nullopt},
    {"1e999", Language::English, Sys::C, std::nullopt},
    {"-1e999", Language::French, Sys::French, std::nullopt},
};

class UserNumbers : public ::testing::TestWithParam<NumberCase> {};

// Runs with the case's system locale in place for the duration of the test through LocaleScope,
// then checks readUserNumber and the two dialog helpers against it.
TEST_P(UserNumbers, ReadInTheLanguageAndTheSystemLocale)
{
    const NumberCase& c = GetParam();
    LocaleScope locale(localeOf(c.system));
    const std::optional<double> v = readUserNumber(QString::fromUtf8(c.typed), c.language);
    // Presence is asserted first, so the value is compared only when both sides hold one.
    ASSERT_EQ(v.has_value(), c.expected.has_value()) << '"' << c.typed << '"';
    if (v) {
        EXPECT_DOUBLE_EQ(*v, *c.expected) << '"' << c.typed << '"';
    }
    // The field helpers of the dialogs read the same way.
    if (QString::fromUtf8(c.typed).trimmed().isEmpty()) {
        EXPECT_EQ(sections::readNumberOrZero(QString::fromUtf8(c.typed), c.language), std::optional<double>(0.0));
    } else {
        EXPECT_EQ(sections::readNumberOrZero(QString::fromUtf8(c.typed), c.language), v) << '"' << c.typed << '"';
    }
    // numericValue is checked only for accepted texts, and its result for refused ones is not
    // tested here.
    if (v) {
        EXPECT_DOUBLE_EQ(numericValue(QString::fromUtf8(c.typed), c.language), *v);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UserNumbers, ::testing::ValuesIn(kNumbers));

TEST(UserNumbers, FieldsReadInTheLanguageOfTheirDialog)
{
    LocaleScope locale(QLocale::c());
    ScriptedPrompter prompter;
    for (Language language : {Language::English, Language::French}) {
        DesignerDialog d(language, prompter, nullptr, 0);
        // The field is a child of the dialog, so languageOf finds the dialog's language and the
        // dialog deletes the field with itself.
        auto* field = new QLineEdit(&d);
        EXPECT_EQ(languageOf(field), language);
        // Under the C locale, "2,5" is accepted only in a French dialog.
        EXPECT_EQ(readUserNumber(field, QStringLiteral("2,5")).has_value(), language == Language::French);
    }
    // Outside a designer dialog: English.
    QLineEdit alone;
    EXPECT_EQ(languageOf(&alone), Language::English);
    EXPECT_FALSE(readUserNumber(&alone, QStringLiteral("2,5")).has_value());
}

// ---- through the dialogs, on a machine whose locale is C ----

struct DialogCase {
    Language language;
    bool accepted;
};

class GeneralScale : public ::testing::TestWithParam<DialogCase> {};

TEST_P(GeneralScale, CommaScaleInTheFrenchInterface)
{
    const DialogCase& c = GetParam();
    LocaleScope locale(QLocale::c());
    ScriptedPrompter prompter;
    frmSecGeneral d(c.language, prompter, nullptr);
    Scenery s = newProject(c.language);
    d.load(s);
    // The scale is typed as "0,5" and the Cormag field as "-2,5", both with a comma.
    d.findChild<QLineEdit*>(QStringLiteral("TextEchelle"))->setText(QStringLiteral("0,5"));
    d.findChild<QLineEdit*>(QStringLiteral("TextCormag"))->setText(QStringLiteral("-2,5"));
    // In English, check refuses at the scale and shows exactly one message, so the Cormag field is
    // not reported as well.
    ASSERT_EQ(d.check(), c.accepted);
    if (!c.accepted) {
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(prompter.messages().back(),
                  QStringLiteral("Scale value must be numeric, greater than 0 and less than 20 cm. "));
        return;
    }
    d.store(s);
    EXPECT_DOUBLE_EQ(s.record(Record::General).value(rows::general::Echelle).toNumber(), 0.5);
    EXPECT_DOUBLE_EQ(s.record(Record::Scene).value(rows::scene::Cormag).toNumber(), -2.5);
    // The project file keeps the point.
    const std::string file = projectFileText(s, "t.brv", "01/01/2000 - 00:00:00");
    const std::size_t at = file.find("-ECHELLE = ");
    ASSERT_NE(at, std::string::npos);
    // Takes the line from "-ECHELLE = " up to its CR and requires ".5" with no comma, so the
    // stored value is written with a point.
    const std::string line = file.substr(at, file.find('\r', at) - at);
    EXPECT_NE(line.find(".5"), std::string::npos) << line;
    EXPECT_EQ(line.find(','), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Languages, GeneralScale,
                         ::testing::Values(DialogCase{Language::French, true}, DialogCase{Language::English, false}));

class StationFrequency : public ::testing::TestWithParam<DialogCase> {};

TEST_P(StationFrequency, CommaFrequencyInTheFrenchInterface)
{
    const DialogCase& c = GetParam();
    LocaleScope locale(QLocale::c());
    StationBench b;
    std::unique_ptr<FacilityDialog> d = b.open(Dlg::Vor, c.language);
    setField(*d, QStringLiteral("TextFrequence"), QStringLiteral("113,55"));
    // On a failure, the last message the prompter showed is printed to help diagnose it.
    ASSERT_EQ(d->check(), c.accepted) << (b.prompter.messages().empty() ? std::string()
                                                                          : b.prompter.messages().back().toStdString());
    if (c.accepted) {
        d->store();
        // The dialog stores the frequency on VOR object 1, and 113,55 must arrive as 113.55.
        EXPECT_DOUBLE_EQ(b.s.object(Kind::Vor, 1).value(rows::vor::Frequence).toNumber(), 113.55);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StationFrequency,
                         ::testing::Values(DialogCase{Language::French, true}, DialogCase{Language::English, false}));

class BuildingSize : public ::testing::TestWithParam<DialogCase> {};

TEST_P(BuildingSize, CommaSizesInTheFrenchInterface)
{
    const DialogCase& c = GetParam();
    LocaleScope locale(QLocale::c());
    OpenDesigner o(c.language);
    const int n = o.add(Kind::Batiment);
    frmBat d(o.w(), n);
    // Sizes are whole tenths of millimetres: the field keeps the whole part.
    d.TextLongueur->setText(QStringLiteral("12,7"));
    d.TextOrientation->setText(QStringLiteral("45,5"));
    ASSERT_EQ(d.check(), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(d.TextLongueur->text(), QStringLiteral("12"));
        d.store();
        EXPECT_DOUBLE_EQ(o.object(Kind::Batiment, n).value(rows::batiment::Longueur).toNumber(), 12.0);
        EXPECT_DOUBLE_EQ(o.object(Kind::Batiment, n).value(rows::batiment::Orientation).toNumber(), 45.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, BuildingSize,
                         ::testing::Values(DialogCase{Language::French, true}, DialogCase{Language::English, false}));

}  // namespace
}  // namespace brv::test
