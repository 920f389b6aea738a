/*
 * Checks each toolbar picture in its released (_d) and pressed (_b) form under the resource
 * folder: the file exists, its base name has at most eight characters, it loads as a 32 by 32
 * image, and the two forms differ in their pixels.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QString>

namespace {

// The fourteen toolbar pictures, left to right.
const char* const kToolbarPictures[] = {"note04", "disk04", "plane",  "bgl",    "center", "misc18", "misc19",
                                        "rotplu", "rotmoi", "trash0", "twy",    "ins",    "ptnext", "ptprev"};

class ToolbarPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(ToolbarPicture, ReleasedAndPressedPicturesLoad) {
    const QString base = QStringLiteral(BRENVIK_RESOURCES_DIR "/icons/") + QString::fromLatin1(GetParam());
    const QString released = base + QStringLiteral("_d.ico");
    const QString pressed = base + QStringLiteral("_b.ico");
    for (const QString& path : {released, pressed}) {
        const QFileInfo info(path);
        ASSERT_TRUE(info.exists()) << path.toStdString();
        EXPECT_LE(info.completeBaseName().size(), 8) << "8.3 name: " << path.toStdString();
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(32, 32));
    }
    // Converting both to one format compares pixels alone, so a bare format difference cannot pass
    // as a different picture.
    EXPECT_NE(QImage(released).convertToFormat(QImage::Format_RGB32),
              QImage(pressed).convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Map, ToolbarPicture, ::testing::ValuesIn(kToolbarPictures));

}  // namespace
