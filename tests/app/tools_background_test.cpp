// The background map: the picture header, the placement of the picture
// under the map, the import dialog's checks and texts, import and hide from
// File entry 6 with the settings file, the keys that move the picture, the
// stored picture coming back with every map, a picture file that goes away
// and the map export.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

#include "background/bmp_info.h"
#include "map/map_canvas.h"
#include "map_test_support.h"
#include "shell/export_map.h"
#include "test_folder.h"
#include "tools/background_map.h"
#include "tools/background_picture.h"
#include "kit/folder_lists.h"
#include "tools/frm_map.h"

namespace brv::test {
namespace {

// A BMP header of the Windows form (54 bytes) with its size and depth.
std::string bmpHeader(std::int32_t w, std::int32_t h, int bits, std::uint32_t infoSize = 40)
{
    // Builds the bytes in little-endian order: 2 bytes of "BM", four 4-byte file-header fields (18
    // bytes in all), then the info block. With the 40-byte form that makes 54 bytes; with the
    // 12-byte form it makes 26. No pixel data follows, so the result is only good for reading the
    // header.
    std::string b = "BM";
    // Writes the low n bytes of v, lowest first. Positions from the ninth byte on are written as
    // zero, so put(0, 24) gives 24 bytes of padding.
    auto put = [&b](std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            b.push_back(static_cast<char>(i < 8 ? (v >> (8 * i)) & 0xFF : 0));
        }
    };
    // The file size and the pixel-data offset both claim 54, the length of the 40-byte form,
    // whichever form is built.
    put(54, 4);
    put(0, 4);
    put(54, 4);
    put(infoSize, 4);
    // The old core header keeps width and height as unsigned 16-bit fields, so the function
    // returns here after 26 bytes.
    if (infoSize == 12) {
        // The cast keeps only the low 16 bits, so a width above 65535 would wrap in this form.
        put(static_cast<std::uint16_t>(w), 2);
        put(static_cast<std::uint16_t>(h), 2);
        put(1, 2);
        put(static_cast<std::uint16_t>(bits), 2);
        return b;
    }
    // A negative height (a top-down picture) goes in as its two's-complement bit pattern.
    put(static_cast<std::uint32_t>(w), 4);
    put(static_cast<std::uint32_t>(h), 4);
    put(1, 2);
    put(static_cast<std::uint16_t>(bits), 2);
    // Compression, image size, resolutions and colour counts are all zero; this brings the header
    // to 54 bytes.
    put(0, 24);
    return b;
}

// A picture file of one colour (Qt writes 24-bit BMP files).
QString writePicture(const QString& path, QSize size, QColor colour)
{
    // EXPECT_TRUE and not ASSERT_TRUE, because gtest's ASSERT macros can only be used in functions
    // that return void.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "BMP")) << path.toStdString();
    return path;
}

TEST(BmpInfo, SizeAndDepthFromTheHeader)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        int w, h, bits;
    };
    // What the cases require of readBmpInfo: a negative height reads as its size (-300 gives 300),
    // and 65537 reads as 1, so only the low 16 bits of width and height count. 24 bytes are
    // enough, with depth 0 when the depth field is missing. 23 bytes, a different signature and
    // empty input give no value.
    const Case cases[] = {
        {"24-bit", bmpHeader(400, 300, 24), true, 400, 300, 24},
        {"1-bit", bmpHeader(17, 5, 1), true, 17, 5, 1},
        {"top-down lines", bmpHeader(32, -300, 8), true, 32, 300, 8},
        {"low halves of large numbers", bmpHeader(70000, 65537, 4), true, 70000 & 0xFFFF, 1, 4},
        {"old 12-byte header", bmpHeader(64, 48, 8, 12), true, 64, 48, 8},
        {"first 24 bytes only", bmpHeader(400, 300, 24).substr(0, 24), true, 400, 300 & 0xFFFF, 0},
        {"too short", bmpHeader(400, 300, 24).substr(0, 23), false, 0, 0, 0},
        {"not a BMP", "GIF89a" + std::string(40, '\1'), false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto info = bmp::readBmpInfo(c.bytes);
        // ASSERT ends the whole test at the first case whose success flag differs, so the field
        // checks below never read an empty optional.
        ASSERT_EQ(info.has_value(), c.read);
        if (info) {
            EXPECT_EQ(info->width, c.w);
            EXPECT_EQ(info->height, c.h);
            EXPECT_EQ(info->bitsPerPixel, c.bits);
        }
    }
}

TEST(BmpInfo, InformationTextInBothLanguages)
{
    const bmp::BmpInfo rgb{400, 300, 24};
    // 24 bits is 2^24 = 16,777,216 colours, shortened to one decimal. The French text uses a comma
    // as the decimal point and its own label.
    EXPECT_EQ(bmp::pictureInfoText(rgb, Language::English), "Image : 400 x 300 pixels, 16.7 million colors");
    EXPECT_EQ(bmp::pictureInfoText(rgb, Language::French), "Taille : 400 x 300 pixels, 16,7 millions couleurs");
    EXPECT_EQ(bmp::pictureInfoText({8, 8, 1}, Language::English), "Image : 8 x 8 pixels, 2 colors");
    const struct {
        int bits;
        const char* count;
    } counts[] = {{1, "2"}, {4, "16"}, {8, "256"}, {16, "16.7 million"}, {32, "16.7 million"}, {0, ""}, {2, ""}};
    for (const auto& c : counts) {
        EXPECT_EQ(bmp::colourCountText(c.bits, Language::English), c.count) << c.bits;
    }
}

TEST(BackgroundPlacement, CentreAndSizeFromViewResolutionAndOffset)
{
    struct Case {
        const char* what;
        bmp::BackgroundView view;
        bmp::BackgroundPicture picture;
        bmp::CanvasRect expected;
    };
    // Traces below use canvas size = picture pixels x metres per pixel x map units per metre /
    // view scale, centre = origin + offset / view scale. Example for "offset at view scale 2": 400
    // x 1 / 2 = 200 wide, centre x = 400 + 100 / 2 = 450, left = 450 - 100 = 350.
    const Case cases[] = {
        // 100 pixels per 100 m, one map unit a metre, view scale 2: half size
        // around the origin pixel.
        {"view scale 2", {2, 500, 400, 1}, {100, 0, 0, 400, 300}, {400, 325, 200, 150}},
        // Offset (100, 100) at view scale 1: the centre 100 pixels right of
        // and below the reference point's pixel.
        {"offset 100 100", {1, 500, 400, 1}, {100, 100, 100, 400, 300}, {400, 350, 400, 300}},
        {"offset at view scale 2", {2, 400, 300, 1}, {100, 100, 100, 400, 300}, {350, 275, 200, 150}},
        // 10 pixels per 100 m: a pixel is 10 m; 100 map units a metre.
        {"resolution and project scale", {50, 0, 0, 100}, {10, 0, 0, 40, 30}, {-400, -300, 800, 600}},
        // Halves go to the even pixel: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
        {"halves to even", {1, 2, 3, 1}, {100, 0, 0, 1, 1}, {2, 2, 1, 1}},
    };
    // In the "resolution and project scale" case, 10 m per pixel x 100 units = 1000 units, / 50 =
    // 20 canvas pixels per picture pixel, so 40 x 30 becomes 800 x 600 centred on (0, 0). For
    // "halves to even", left = 2 - 0.5 = 1.5 and top = 3 - 0.5 = 2.5, both rounded to 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = bmp::placeBackground(c.view, c.picture);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.expected) << r->left << " " << r->top << " " << r->width << " " << r->height;
    }
    // No rectangle from a resolution or view scale of 0.
    EXPECT_FALSE(bmp::placeBackground({0, 0, 0, 1}, {100, 0, 0, 10, 10}).has_value());
    // A resolution of 0 pixels per 100 m here.
    EXPECT_FALSE(bmp::placeBackground({1, 0, 0, 1}, {0, 0, 0, 10, 10}).has_value());
}

TEST(BackgroundPlacement, OffsetSettingsAndMovesStayInTheirRange)
{
    // offsetValue reads text as a number: a point or a comma marks the decimals, and halves go to
    // the even number (12.5 -> 12, 13.5 -> 14). Text that is no number gives 0, and values are
    // clamped to 32767.
    EXPECT_EQ(bmp::offsetValue("150"), 150);
    EXPECT_EQ(bmp::offsetValue("-40"), -40);
    EXPECT_EQ(bmp::offsetValue("12.5"), 12);
    EXPECT_EQ(bmp::offsetValue("13,5"), 14);
    EXPECT_EQ(bmp::offsetValue("abc"), 0);
    EXPECT_EQ(bmp::offsetValue(""), 0);
    EXPECT_EQ(bmp::offsetValue("99999"), 32767);
    // movedOffset adds a step and clamps to the signed 16-bit range -32768..32767, so the sum
    // never wraps.
    EXPECT_EQ(bmp::movedOffset(32750, 50), 32767);
    EXPECT_EQ(bmp::movedOffset(-32700, -500), -32768);
    EXPECT_EQ(bmp::movedOffset(100, -50), 50);
}

// ---- drawing ----

struct DrawFixture : ::testing::Test {
    TestFolder folder;
    // The test canvas is 800 x 600. SetUp makes it black, so any pixel that is not black was
    // painted by the picture.
    QImage canvas{800, 600, QImage::Format_RGB32};
    ViewTransform view;
    void SetUp() override
    {
        canvas.fill(Qt::black);
        // View scale 2 with the origin at the canvas centre. At 100 pixels per 100 m, a 400 x 300
        // picture covers 200 x 150 canvas pixels.
        view.setViewScale(2);
        view.setOrigin(400, 300);
    }
    // The header is given here, not read from the file, so a test can state sizes of its own. The
    // depth is always 24.
    BackgroundLayer layer(const QString& path, int w, int h, double scale, int ox = 0, int oy = 0)
    {
        BackgroundLayer l;
        l.path = path;
        l.header = {w, h, 24};
        l.pixelsPer100m = scale;
        l.offsetX = ox;
        l.offsetY = oy;
        return l;
    }
    // Paints straight onto the fixture's canvas with the fixture's view. The cache is optional so
    // that the reload tests can pass one that lasts across calls.
    bool draw(const BackgroundLayer& l, BackgroundPictureFile* cache = nullptr)
    {
        QPainter p(&canvas);
        return GraphBitmap(p, l, view, 1.0, cache);
    }
    // Drops the alpha byte so that colours can be compared as plain 0xRRGGBB values.
    QRgb at(int x, int y) const { return canvas.pixel(x, y) & 0xFFFFFF; }
};

TEST_F(DrawFixture, PictureCoversItsRectangleAndNothingElse)
{
    const QString path = writePicture(folder.file(QStringLiteral("red.bmp")), {400, 300}, QColor(255, 0, 0));
    // View scale 2, offset (100, 100): centre (450, 350), 200 x 150 pixels.
    ASSERT_TRUE(draw(layer(path, 400, 300, 100, 100, 100)));
    const QRgb red = 0xFF0000;
    // The first covered pixel is (350, 275) and the last is (349 + 200, 274 + 150) = (549, 424).
    // The four black checks are one pixel beyond each edge.
    EXPECT_EQ(at(350, 275), red);
    EXPECT_EQ(at(549, 424), red);
    EXPECT_EQ(at(349, 275), 0u);
    EXPECT_EQ(at(350, 274), 0u);
    EXPECT_EQ(at(550, 424), 0u);
    EXPECT_EQ(at(549, 425), 0u);
}

TEST_F(DrawFixture, PictureStretchedFarBeyondTheCanvasKeepsItsParts)
{
    // Left half blue, right half green, stretched so that the canvas shows
    // only a small part around the picture's centre line.
    QImage image(100, 10, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    for (int y = 0; y < 10; ++y) {
        for (int x = 50; x < 100; ++x) {
            image.setPixel(x, y, qRgb(0, 255, 0));
        }
    }
    const QString path = folder.file(QStringLiteral("halves.bmp"));
    ASSERT_TRUE(image.save(path, "BMP"));
    view.setViewScale(1);
    // 0.0001 pixels per 100 m: a picture pixel is 1000 km.
    ASSERT_TRUE(draw(layer(path, 100, 10, 0.0001)));
    EXPECT_EQ(at(300, 300), 0x0000FFu);
    EXPECT_EQ(at(500, 300), 0x00FF00u);
    // The far corners prove that the visible part fills the whole canvas: nothing is clipped or
    // dropped because the full rectangle is huge.
    EXPECT_EQ(at(0, 0), 0x0000FFu);
    EXPECT_EQ(at(799, 599), 0x00FF00u);
}

TEST_F(DrawFixture, MissingOrUnreadablePictureDrawsNothing)
{
    BackgroundPictureFile cache;
    const QString path = writePicture(folder.file(QStringLiteral("pic.bmp")), {40, 30}, QColor(255, 0, 0));
    // The first draw succeeds and fills the cache. The next draws check that a file that has gone,
    // or is damaged, is not drawn from what the cache kept.
    ASSERT_TRUE(draw(layer(path, 40, 30, 10), &cache));
    canvas.fill(Qt::black);
    QFile::remove(path);
    EXPECT_FALSE(draw(layer(path, 40, 30, 10), &cache));
    // The text begins with "BM", so the signature alone is not enough for a picture to be drawn.
    folder.write(QStringLiteral("pic.bmp"), QByteArray("BM not a picture at all"));
    EXPECT_FALSE(draw(layer(path, 40, 30, 10), &cache));
    // The canvas was blackened after the first draw, so black here shows that the failed draws
    // painted nothing.
    EXPECT_EQ(at(400, 300), 0u);
    // Off the canvas: nothing to draw.
    writePicture(path, {40, 30}, QColor(255, 0, 0));
    // 40 pixels x 10 m = 400 units / 2 = 200 wide, but the offset moves the centre to 400 + 20000
    // / 2 = 10400, far off the 800-pixel canvas. GraphBitmap reports false when nothing lands on
    // the canvas.
    EXPECT_FALSE(draw(layer(path, 40, 30, 10, 20000, 0), &cache));
}

TEST_F(DrawFixture, PictureChangedOnDiskIsReadAgain)
{
    BackgroundPictureFile cache;
    const QString path = writePicture(folder.file(QStringLiteral("pic.bmp")), {40, 30}, QColor(255, 0, 0));
    ASSERT_TRUE(draw(layer(path, 40, 30, 10), &cache));
    EXPECT_EQ(at(400, 300), 0xFF0000u);
    // A new picture of another size: the file changed, so it is read again.
    writePicture(path, {41, 30}, QColor(0, 0, 255));
    ASSERT_TRUE(draw(layer(path, 41, 30, 10), &cache));
    EXPECT_EQ(at(400, 300), 0x0000FFu);
}

// ---- import dialog ----

struct DialogFixture : ::testing::Test {
    TestFolder folder;
    ScriptedPrompter prompter;
    RecordingHelp help;
    QString pictures;
    void SetUp() override
    {
        // A "maps" folder with a 24-bit picture, a 1-bit picture, a .bmp that is not a picture,
        // and a text file that the list should leave out.
        pictures = folder.file(QStringLiteral("maps"));
        QDir().mkpath(pictures);
        writePicture(pictures + QStringLiteral("/rgb.bmp"), {400, 300}, QColor(10, 200, 10));
        QImage mono(8, 16, QImage::Format_Mono);
        mono.fill(1);
        ASSERT_TRUE(mono.save(pictures + QStringLiteral("/mono.bmp"), "BMP"));
        folder.write(QStringLiteral("maps/broken.bmp"), QByteArray("not a picture"));
        folder.write(QStringLiteral("maps/notes.txt"), QByteArray("text"));
    }
};

TEST_F(DialogFixture, OpensOnTheProgramFolderWithTheStoredScale)
{
    // An empty file, which still counts as a BMP entry by its name. The copied resource folder is
    // a folder, so it is not listed.
    folder.write(QStringLiteral("here.bmp"), QByteArray());
    frmMap d(Language::English, prompter, &help);
    d.load(folder.path(), QStringLiteral("25"));
    // Compared through cleanPath, because the dialog keeps the folder in that form.
    EXPECT_EQ(d.folder(), QDir::cleanPath(folder.path()));
    EXPECT_EQ(d.findChild<FileList*>(QStringLiteral("File1"))->fileNames(), QStringList{QStringLiteral("here.bmp")});
    EXPECT_EQ(d.scaleText(), QStringLiteral("25"));
    EXPECT_TRUE(d.infoText().isEmpty());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Import background map"));

    // Only BMP pictures are listed; the folder list moves the file list.
    ASSERT_TRUE(d.openFolder(pictures));
    // broken.bmp is listed and notes.txt is not, so the filter goes by extension, not by content.
    EXPECT_EQ(d.findChild<FileList*>(QStringLiteral("File1"))->fileNames(),
              (QStringList{QStringLiteral("broken.bmp"), QStringLiteral("mono.bmp"), QStringLiteral("rgb.bmp")}));
    // A folder that does not exist leaves the lists where they were.
    EXPECT_FALSE(d.openFolder(folder.file(QStringLiteral("none"))));
    // The failed open left the dialog on the pictures folder from before.
    EXPECT_EQ(d.folder(), QDir::cleanPath(pictures));
}

TEST_F(DialogFixture, ChosenFileShowsItsSizeColoursAndPreview)
{
    frmMap d(Language::English, prompter, &help);
    d.load(pictures, QString());
    ASSERT_TRUE(d.chooseFile(QStringLiteral("rgb.bmp")));
    EXPECT_EQ(d.infoText(), QStringLiteral("Image : 400 x 300 pixels, 16.7 million colors"));
    auto* preview = d.findChild<BmpPreview*>(QStringLiteral("PictureTexture"));
    ASSERT_NE(preview, nullptr);
    // The longer side is drawn 256 pixels long and the shape is kept: 400 x 300 gives 256 x 192,
    // and 8 x 16 is enlarged to 128 x 256.
    EXPECT_EQ(preview->drawnSize(), QSize(256, 192));
    ASSERT_TRUE(d.chooseFile(QStringLiteral("mono.bmp")));
    EXPECT_EQ(d.infoText(), QStringLiteral("Image : 8 x 16 pixels, 2 colors"));
    EXPECT_EQ(preview->drawnSize(), QSize(128, 256));
    ASSERT_TRUE(d.chooseFile(QStringLiteral("broken.bmp")));
    EXPECT_TRUE(d.infoText().isEmpty());
    // A file whose header cannot be read shows no text and an empty preview.
    EXPECT_EQ(preview->drawnSize(), QSize(0, 0));

    frmMap f(Language::French, prompter, &help);
    f.load(pictures, QString());
    ASSERT_TRUE(f.chooseFile(QStringLiteral("rgb.bmp")));
    EXPECT_EQ(f.infoText(), QStringLiteral("Taille : 400 x 300 pixels, 16,7 millions couleurs"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Import fond de carte"));
}

TEST_F(DialogFixture, ScaleAndFileChecks)
{
    const QString range = QStringLiteral("Scale value must be numeric, greater than 0 and less than 500 pixels.");
    const QString french = QStringLiteral(
        "La valeur de l'\u00e9chelle doit \u00eatre num\u00e9rique et comprise entre 1 et 500 pixels.");
    struct Case {
        const char* scale;
        const char* file;
        Language language;
        QString message;  // empty: accepted
        const char* focus;
    };
    // 500 and 0.5 pass, while 500.5, 0, negatives, empty and non-numeric text fail. So the range
    // is above 0 up to and including 500, and messages are compared to the exact text.
    const Case cases[] = {
        {"500", "rgb.bmp", Language::English, {}, ""},
        {"0.5", "rgb.bmp", Language::English, {}, ""},
        {"500.5", "rgb.bmp", Language::English, range, "TextGeneralEchelle"},
        {"0", "rgb.bmp", Language::English, range, "TextGeneralEchelle"},
        {"-3", "rgb.bmp", Language::English, range, "TextGeneralEchelle"},
        {"", "rgb.bmp", Language::English, range, "TextGeneralEchelle"},
        {"abc", "rgb.bmp", Language::English, range + QLatin1Char(' '), "TextGeneralEchelle"},
        {"abc", "rgb.bmp", Language::French, french, "TextGeneralEchelle"},
        {"0", "rgb.bmp", Language::French, french, "TextGeneralEchelle"},
        {"100", "", Language::English, QStringLiteral("No file or invalid file selected."), "File1"},
        {"100", "broken.bmp", Language::English, QStringLiteral("No file or invalid file selected."), "File1"},
        {"100", "broken.bmp", Language::French,
         QStringLiteral("Aucun fichier ou fichier invalide s\u00e9lectionn\u00e9."), "File1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scale) + " " + c.file);
        // The prompter is shared by every case, so it is cleared to make each case count only its
        // own messages.
        prompter.clear();
        frmMap d(c.language, prompter, &help);
        d.load(pictures, QString::fromLatin1(c.scale));
        // An empty name leaves no file chosen, to test the "no file" message.
        if (*c.file != '\0') {
            ASSERT_TRUE(d.chooseFile(QString::fromLatin1(c.file)));
        }
        const bool ok = d.check();
        EXPECT_EQ(ok, c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages().empty());
            // On success the chosen path uses the platform's native separators, and the header
            // comes from rgb.bmp (400 pixels wide).
            EXPECT_EQ(d.chosenPath(), QDir::toNativeSeparators(pictures + QStringLiteral("/") + c.file));
            EXPECT_EQ(d.pictureHeader().width, 400);
        } else {
            // A failed check shows exactly one error box and moves focus to the field at fault:
            // the scale box or the file list.
            ASSERT_EQ(prompter.messages().size(), 1u);
            EXPECT_EQ(prompter.messages()[0], c.message);
            EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Error);
            ASSERT_NE(d.focusWidget(), nullptr);
            EXPECT_EQ(d.focusWidget()->objectName().toStdString(), c.focus);
        }
    }
    // An empty scale box becomes "0".
    frmMap d(Language::English, prompter, &help);
    d.load(pictures, QString());
    d.check();
    // check writes "0" back into an empty scale box, so the stored text is never empty.
    EXPECT_EQ(d.scaleText(), QStringLiteral("0"));
}

TEST_F(DialogFixture, HelpTopicAndButtonTexts)
{
    frmMap d(Language::French, prompter, &help);
    d.load(pictures, QString());
    // F1 in the dialog asks the help object for topic 150.
    QTest::keyClick(&d, Qt::Key_F1);
    EXPECT_EQ(help.topics(), std::vector<int>{150});
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("Command3"))->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("Command1"))->text(), QStringLiteral("&Annuler"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("Command2"))->text(), QStringLiteral("A&ide"));
    // The label's buddy is the scale box, so the label's mnemonic moves focus there.
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LabelGeneralEchelle"))->buddy()->objectName(),
              QStringLiteral("TextGeneralEchelle"));
}

// ---- in the main window ----

struct WindowFixture : ::testing::Test {
    TestFolder folder;
    std::unique_ptr<Designer> d;
    QString picture;

    void SetUp() override
    {
        // Each window test has a red 400 x 300 picture in the program folder, which it can import.
        picture = writePicture(folder.file(QStringLiteral("map.bmp")), {400, 300}, QColor(255, 0, 0));
    }
    void start(const Settings& s)
    {
        // The settings file is written before the window is created, so the window starts with
        // these settings.
        folder.writeSettings(s);
        d = std::make_unique<Designer>(folder.path());
        // Allowed here because start returns void.
        ASSERT_TRUE(d->start());
        // The keys of the picture work only while the map is on the screen.
        showWithClientSize(d->window, QSize(900, 700));
    }
    void startWithProject(const Settings& s)
    {
        start(s);
        // A new project puts a map on the screen; the picture and its keys need one.
        d->window.FileNew();
        ASSERT_TRUE(d->window.projectOpen());
    }
    BackgroundMap& background() { return *BackgroundMap::of(d->window); }
    Settings stored() const
    {
        // Reads the settings file back from disk, so the checks see what was saved, not only what
        // the window holds.
        Settings s;
        readSettingsFile(folder.file(QStringLiteral("brenvik.ini")).toStdString(), s);
        return s;
    }
    QString entry6() const { return d->window.menus().fichierChoix[fichier::BackgroundMap]->text(); }
    // A view of our own: view scale 2, the reference point at (450, 350). A
    // picture of 400 x 300 pixels at 100 pixels per 100 m covers 200 x 150
    // canvas pixels there.
    void fixView()
    {
        d->window.canvas()->view().setViewScale(2);
        d->window.canvas()->view().setOrigin(450, 350);
        d->window.redrawMap();
    }
    QRgb canvasPixel(int x, int y) const { return d->window.canvas()->picture().pixel(x, y) & 0xFFFFFF; }
    // The red picture lies exactly where its offset puts it, or nowhere.
    void expectPictureAt(int ox, int oy)
    {
        // The centre is the origin plus the offset halved by view scale 2, and the picture is 200
        // x 150. Example: offset (100, -100) gives left 450 + 50 - 100 = 400 and top 350 - 50 - 75
        // = 225. Pixels one inside each corner are used, so rounding at the edges cannot matter.
        const int left = 450 + ox / 2 - 100;
        const int top = 350 + oy / 2 - 75;
        EXPECT_EQ(canvasPixel(left + 1, top + 1), 0xFF0000u);
        EXPECT_EQ(canvasPixel(left + 198, top + 148), 0xFF0000u);
        EXPECT_NE(canvasPixel(left - 1, top + 1), 0xFF0000u);
        EXPECT_NE(canvasPixel(left + 1, top - 1), 0xFF0000u);
        EXPECT_NE(canvasPixel(left + 200, top + 148), 0xFF0000u);
        EXPECT_NE(canvasPixel(left + 198, top + 150), 0xFF0000u);
    }
    void expectNoPicture()
    {
        // Samples every seventh pixel and skips points beyond the canvas picture, which may be
        // smaller than the 900 x 700 client area.
        for (int y = 0; y < 700; y += 7) {
            for (int x = 0; x < 900; x += 7) {
                if (x < d->window.canvas()->picture().width() && y < d->window.canvas()->picture().height()) {
                    ASSERT_NE(canvasPixel(x, y), 0xFF0000u) << x << " " << y;
                }
            }
        }
    }
};

TEST_F(WindowFixture, ImportDrawsThePictureAndHideForgetsIt)
{
    startWithProject(folder.defaults());
    Form1& w = d->window;
    EXPECT_EQ(entry6(), QStringLiteral("&Import background map"));
    EXPECT_TRUE(w.menus().fichierChoix[fichier::BackgroundMap]->isEnabled());

    // OK of the dialog with a picture chosen and the scale 100.
    frmMap dialog(w.language(), w.prompter(), &w.help(), &w);
    // prepare fills the dialog from the window's state. take then does what the dialog's OK does:
    // it stores the path, the scale and the header.
    background().prepare(dialog);
    ASSERT_TRUE(dialog.openFolder(folder.path()));
    ASSERT_TRUE(dialog.chooseFile(QStringLiteral("map.bmp")));
    dialog.findChild<QLineEdit*>(QStringLiteral("TextGeneralEchelle"))->setText(QStringLiteral("100"));
    ASSERT_TRUE(dialog.check());
    background().take(dialog.chosenPath(), dialog.scaleText(), dialog.pictureHeader());

    EXPECT_TRUE(w.backgroundShown());
    EXPECT_EQ(entry6(), QStringLiteral("&Hide background map"));
    // The path is stored with native separators, as the dialog gives it.
    EXPECT_EQ(stored().bitmapFile, QDir::toNativeSeparators(picture).toStdString());
    EXPECT_EQ(stored().bitmapScale, "100");
    EXPECT_TRUE(background().drawnLastTime());
    fixView();
    expectPictureAt(0, 0);

    // File entry 6 now hides: the file is forgotten, the scale stays.
    w.menus().fichierChoix[fichier::BackgroundMap]->trigger();
    EXPECT_FALSE(w.backgroundShown());
    EXPECT_EQ(entry6(), QStringLiteral("&Import background map"));
    EXPECT_EQ(stored().bitmapFile, "");
    EXPECT_EQ(stored().bitmapScale, "100");
    EXPECT_FALSE(background().drawnLastTime());
    expectNoPicture();

    // Importing again shows the last scale in the box.
    frmMap again(w.language(), w.prompter(), &w.help(), &w);
    background().prepare(again);
    EXPECT_EQ(again.scaleText(), QStringLiteral("100"));

    // In French the entry reads the French texts.
    w.SetLanguage(1);
    EXPECT_EQ(entry6(), QStringLiteral("&Importer fond de carte"));
    // take works the same in French, and the entry switches to its French "hide" text.
    background().take(picture, QStringLiteral("100"), {400, 300, 24});
    EXPECT_EQ(entry6(), QStringLiteral("&Cacher le fond de carte"));
}

TEST_F(WindowFixture, EntrySixOpensTheDialogWhileNoPictureIsShown)
{
    startWithProject(folder.defaults());
    Form1& w = d->window;
    bool seen = false;
    // The entry opens the dialog and waits in its event loop. This zero-delay timer runs inside
    // that loop, finds the visible dialog and cancels it; if trigger returned before the dialog
    // ran, seen would stay false.
    QTimer::singleShot(0, [&seen] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<frmMap*>(top); dialog != nullptr && dialog->isVisible()) {
                seen = true;
                dialog->reject();
            }
        }
    });
    w.menus().fichierChoix[fichier::BackgroundMap]->trigger();
    EXPECT_TRUE(seen);
    // Cancelling stores nothing and shows nothing.
    EXPECT_FALSE(w.backgroundShown());
    EXPECT_EQ(stored().bitmapFile, "");
}

TEST_F(WindowFixture, ThreeShiftCtrlRightPressesAddOneHundredFiftyToOffsetX)
{
    startWithProject(folder.defaults());
    MapCanvas* canvas = d->window.canvas();
    // No picture is imported here: with a map on the screen the keys still move the stored offset.
    // Each press adds 50, giving 50, 100 and 150.
    for (int i = 1; i <= 3; ++i) {
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
        // The settings file is written at every press.
        EXPECT_EQ(stored().offsetX, std::to_string(50 * i));
    }
    EXPECT_EQ(d->window.settings().offsetX, "150");
    EXPECT_EQ(stored().offsetY, "0");
}

TEST_F(WindowFixture, MoveKeysStepsAndDirections)
{
    startWithProject(folder.defaults());
    Form1& w = d->window;
    background().take(picture, QStringLiteral("100"), {400, 300, 24});
    fixView();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int dx, dy;
    };
    // Shift+Ctrl steps 50, Ctrl+Alt steps 10 and Shift+Alt steps 500. Right and down are positive,
    // left and up negative.
    const Case cases[] = {
        {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, -50, 0},
        {Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier, 0, -50},
        {Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, 0, 10},
        {Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, 10, 0},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier, -500, 0},
        {Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier, 0, 500},
        // Other combinations are not the picture's.
        {Qt::Key_Right, Qt::ShiftModifier, 0, 0},
        {Qt::Key_Right, Qt::ControlModifier, 0, 0},
        {Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 0, 0},
        {Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        // The offset is read again before each press, so each case checks only its own step.
        const int x = std::stoi(w.settings().offsetX);
        const int y = std::stoi(w.settings().offsetY);
        QTest::keyClick(w.canvas(), c.key, c.mods);
        EXPECT_EQ(std::stoi(w.settings().offsetX), x + c.dx);
        EXPECT_EQ(std::stoi(w.settings().offsetY), y + c.dy);
    }
    // The picture follows its offset, (-540, 460) now; up moves it north.
    QTest::keyClick(w.canvas(), Qt::Key_Up, Qt::ShiftModifier | Qt::AltModifier);
    expectPictureAt(-540, -40);
}

TEST_F(WindowFixture, KeysDoNothingWithoutAMap)
{
    start(folder.defaults());
    ASSERT_FALSE(d->window.projectOpen());
    // With no project, nudge reports that it did nothing, and the offset stays as stored.
    EXPECT_FALSE(background().nudge(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_EQ(d->window.settings().offsetX, "0");
}

TEST_F(WindowFixture, StoredPictureComesBackWithEveryMapUntilHidden)
{
    Settings s = folder.defaults();
    s.bitmapFile = QDir::toNativeSeparators(picture).toStdString();
    s.bitmapScale = "100";
    s.offsetX = "100";
    s.offsetY = "-100";
    start(s);
    Form1& w = d->window;
    // A stored file alone shows nothing until there is a map.
    EXPECT_FALSE(w.backgroundShown());
    w.FileNew();
    EXPECT_TRUE(w.backgroundShown());
    EXPECT_EQ(entry6(), QStringLiteral("&Hide background map"));
    EXPECT_EQ(background().pathInUse(), QString::fromStdString(s.bitmapFile));
    fixView();
    // The stored offset (100, -100) puts the picture at left 400, top 225.
    expectPictureAt(100, -100);

    // Close drops it; the next map takes it again.
    w.FileClose();
    EXPECT_FALSE(w.backgroundShown());
    EXPECT_EQ(entry6(), QStringLiteral("&Import background map"));
    w.FileNew();
    EXPECT_TRUE(w.backgroundShown());
}

TEST_F(WindowFixture, StoredPictureThatHasGoneIsForgottenSilently)
{
    Settings s = folder.defaults();
    s.bitmapFile = folder.file(QStringLiteral("gone.bmp")).toStdString();
    s.bitmapScale = "100";
    start(s);
    d->window.FileNew();
    // The stored path names a file that does not exist. The new map shows no picture, clears the
    // path on disk and shows no message.
    EXPECT_FALSE(d->window.backgroundShown());
    EXPECT_EQ(stored().bitmapFile, "");
    EXPECT_TRUE(d->prompter.messages().empty());
}

TEST_F(WindowFixture, PictureThatGoesAwayOrBreaksDoesNotBreakTheRedraw)
{
    startWithProject(folder.defaults());
    Form1& w = d->window;
    background().take(picture, QStringLiteral("100"), {400, 300, 24});
    ASSERT_TRUE(background().drawnLastTime());

    QFile::remove(picture);
    fixView();
    // fixView redraws after the file was removed. The draw fails while the picture stays in use.
    EXPECT_FALSE(background().drawnLastTime());
    expectNoPicture();
    // It stays in use, so that File entry 6 can hide it, and no message is shown.
    EXPECT_TRUE(w.backgroundShown());
    EXPECT_TRUE(d->prompter.messages().empty());

    // Bytes with a BMP signature but no valid picture: neither a redraw nor a zoom draws them.
    folder.write(QStringLiteral("map.bmp"), QByteArray("BM\x01\x02 garbage"));
    w.redrawMap();
    EXPECT_FALSE(background().drawnLastTime());
    w.canvas()->zoomIn();
    EXPECT_FALSE(background().drawnLastTime());

    // Back on disk: drawn again.
    writePicture(picture, {400, 300}, QColor(255, 0, 0));
    w.redrawMap();
    EXPECT_TRUE(background().drawnLastTime());

    // A scale setting that is no number draws nothing either.
    w.settings().bitmapScale = "x";
    w.redrawMap();
    EXPECT_FALSE(background().drawnLastTime());
}

// ---- map export ----

TEST(BackgroundExport, ExportedMapShowsTheStoredPicture)
{
    TestFolder folder;
    const QString project = folder.writeProject(QStringLiteral("p.brv"), QStringLiteral("Export"));
    const QString picture = writePicture(folder.file(QStringLiteral("map.bmp")), {20, 20}, QColor(0, 0, 255));
    // Each export reads the settings file written just before it from the program folder, so the
    // two exports differ only in the picture settings. A non-zero result fails with the error
    // text.
    auto exportTo = [&](const QString& out) {
        ExportMapRequest r;
        r.project = project;
        r.output = out;
        r.size = QSize(320, 200);
        QString o, e;
        QTextStream os(&o), es(&e);
        EXPECT_EQ(runExportMap(r, folder.path(), os, es), 0) << e.toStdString();
        // Converted to RGB32 so that pixels can be compared as 0xRRGGBB after masking alpha,
        // whatever format the PNG was saved in.
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    };
    Settings s = folder.defaults();
    folder.writeSettings(s);
    const QImage without = exportTo(folder.file(QStringLiteral("a.png")));
    ASSERT_FALSE(without.isNull());
    // With no picture stored, the exported map is black at this corner.
    EXPECT_EQ(without.pixel(2, 2) & 0xFFFFFF, 0u);

    // A picture of 20 x 20 pixels at 0.01 pixels per 100 m covers 200 km.
    s.bitmapFile = picture.toStdString();
    s.bitmapScale = "0.01";
    folder.writeSettings(s);
    const QImage with = exportTo(folder.file(QStringLiteral("b.png")));
    ASSERT_FALSE(with.isNull());
    // 20 pixels x 10 km = 200 km, wide enough to cover the whole 320 x 200 export, so pixels near
    // opposite corners are both blue.
    EXPECT_EQ(with.pixel(2, 2) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(with.pixel(317, 197) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
}  // namespace brv::test
