// The window gallery's index: one entry per picture, with the window's
// object name and its title in both languages, whichever language drew
// the pictures.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <gtest/gtest.h>

#include "shell/gallery.h"
#include "test_folder.h"

namespace brv::test {
namespace {

TEST(GalleryIndex, EveryPictureHasItsNameAndBothTitles)
{
    TestFolder folder;
    const QString shots = folder.file(QStringLiteral("shots"));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // The pictures are drawn in French, yet both titles are checked below; a nonzero result fails
    // the test and shows the error text.
    ASSERT_EQ(runGallery(shots, Language::French, QStringLiteral(BRENVIK_SAMPLES_DIR "/demo.brv"), folder.path(), out, err),
              0)
        << errText.toStdString();

    QFile file(QDir(shots).filePath(QStringLiteral("index.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray index = QJsonDocument::fromJson(file.readAll()).array();
    // The list is sorted by name, so it can be compared with the sorted names taken from the
    // index.
    const QStringList pictures = QDir(shots).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    // One index entry for each picture and no more; the name comparison below shows which picture
    // is missing or extra.
    ASSERT_EQ(index.size(), pictures.size());

    QStringList listed;
    QJsonObject osm, main;
    for (const QJsonValue& v : index) {
        const QJsonObject item = v.toObject();
        const QString picture = item[QStringLiteral("picture")].toString();
        listed << picture;
        EXPECT_FALSE(item[QStringLiteral("objectName")].toString().isEmpty()) << picture.toStdString();
        EXPECT_TRUE(item.contains(QStringLiteral("title_en"))) << picture.toStdString();
        EXPECT_TRUE(item.contains(QStringLiteral("title_fr"))) << picture.toStdString();
        // These two entries are kept for the checks after the loop; if one is missing, its object
        // stays empty and those checks fail.
        if (picture == QStringLiteral("frmOsmImport.png")) {
            osm = item;
        }
        if (picture == QStringLiteral("Form1.png")) {
            main = item;
        }
    }
    // The index may list pictures in any order, so the names are sorted before comparing.
    listed.sort();
    EXPECT_EQ(listed, pictures);
    // A dialog whose title differs between the languages: each in its own.
    EXPECT_EQ(osm[QStringLiteral("objectName")].toString(), QStringLiteral("frmOsmImport"));
    EXPECT_EQ(osm[QStringLiteral("title_en")].toString(), QStringLiteral("Import OpenStreetMap"));
    EXPECT_EQ(osm[QStringLiteral("title_fr")].toString(), QStringLiteral("Importer OpenStreetMap"));
    // The main window must have an English title, whatever its text.
    EXPECT_FALSE(main[QStringLiteral("title_en")].toString().isEmpty());
    EXPECT_EQ(main[QStringLiteral("objectName")].toString(), QStringLiteral("Form1"));
}

}  // namespace
}  // namespace brv::test
