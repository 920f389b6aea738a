// The synthetic tile calculator: its fields from the reference point, the
// checks in their order with their messages, the computation shown as row
// and column numbers, the tile size and the dot in the grid picture.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "model/defaults.h"
#include "model/rows.h"
#include "model/scenery.h"
#include "platform/scripted_prompter.h"
#include "tools/frm_out_sy.h"
#include "support/project_fixture.h"

namespace brv {
namespace {

using test::newProject;

// The members are built in declaration order, so prompter and help exist before dialog takes them
// in its constructor. Moving dialog above them would pass it objects not yet constructed.
struct Calculator {
    explicit Calculator(Language language = Language::English) : dialog(language, prompter, &help) {}
    ScriptedPrompter prompter;
    RecordingHelp help;
    frmOutSy dialog;

    // These lookups return nullptr for an unknown name, and the tests use the result without
    // checking it.
    QLineEdit* box(const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QComboBox* combo(const char* name) { return dialog.findChild<QComboBox*>(QString::fromLatin1(name)); }
    QLabel* label(const QString& name) { return dialog.findChild<QLabel*>(name); }
    // Sets the six boxes and the two hemispheres (index 0 North / East).
    void set(int latHemisphere, const char* d1, const char* m1, const char* s1, int lonHemisphere, const char* d2,
             const char* m2, const char* s2)
    {
        combo("ComboLat")->setCurrentIndex(latHemisphere);
        box("TextLat1")->setText(QString::fromLatin1(d1));
        box("TextLat2")->setText(QString::fromLatin1(m1));
        box("TextLat3")->setText(QString::fromLatin1(s1));
        combo("ComboLon")->setCurrentIndex(lonHemisphere);
        box("TextLon1")->setText(QString::fromLatin1(d2));
        box("TextLon2")->setText(QString::fromLatin1(m2));
        box("TextLon3")->setText(QString::fromLatin1(s2));
    }
    // The labels are read as LabelRan_0 to LabelRan_2; the table below lists them top to bottom.
    QStringList rowLabels()
    {
        QStringList l;
        for (int i = 0; i < 3; ++i) l << label(QStringLiteral("LabelRan_%1").arg(i))->text();
        return l;
    }
    // The labels are read as LabelCol_0 to LabelCol_2; the table below lists them left to right.
    QStringList columnLabels()
    {
        QStringList l;
        for (int i = 0; i < 3; ++i) l << label(QStringLiteral("LabelCol_%1").arg(i))->text();
        return l;
    }
    QString size() { return label(QStringLiteral("LabelTaille"))->text(); }
    TileGrid* grid() { return dialog.findChild<TileGrid*>(QStringLiteral("Grid")); }
};

// The tile size as the label writes it, with the system's decimal mark.
QString sizeText(const char* en, const char* number)
{
    // The expected label is built from the given prefix, the number with '.' replaced by the
    // locale's decimal mark, and " km.". For example, "156.263" becomes "156,263" where the mark
    // is a comma.
    return QString::fromUtf8(en) + QString::fromLatin1(number).replace(QLatin1Char('.'), QLocale().decimalPoint()) +
           QStringLiteral(" km.");
}

TEST(TileCalculator, FieldsFromTheReferencePointOrTheDefaults)
{
    Scenery s = newProject();
    Object& ref = s.record(Record::Reference);
    // Each row holds the hemisphere letter, degrees, "D", minutes, "M", seconds and "S". The loop
    // puts entry c - 1 into column c, from the Hemisphere column up to Last.
    const Cell lat[] = {"S", 33, "D", 52, "M", 7.5, "S"};
    const Cell lon[] = {"W", 151, "D", 12, "M", 40, "S"};
    for (int c = cols::latlon::Hemisphere; c <= cols::latlon::Last; ++c) {
        ref.cell(rows::reference::Latitude, c) = lat[c - 1];
        ref.cell(rows::reference::Longitude, c) = lon[c - 1];
    }
    Calculator c;
    c.dialog.load(&s);
    EXPECT_EQ(c.combo("ComboLat")->currentText(), QStringLiteral("South"));
    EXPECT_EQ(c.box("TextLat1")->text(), QStringLiteral("33"));
    EXPECT_EQ(c.box("TextLat2")->text(), QStringLiteral("52"));
    // The seconds are shown in the locale's own number form, so 7.5 may appear as "7,5".
    EXPECT_EQ(c.box("TextLat3")->text(), QLocale().toString(7.5));
    EXPECT_EQ(c.combo("ComboLon")->currentText(), QStringLiteral("West"));
    EXPECT_EQ(c.box("TextLon1")->text(), QStringLiteral("151"));
    // Resolution starts at 1. The row and column labels stay hidden until a computation has run.
    EXPECT_EQ(c.dialog.resolution(), 1);
    EXPECT_TRUE(c.label(QStringLiteral("LabelRan_0"))->isHidden());
    EXPECT_TRUE(c.label(QStringLiteral("LabelCol_2"))->isHidden());

    Calculator none(Language::French);
    // With no project, the fields take the defaults 45 N and 0 E, and the captions follow the
    // French language.
    none.dialog.load(nullptr);
    EXPECT_EQ(none.combo("ComboLat")->currentText(), QStringLiteral("Nord"));
    EXPECT_EQ(none.box("TextLat1")->text(), QStringLiteral("45"));
    EXPECT_EQ(none.box("TextLat2")->text(), QStringLiteral("0"));
    EXPECT_EQ(none.combo("ComboLon")->currentText(), QStringLiteral("Est"));
    EXPECT_EQ(none.box("TextLon1")->text(), QStringLiteral("0"));
    EXPECT_EQ(none.dialog.windowTitle(), QStringLiteral("Calcul position tuile synth\u00e9tique"));
    // The defaults pass every check. Only the first 14 characters of the size label, "Taille bloc
    // : ", are compared, because the number depends on the locale.
    ASSERT_TRUE(none.dialog.compute());
    EXPECT_EQ(none.size().left(14), QStringLiteral("Taille bloc : "));
}

// The checks run in the order latitude degrees, integer degrees, minutes, seconds, then the same
// for longitude, and stop at the first failure. The row "45 0 x 180" has both bad seconds and bad
// longitude degrees, but only the seconds message appears. The English messages end with a space;
// the French ones do not.
TEST(TileCalculator, ChecksInOrderWithTheirMessages)
{
    const QString latDegrees =
        QStringLiteral("Degrees value must be numeric, greater or equal than 0 and less than 90. ");
    const QString lonDegrees =
        QStringLiteral("Degrees value must be numeric, greater or equal than 0 and less than 180. ");
    const QString integer = QStringLiteral("Degrees value must be integer. ");
    const QString minutes =
        QStringLiteral("Minutes value must be numeric, greater or equal than 0 and less than 60. ");
    const QString seconds =
        QStringLiteral("Seconds value must be numeric, greater or equal than 0 and less than 60. ");
    struct Case {
        const char* d1;
        const char* m1;
        const char* s1;
        const char* d2;
        const char* m2;
        const char* s2;
        Language language;
        QString message;
        const char* focus;
    };
    // In each row, d1 to s1 are the latitude boxes, d2 to s2 the longitude boxes, and focus is the
    // box that must hold focus after the failure.
    const Case cases[] = {
        {"90", "0", "0", "0", "0", "0", Language::English, latDegrees, "TextLat1"},
        {"-1", "0", "0", "0", "0", "0", Language::English, latDegrees, "TextLat1"},
        {"abc", "0", "0", "0", "0", "0", Language::English, latDegrees, "TextLat1"},
        {"45.5", "0", "0", "0", "0", "0", Language::English, integer, "TextLat1"},
        {"45", "60", "0", "0", "0", "0", Language::English, minutes, "TextLat2"},
        {"45", "0", "60", "0", "0", "0", Language::English, seconds, "TextLat3"},
        {"45", "0", "x", "180", "0", "0", Language::English, seconds, "TextLat3"},
        {"45", "0", "0", "180", "0", "0", Language::English, lonDegrees, "TextLon1"},
        {"45", "0", "0", "179.5", "0", "0", Language::English, integer, "TextLon1"},
        {"45", "0", "0", "10", "-2", "0", Language::English, minutes, "TextLon2"},
        {"45", "0", "0", "10", "0", "61", Language::English, seconds, "TextLon3"},
        {"90", "0", "0", "0", "0", "0", Language::French,
         QStringLiteral("La valeur en degr\u00e8s doit \u00eatre num\u00e9rique et comprise entre 0 et 90."), "TextLat1"},
        {"0", "0", "0", "200", "0", "0", Language::French,
         QStringLiteral("La valeur en degr\u00e8s doit \u00eatre num\u00e9rique et comprise entre 0 et 180."),
         "TextLon1"},
        {"1.5", "0", "0", "0", "0", "0", Language::French,
         QStringLiteral("La valeur en degr\u00e8s ne doit \u00eatre d\u00e9cimale."), "TextLat1"},
        {"0", "99", "0", "0", "0", "0", Language::French,
         QStringLiteral("La valeur en minutes doit \u00eatre num\u00e9rique et comprise entre 0 et 60."), "TextLat2"},
        {"0", "0", "99", "0", "0", "0", Language::French,
         QStringLiteral("La valeur en secondes doit \u00eatre num\u00e9rique et comprise entre 0 et 60."), "TextLat3"},
    };
    // Each row gets a new dialog with both hemispheres at index 0. A failed compute shows one
    // Error message, puts focus on the bad box and leaves no result.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message.toStdString());
        Calculator c(k.language);
        c.dialog.load(nullptr);
        c.set(0, k.d1, k.m1, k.s1, 0, k.d2, k.m2, k.s2);
        EXPECT_FALSE(c.dialog.compute());
        ASSERT_EQ(c.prompter.messages().size(), 1u);
        EXPECT_EQ(c.prompter.messages()[0], k.message);
        EXPECT_EQ(c.prompter.shown()[0].icon, MsgIcon::Error);
        ASSERT_NE(c.dialog.focusWidget(), nullptr);
        EXPECT_EQ(c.dialog.focusWidget()->objectName().toStdString(), k.focus);
        EXPECT_FALSE(c.dialog.result().has_value());
    }
}

TEST(TileCalculator, BoxesCompletedByTheChecks)
{
    Calculator c;
    c.dialog.load(nullptr);
    // Empty boxes become "0".
    c.set(0, "", "", "", 0, "", "", "");
    ASSERT_TRUE(c.dialog.compute());
    for (const char* name : {"TextLat1", "TextLat2", "TextLat3", "TextLon1", "TextLon2", "TextLon3"}) {
        EXPECT_EQ(c.box(name)->text(), QStringLiteral("0")) << name;
    }
    // Minutes 30.5 with seconds 10: the seconds box is emptied (and so
    // becomes "0"); 30 minutes 30 seconds are used.
    c.set(0, "0", QLocale().toString(30.5).toLatin1().constData(), "10", 0, "0", "0", "0");
    ASSERT_TRUE(c.dialog.compute());
    EXPECT_EQ(c.box("TextLat3")->text(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(c.dialog.latitude(), 30.0 / 60 + 30.0 / 3600);
    // Seconds 12 are used as 12 seconds.
    c.set(1, "0", "1", "12", 1, "2", "3", "4");
    ASSERT_TRUE(c.dialog.compute());
    EXPECT_DOUBLE_EQ(c.dialog.latitude(), -(1.0 / 60 + 12.0 / 3600));
    EXPECT_DOUBLE_EQ(c.dialog.longitude(), -(2 + 3.0 / 60 + 4.0 / 3600));
    // "." is taken as the decimal mark whatever the system's.
    c.set(0, "0", "1.5", "", 0, "0", "0", "0");
    ASSERT_TRUE(c.dialog.compute());
    EXPECT_DOUBLE_EQ(c.dialog.latitude(), 1.5 / 60);
}

// A null size skips the size check, and a null dot skips the dot check. A QPointF of (0, 0) counts
// as null, so no row can expect a dot at the origin.
TEST(TileCalculator, RowsColumnsSizeAndDot)
{
    struct Case {
        const char* what;
        int latHemisphere;
        const char* d1;
        const char* m1;
        int lonHemisphere;
        const char* d2;
        int resolution;
        QStringList rows;     // top to bottom
        QStringList columns;  // left to right
        const char* size;
        QPointF dot;
    };
    const auto L = [](std::initializer_list<const char*> t) {
        QStringList l;
        for (const char* s : t) l << QString::fromLatin1(s);
        return l;
    };
    // The middle row label is the computed row: 1 for 1°30' N, 0 for 0°30' N, -1 for 0°30' S. The
    // column left of 0 wraps to the last column, 255 at resolution 1 and 511 at resolution 2. The
    // size halves from 156.263 km to 78.132 km at resolution 2. At 0 N the dot is at (70, 130). It
    // moves to 87.5 for 0°30' S at resolution 1, and to 95 for 0°30' N at resolution 2.
    const Case cases[] = {
        {"0 N 0 E", 0, "0", "0", 0, "0", 1, L({"1", "0", "-1"}), L({"255", "0", "1"}), "156.263", {70, 130}},
        {"1 30 N, band 1", 0, "1", "30", 0, "0", 1, L({"2", "1", "0"}), L({"255", "0", "1"}), nullptr, {}},
        {"0 30 S", 1, "0", "30", 0, "0", 1, L({"0", "-1", "-2"}), L({"255", "0", "1"}), "156.263", {70, 70 + 17.5}},
        {"1 W", 0, "0", "0", 1, "1", 1, L({"1", "0", "-1"}), L({"254", "255", "0"}), "156.263", {}},
        {"0 30 N at resolution 2", 0, "0", "30", 0, "0", 2, L({"1", "0", "-1"}), L({"511", "0", "1"}), "78.132",
         {70, 130 - 35}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Calculator c;
        c.dialog.load(nullptr);
        c.set(k.latHemisphere, k.d1, k.m1, "0", k.lonHemisphere, k.d2, "0", "0");
        // chooseResolution computes at once: the result is present without an explicit compute().
        c.dialog.chooseResolution(k.resolution);
        ASSERT_TRUE(c.dialog.result().has_value());
        EXPECT_EQ(c.rowLabels(), k.rows);
        EXPECT_EQ(c.columnLabels(), k.columns);
        for (int i = 0; i < 3; ++i) {
            // After a computation, all six labels are shown.
            EXPECT_FALSE(c.label(QStringLiteral("LabelRan_%1").arg(i))->isHidden());
            EXPECT_FALSE(c.label(QStringLiteral("LabelCol_%1").arg(i))->isHidden());
        }
        if (k.size != nullptr) {
            EXPECT_EQ(c.size(), sizeText("Block size : ", k.size));
        }
        if (!k.dot.isNull()) {
            ASSERT_TRUE(c.grid()->dot().has_value());
            EXPECT_NEAR(c.grid()->dot()->x(), k.dot.x(), 1e-9);
            EXPECT_NEAR(c.grid()->dot()->y(), k.dot.y(), 1e-9);
        }
    }
}

TEST(TileCalculator, ResolutionOptionComputesAtOnce)
{
    Calculator c;
    c.dialog.load(nullptr);
    c.set(0, "0", "30", "0", 0, "0", "0", "0");
    auto* second = c.dialog.findChild<QRadioButton*>(QStringLiteral("OptionReso_1"));
    ASSERT_NE(second, nullptr);
    // Shown, so that the options have their places and the click lands on one.
    c.dialog.show();
    // The pending layout and show events are processed so the radio buttons have their final
    // geometry before the click.
    QApplication::processEvents();
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(c.dialog.result().has_value());
    EXPECT_EQ(c.dialog.resolution(), 2);
    // latPercent is 70 and columns is 512 at resolution 2, for 0°30' N.
    EXPECT_EQ(c.dialog.result()->latPercent, 70);
    EXPECT_EQ(c.dialog.result()->columns, 512);
    // The sixth: 32 sub-bands, 8192 columns.
    c.dialog.chooseResolution(6);
    EXPECT_EQ(c.dialog.result()->columns, 8192);
    EXPECT_EQ(c.dialog.result()->row, 11);  // 0.5 degrees / (1.408611 / 32)
}

TEST(TileCalculator, GridPictureLinesAndRedDot)
{
    Calculator c;
    c.dialog.load(nullptr);
    // Before any computation, the picture has black grid lines, for example at (10, 5) and (5,
    // 190), and white cells, as at (40, 40). Masking with 0xFFFFFF drops the alpha byte.
    const QImage before = c.grid()->picture();
    EXPECT_EQ(before.pixel(10, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(before.pixel(5, 190) & 0xFFFFFF, 0u);
    EXPECT_EQ(before.pixel(40, 40) & 0xFFFFFF, 0xFFFFFFu);

    c.set(0, "0", "30", "0", 0, "0", "0", "0");
    c.dialog.chooseResolution(2);
    const QImage after = c.grid()->picture();
    // The dot at (70 + 0, 130 - 35).
    EXPECT_EQ(after.pixel(72, 95) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(after.pixel(68, 93) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(after.pixel(80, 95) & 0xFFFFFF, 0xFF0000u);
    // Lines from 0 to 200 at 10, 70, 130 and 190.
    for (int at : {10, 70, 130, 190}) {
        EXPECT_EQ(after.pixel(at, 1) & 0xFFFFFF, 0u) << at;
        EXPECT_EQ(after.pixel(1, at) & 0xFFFFFF, 0u) << at;
    }
    // The lines stop at 200: the pixel at x = 201 on the line y = 70 is not black.
    EXPECT_NE(after.pixel(201, 70) & 0xFFFFFF, 0u);
}

TEST(TileCalculator, ButtonsHelpAndCaptions)
{
    Calculator c(Language::French);
    c.dialog.load(nullptr);
    auto button = [&c](const char* name) { return c.dialog.findChild<QPushButton*>(QString::fromLatin1(name)); };
    // The resolution caption is the same in both languages, accent included.
    QString resolutionCaption;
    // The resolution caption is found as the label whose buddy is the first resolution option,
    // because that label has no name looked up here.
    for (QLabel* l : c.dialog.findChildren<QLabel*>()) {
        if (l->buddy() != nullptr && l->buddy()->objectName() == QStringLiteral("OptionReso_0")) {
            resolutionCaption = l->text();
        }
    }
    EXPECT_EQ(resolutionCaption, QStringLiteral("&R\u00e9solution :"));
    EXPECT_EQ(button("Command4")->text(), QStringLiteral("Calcul"));
    // Calcul is the default button, so Enter starts a computation.
    EXPECT_TRUE(button("Command4")->isDefault());
    EXPECT_EQ(button("Command3")->text(), QStringLiteral("&Fermer"));
    EXPECT_EQ(button("Command2")->text(), QStringLiteral("A&ide"));
    QTest::keyClick(&c.dialog, Qt::Key_F1);
    // F1 opens help topic 502 for this dialog.
    EXPECT_EQ(c.help.topics(), std::vector<int>{502});
    // Every box reaches its caption's letter and has a name of its own.
    for (const char* name : {"TextLat1", "TextLat2", "TextLat3", "TextLon1", "TextLon2", "TextLon3"}) {
        EXPECT_FALSE(c.box(name)->accessibleName().isEmpty()) << name;
    }
    // The longitude combo gets a French accessible name of its own, apart from its caption.
    EXPECT_EQ(c.combo("ComboLon")->accessibleName(), QStringLiteral("H\u00e9misph\u00e8re de la longitude"));
    EXPECT_EQ(c.combo("ComboLat")->currentText(), QStringLiteral("Nord"));
    EXPECT_EQ(c.combo("ComboLon")->itemText(1), QStringLiteral("Ouest"));
}

}  // namespace
}  // namespace brv
