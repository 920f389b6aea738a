// The colour chooser: its 128 boxes in their rows, the code texts in black
// or white, what a click, Cancel and Escape return, help, and both languages.

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "model/colours.h"
#include "platform/help.h"
#include "kit/colour_chooser.h"

namespace brv::test {
namespace {

// Runs ChooseColour and, once its dialog is up, does `act` on it.
QString chooseWith(Language language, HelpService* help, const QString& code, std::function<void(frmColor&)> act)
{
    // Tests frmColor, the modal colour palette, both as a widget built directly and through
    // ChooseColour, which returns the chosen code text. chooseWith schedules a zero-delay timer
    // before calling ChooseColour, so its callback runs once the dialog's event loop is processing
    // events. The callback finds the dialog as the active modal widget, applies the test's action,
    // and rejects the dialog if it is still visible, so that ChooseColour returns. placeOf and
    // inkOf read the grid position and the rendered pixels of single ColourBox widgets.
    bool seen = false;
    // A zero delay only queues the lambda; it runs after ChooseColour has opened its modal dialog
    // and started processing events.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmColor*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        act(*d);
        // Whatever act did, the dialog must not stay open.
        if (d->isVisible()) {
            d->reject();
        }
    });
    const QString result = ChooseColour(nullptr, language, help, code);
    // seen shows that the callback found the dialog and acted on it.
    EXPECT_TRUE(seen);
    return result;
}

struct Place {
    int row;
    int column;
};

Place placeOf(const frmColor& d, QWidget* w)
{
    // findChild takes the first grid layout under the dialog, the one holding the boxes and the
    // night label.
    auto* grid = d.findChild<QGridLayout*>();
    const int index = grid->indexOf(w);
    // {-1, -1} is returned for a widget the grid does not hold, so the position checks fail rather
    // than read unset values.
    Place p{-1, -1};
    int rowSpan = 0;
    int columnSpan = 0;
    if (index >= 0) {
        grid->getItemPosition(index, &p.row, &p.column, &rowSpan, &columnSpan);
    }
    return p;
}

TEST(ColourChooser, BoxesFillFifteenColumnsWithTheNightRowSecond)
{
    frmColor d(Language::English, nullptr, QStringLiteral("00"));
    struct Case {
        int code;
        int row;
        int column;
    };
    // Codes 0x00 to 0x0E fill row 0, the night row puts 0x0F to 0x16 in columns 7 to 14 beside its
    // label, and from 0x17 on rows of 15 resume at row 2; for 0x7F, 127 - 23 = 104 and 104 / 15 =
    // 6 remainder 14, so row 2 + 6 = 8, column 14.
    const Case cases[] = {
        {0x00, 0, 0},  {0x0E, 0, 14}, {0x0F, 1, 7},  {0x16, 1, 14}, {0x17, 2, 0},
        {0x25, 2, 14}, {0x26, 3, 0},  {0x7F, 8, 14},
    };
    for (const Case& c : cases) {
        const Place p = placeOf(d, d.box(c.code));
        EXPECT_EQ(p.row, c.row) << c.code;
        EXPECT_EQ(p.column, c.column) << c.code;
        // Each box's code text matches colourCodeText for its number.
        EXPECT_EQ(d.box(c.code)->code(), QString::fromStdString(colourCodeText(c.code)));
    }
    auto* night = d.findChild<QLabel*>(QStringLiteral("LabelNight"));
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(night->text(), QStringLiteral("Night illuminated colors :"));
    // The night label sits at the start of row 1.
    EXPECT_EQ(placeOf(d, night).row, 1);
    EXPECT_EQ(placeOf(d, night).column, 0);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Flight Simulator color palette"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("CancelButton"))->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("HelpButton"))->text(), QStringLiteral("&Help"));
    // Help, not Cancel, is the default button.
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("HelpButton"))->isDefault());
    // The title bar offers no close button.
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(ColourChooser, FrenchTexts)
{
    frmColor d(Language::French, nullptr, QStringLiteral("00"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Palette de couleurs Flight Simulator"));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabelNight"))->text(), QStringLiteral("Couleurs éclairées la nuit :"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("CancelButton"))->text(), QStringLiteral("&Annuler"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("HelpButton"))->text(), QStringLiteral("A&ide"));
}

// Counts the pixels of a box picture that are near black and near white.
struct Ink {
    // Pixel counts with all three channels under 40 (black) or over 215 (white).
    int black = 0;
    int white = 0;
    QColor centreLess;  // a pixel of the fill, away from the text
};

Ink inkOf(ColourBox& box)
{
    // A fixed 60 by 30 size keeps the rendering and the fill sample point independent of layout.
    box.resize(60, 30);
    const QImage image = box.grab().toImage();
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 40 && c.green() < 40 && c.blue() < 40) ++ink.black;
            if (c.red() > 215 && c.green() > 215 && c.blue() > 215) ++ink.white;
        }
    }
    // Sampled five pixels in from the left at mid-height, where the code text is not drawn.
    ink.centreLess = image.pixelColor(5, image.height() / 2);
    return ink;
}

TEST(ColourChooser, CodeTextIsBlackOnLightColoursAndWhiteOnTheOthers)
{
    struct Case {
        const char* code;
        QColor fill;
        bool black;
    };
    // Each case gives the expected fill and whether the code text should be black.
    const Case cases[] = {
        {"10", QColor(64, 255, 64), true},
        {"0F", QColor(255, 0, 0), false},
        {"7E", QColor(255, 255, 0), true},
        {"11", QColor(0, 0, 192), false},
        {"45", QColor(255, 255, 255), true},
    };
    for (const Case& c : cases) {
        ColourBox box(QString::fromLatin1(c.code));
        const Ink ink = inkOf(box);
        EXPECT_EQ(ink.centreLess, c.fill) << c.code;
        // On a white fill the fill itself counts as white ink, so only the presence of black text
        // is checked there.
        if (c.fill != QColor(255, 255, 255)) {
            // Text pixels of the wrong colour would show up here.
            EXPECT_EQ(ink.black > 0, c.black) << c.code;
            EXPECT_EQ(ink.white > 0, !c.black) << c.code;
        } else {
            EXPECT_GT(ink.black, 0) << c.code;
        }
    }
}

TEST(ColourChooser, ClickReturnsTheBoxCode)
{
    // A mouse click on box 0x16 ends the dialog with "16"; box 0x0F, in the night row, answers the
    // same way through click().
    const QString got = chooseWith(Language::English, nullptr, QStringLiteral("05"),
                                   [](frmColor& d) { QTest::mouseClick(d.box(0x16), Qt::LeftButton); });
    EXPECT_EQ(got, QStringLiteral("16"));
    const QString night = chooseWith(Language::English, nullptr, QStringLiteral("05"),
                                     [](frmColor& d) { d.box(0x0F)->click(); });
    EXPECT_EQ(night, QStringLiteral("0F"));
}

TEST(ColourChooser, CancelAndEscapeReturnThePresetCode)
{
    // The preset comes back exactly as given, lower-case "2a" included, when no box is clicked.
    const QString cancelled = chooseWith(Language::English, nullptr, QStringLiteral("2a"), [](frmColor& d) {
        // A hovered box is not a choice.
        QTest::mouseMove(d.box(0x30));
        d.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
    });
    EXPECT_EQ(cancelled, QStringLiteral("2a"));
    const QString escaped = chooseWith(Language::French, nullptr, QStringLiteral("7F"), [](frmColor& d) {
        QTest::mouseMove(d.box(0x01));
        // Escape works like Cancel, here in a French dialog.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(escaped, QStringLiteral("7F"));
}

TEST(ColourChooser, PresetBoxIsMarked)
{
    // The preset "1a" is read as hex, so of all kColourCodeCount boxes only box 0x1A is marked
    // current.
    frmColor d(Language::English, nullptr, QStringLiteral("1a"));
    for (int n = 0; n < kColourCodeCount; ++n) {
        EXPECT_EQ(d.box(n)->isCurrent(), n == 0x1A) << n;
    }
}

TEST(ColourChooser, HelpButtonAndF1OpenTopic830)
{
    // RecordingHelp keeps the topic numbers asked for, in order.
    RecordingHelp help;
    chooseWith(Language::English, &help, QStringLiteral("00"), [](frmColor& d) {
        d.findChild<QPushButton*>(QStringLiteral("HelpButton"))->click();
        // F1 opens the same topic as the Help button.
        QTest::keyClick(&d, Qt::Key_F1);
        // Help leaves the chooser open.
        EXPECT_TRUE(d.isVisible());
    });
    // Two requests, one from each route, both for topic 830.
    EXPECT_EQ(help.topics(), (std::vector<int>{830, 830}));
}

}  // namespace
}  // namespace brv::test
