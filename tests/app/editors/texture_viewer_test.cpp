// Texture files shown as pictures: where the preview looks for them, which
// lengths are textures, the temporary files, and the texture viewer with its
// lists, its BMP files, its two modes and its menu entry.

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "editors/texture_preview.h"
#include "editors/texture_viewer.h"
#include "platform/program_folder.h"
#include "polygon_test_support.h"

namespace brv {
namespace {

using test::child;
using test::PolygonBench;
using test::readFile;
using test::writeFile;

// Two empty texture folders, "one/" and "two/", inside the test folder; search() lists them first
// and second.
struct Textures : PolygonBench {
    Textures() : PolygonBench()
    {
        first = folder.file(QStringLiteral("one/"));
        second = folder.file(QStringLiteral("two/"));
        QDir().mkpath(first);
        QDir().mkpath(second);
    }
    // A search over both folders in that order. It also holds the program folder, where temporary
    // files go, and the header that the BMP output starts with.
    TextureSearch search() { return {{first, second}, w().programFolder(), w().textureHeader()}; }
    // Reads back a file the preview wrote into the program folder, by its name there.
    QByteArray temp(const char* name) { return readFile(programFile(w().programFolder(), QString::fromLatin1(name))); }
    QString first, second;
};

// The picture's top left pixel is the last row's first byte of the texture
// (rows run from the bottom up).
QRgb topLeft(const QImage& picture)
{
    return picture.pixel(0, 0);
}

// A file's length decides its kind: one the length of a raw texture is used as it is, and other
// lengths go through unpacking. A file that gives no whole texture either way is refused.
TEST(TexturePreview, LengthDecidesRawPackedOrNoTexture)
{
    Textures t;
    const std::string raw = test::stripes(1);
    writeFile(t.first + QStringLiteral("raw.r8"), raw);
    std::string packed = test::packTexture(test::stripes(0));
    // Zero bytes after the end code pad the packed file; the preview still reads it as a texture.
    packed.resize(65535, '\0');  // after the end code
    writeFile(t.first + QStringLiteral("packed.r8"), packed);
    // One byte longer than a raw texture, and not a valid packed stream, so it is no texture.
    writeFile(t.first + QStringLiteral("long.r8"), raw + "x");

    const TexturePreview r = ShowTexturePreview(t.search(), QStringLiteral("raw.r8"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.picture.size(), QSize(256, 256));
    // A raw file goes into the BMP temporary file unchanged, right after the header.
    EXPECT_EQ(t.temp(kTextureBmpFile), QByteArray::fromStdString(t.w().textureHeader() + raw));

    const TexturePreview p = ShowTexturePreview(t.search(), QStringLiteral("packed.r8"));
    ASSERT_TRUE(p.ok);
    // A packed file is first written out unpacked, then wrapped in the header like a raw one.
    EXPECT_EQ(t.temp(kUnpackedTextureFile), QByteArray::fromStdString(test::stripes(0)));
    EXPECT_EQ(t.temp(kTextureBmpFile), QByteArray::fromStdString(t.w().textureHeader() + test::stripes(0)));
    // Different top-left pixels show that each picture comes from its own file's bytes.
    EXPECT_NE(topLeft(p.picture), topLeft(r.picture));

    EXPECT_FALSE(ShowTexturePreview(t.search(), QStringLiteral("long.r8")).ok);
}

// The second folder is tried only when the name cannot be read in the first. A file that is there
// but is no texture ends the search.
TEST(TexturePreview, SecondFolderOnlyWhenTheFirstCannotBeRead)
{
    Textures t;
    writeFile(t.second + QStringLiteral("b.r8"), test::stripes(1));
    EXPECT_TRUE(ShowTexturePreview(t.search(), QStringLiteral("b.r8")).ok);

    // A file that is no texture in the first folder is the answer: "ko".
    writeFile(t.first + QStringLiteral("b.r8"), test::stripes(1) + "x");
    EXPECT_FALSE(ShowTexturePreview(t.search(), QStringLiteral("b.r8")).ok);
    // A packed stream that the unpacker rejects also ends the search without a picture.
    writeFile(t.first + QStringLiteral("b.r8"), test::packCodes({'A', 'B', 'C', 300}));
    EXPECT_FALSE(ShowTexturePreview(t.search(), QStringLiteral("b.r8")).ok);

    // A name found in neither folder gives no picture.
    EXPECT_FALSE(ShowTexturePreview(t.search(), QStringLiteral("none.r8")).ok);
}

// outside.r8 sits one level above folder "one/". None of these names may reach it, or any file
// outside the folders: parent steps with either separator, an empty name, a bare "..", and a drive
// prefix.
TEST(TexturePreview, NamesReachNoFurtherThanTheTextureFolders)
{
    Textures t;
    writeFile(t.folder.file(QStringLiteral("outside.r8")), test::stripes(1));
    for (const char* name : {"../outside.r8", "..\\outside.r8", "", "..", "c:outside.r8"}) {
        EXPECT_FALSE(ShowTexturePreview(t.search(), QString::fromLatin1(name)).ok) << name;
    }
}

// The stream unpacks to only 1000 bytes, short of a whole texture, so it is refused.
TEST(TexturePreview, PackedStreamThatDoesNotMakeAWholeTextureIsNone)
{
    Textures t;
    writeFile(t.first + QStringLiteral("short.r8"), test::packTexture(std::string(1000, 'w')));
    EXPECT_FALSE(ShowTexturePreview(t.search(), QStringLiteral("short.r8")).ok);
}

// The folders come in order: the scenery path plus "texture/", then one derived from the program
// folder, then the FS path plus "texture/". For example, "/fs98/" gives "/fs98/texture/".
TEST(TexturePreview, FoldersOfTheSettings)
{
    Settings s;
    ResetSettings(s);
    s.fsSceneryPath = "/fs98/scenery/";
    s.fsPath = "/fs98/";
    EXPECT_EQ(textureFolders(s, QStringLiteral("/prog")),
              (QStringList{QStringLiteral("/fs98/scenery/texture/"), QStringLiteral("/texture/"),
                           QStringLiteral("/fs98/texture/")}));
}

// begin and end are called around unpacking only. The raw file adds nothing, so one pair is
// recorded for two previews.
TEST(TexturePreview, UnpackingIsToldAsItHappens)
{
    Textures t;
    writeFile(t.first + QStringLiteral("p.r8"), test::packTexture(test::lawnTexture()));
    writeFile(t.first + QStringLiteral("r.r8"), test::stripes(1));
    std::vector<std::string> told;
    UnpackFeedback f;
    f.begin = [&told] { told.push_back("begin"); };
    f.end = [&told] { told.push_back("end"); };
    EXPECT_TRUE(ShowTexturePreview(t.search(), QStringLiteral("p.r8"), f).ok);
    EXPECT_TRUE(ShowTexturePreview(t.search(), QStringLiteral("r.r8"), f).ok);
    EXPECT_EQ(told, (std::vector<std::string>{"begin", "end"}));
}

// ---- the viewer ----

TEST(TextureViewer, ListsTheFolderShowsFilesAndMakesBmpFiles)
{
    Textures t;
    writeFile(t.first + QStringLiteral("grass.r8"), test::packTexture(test::stripes(1)));
    writeFile(t.first + QStringLiteral("TARMAC.R8"), test::stripes(0));
    writeFile(t.first + QStringLiteral("bad.r8"), test::stripes(0) + "xy");
    writeFile(t.first + QStringLiteral("notes.txt"), "x");
    QDir().mkpath(t.first + QStringLiteral("sub"));

    frmPolTx v(t.w(), frmPolTx::Mode::Viewer, &t.w());
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Texture file viewer"));
    EXPECT_FALSE(v.drives().isEmpty());
    ASSERT_TRUE(v.setFolder(t.first));
    // Only .r8 names are listed, whatever their case, and they are ordered without regard to case.
    // notes.txt and the sub folder are left out.
    EXPECT_EQ(v.files(), (QStringList{QStringLiteral("bad.r8"), QStringLiteral("grass.r8"), QStringLiteral("TARMAC.R8")}));
    // The BMP button stays disabled until a valid texture is shown.
    auto* bmp = child<QPushButton>(v, "CommandBmp");
    EXPECT_FALSE(bmp->isEnabled());
    auto* dirs = child<QListWidget>(v, "Dir1");
    // The folder list's last entry carries the subfolder's full path, with a trailing slash, as
    // its data.
    EXPECT_EQ(dirs->item(dirs->count() - 1)->data(Qt::UserRole).toString(), t.first + QStringLiteral("sub/"));

    // An invalid file.
    EXPECT_FALSE(v.showFile(QStringLiteral("bad.r8")));
    EXPECT_EQ(v.statusText(), QStringLiteral("This is not a valid FS texture file."));
    EXPECT_FALSE(bmp->isEnabled());
    // A refused file leaves no picture behind.
    EXPECT_TRUE(v.picture().isNull());

    // A packed one, then its BMP file in the program folder.
    ASSERT_TRUE(v.showFile(QStringLiteral("grass.r8")));
    EXPECT_TRUE(bmp->isEnabled());
    EXPECT_EQ(v.statusText(), QString());
    // Cleared so that the one message counted below is the conversion report.
    t.prompter().clear();
    QTest::mouseClick(bmp, Qt::LeftButton);
    // The BMP takes the texture's name with .bmp and holds the header plus the unpacked pixels.
    const QString made = programFile(t.w().programFolder(), QStringLiteral("grass.bmp"));
    EXPECT_EQ(readFile(made), QByteArray::fromStdString(t.w().textureHeader() + test::stripes(1)));
    ASSERT_EQ(t.messages().size(), 1U);
    EXPECT_EQ(t.messages()[0], QStringLiteral("grass.r8 has been converted to ") + made);
    EXPECT_EQ(t.prompter().shown().back().icon, MsgIcon::Information);

    // The pattern, and a change of folder, refresh the list and disable the button.
    v.setPattern(QStringLiteral("*.txt"));
    EXPECT_EQ(v.files(), QStringList{QStringLiteral("notes.txt")});
    EXPECT_FALSE(bmp->isEnabled());
    EXPECT_TRUE(v.setFolder(t.second));
    EXPECT_TRUE(v.files().isEmpty());
    // A folder that does not exist is refused.
    EXPECT_FALSE(v.setFolder(t.folder.file(QStringLiteral("none"))));

    // Viewer mode: Close, no Cancel, help 501.
    EXPECT_EQ(child<QPushButton>(v, "OKButton")->text(), QStringLiteral("&Close"));
    EXPECT_EQ(v.findChild<QPushButton*>(QStringLiteral("CancelButton")), nullptr);
    // F1 asks for help topic 501 in viewer mode.
    QTest::keyClick(&v, Qt::Key_F1);
    EXPECT_EQ(t.help().topics(), std::vector<int>{501});
}

TEST(TextureViewer, FrenchTextsAndChooserMode)
{
    PolygonBench b(Language::French);
    const QString dir = b.folder.file(QStringLiteral("tex/"));
    writeFile(dir + QStringLiteral("lawn.r8"), test::stripes(1));
    frmPolTx v(b.w(), frmPolTx::Mode::Chooser, &b.w());
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Visualisation des fichiers texture"));
    EXPECT_EQ(child<QPushButton>(v, "CancelButton")->text(), QStringLiteral("&Annuler"));
    EXPECT_EQ(child<QPushButton>(v, "HelpButton")->text(), QStringLiteral("A&ide"));
    EXPECT_EQ(child<QPushButton>(v, "CommandBmp")->text(), QStringLiteral("&Créer fichier BMP"));
    ASSERT_TRUE(v.setFolder(dir));
    ASSERT_TRUE(v.showFile(QStringLiteral("lawn.r8")));
    b.prompter().clear();
    // Called directly rather than through the button; it reports in French as well.
    v.createBmp();
    ASSERT_EQ(b.messages().size(), 1U);
    EXPECT_EQ(b.messages()[0], QStringLiteral("Le fichier lawn.r8 a été converti en ") +
                                   programFile(b.w().programFolder(), QStringLiteral("lawn.bmp")));
    // In chooser mode, OK hands back the name of the texture on show.
    v.okClicked();
    EXPECT_EQ(v.chosenName(), QStringLiteral("lawn.r8"));

    // OK without a valid file hands nothing back.
    frmPolTx none(b.w(), frmPolTx::Mode::Chooser, &b.w());
    none.setFolder(dir);
    none.okClicked();
    // OK still accepts the dialog; only the chosen name is empty.
    EXPECT_EQ(none.result(), QDialog::Accepted);
    EXPECT_EQ(none.chosenName(), QString());
}

TEST(TextureViewer, InvalidScenerySettingIsReportedAndDriveCIsShown)
{
    PolygonBench b;
    // A scenery path that does not exist.
    b.w().settings().fsSceneryPath = (b.folder.path() + QStringLiteral("/nothing/")).toStdString();
    frmPolTx v(b.w(), frmPolTx::Mode::Viewer, &b.w());
    v.openFromSettings();
    ASSERT_EQ(b.messages().size(), 1U);
    EXPECT_EQ(b.messages()[0],
              QStringLiteral("Invalid FS path in the Options/Preferences menu. Please reset this path."));
    EXPECT_EQ(b.prompter().shown().back().icon, MsgIcon::Information);
    // After the message the viewer still opens some folder.
    EXPECT_FALSE(v.folder().isEmpty());

    // A scenery folder with its texture folder opens there, saying nothing.
    b.prompter().clear();
    QDir().mkpath(b.folder.file(QStringLiteral("scen/texture")));
    b.w().settings().fsSceneryPath = (b.folder.path() + QStringLiteral("/scen/")).toStdString();
    frmPolTx good(b.w(), frmPolTx::Mode::Viewer, &b.w());
    good.openFromSettings();
    EXPECT_TRUE(b.messages().empty());
    EXPECT_EQ(good.folder(), b.folder.file(QStringLiteral("scen/texture/")));
}

TEST(TextureViewer, ToolsMenuEntryOpensOneViewerThatDoesNotBlock)
{
    PolygonBench b;
    // The first Tools entry opens the viewer, and Ctrl+T is its shortcut.
    QAction* entry = b.w().menus().outilChoix[0];
    EXPECT_TRUE(Form1::handled(entry));
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_EQ(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    QDir().mkpath(b.folder.file(QStringLiteral("scen/texture")));
    b.w().settings().fsSceneryPath = (b.folder.path() + QStringLiteral("/scen/")).toStdString();
    entry->trigger();
    // Lets the opened viewer become visible before the window's children are counted.
    QApplication::processEvents();
    std::vector<frmPolTx*> viewers;
    for (frmPolTx* v : b.w().findChildren<frmPolTx*>()) {
        viewers.push_back(v);
    }
    ASSERT_EQ(viewers.size(), 1U);
    frmPolTx* viewer = viewers[0];
    EXPECT_EQ(viewer->mode(), frmPolTx::Mode::Viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->isModal());
    // A second trigger brings back the open viewer instead of making another.
    entry->trigger();
    EXPECT_EQ(b.w().findChildren<frmPolTx*>().size(), 1);
    EXPECT_EQ(openTextureViewer(b.w()), viewer);
    // The viewer is deleted after it closes. Posted deferred deletes are processed here, so it is
    // gone from the window's children.
    viewer->okClicked();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.w().findChildren<frmPolTx*>().isEmpty());
}

}  // namespace
}  // namespace brv
