// BMP pictures: the texture header of the program folder in front of a raw
// texture gives a picture of 256 x 256 pixels, and damaged headers are
// refused without reading past the bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "texture/bmp.h"
#include "texture/texture.h"

namespace brv {
namespace {

std::string textureHeader()
{
    std::ifstream in(BRENVIK_RESOURCES_DIR "/r8bmp.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put32(std::string& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFFU);
    }
}

void put16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFFU);
    b[at + 1] = static_cast<char>(v >> 8);
}

TEST(TextureBmp, HeaderAndRawTextureMakeThePicture)
{
    const std::string header = textureHeader();
    ASSERT_EQ(header.size(), kTextureBmpHeaderSize);
    std::string raw(kRawTextureSize, '\0');
    raw[0] = static_cast<char>(5);                 // bottom row, first pixel: palette 5 (0,0,255)
    raw[255 * 256 + 255] = static_cast<char>(30);  // top row, last pixel: palette 30 (0,255,0)
    const std::string bmp = textureBmp(header, raw);
    EXPECT_EQ(bmp.size(), kTextureBmpHeaderSize + kRawTextureSize);

    const auto h = readBmpHeader(bmp);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->width, 256);
    EXPECT_EQ(h->height, 256);
    EXPECT_EQ(h->bitCount, 8);
    EXPECT_EQ(h->dataOffset, 1078U);
    EXPECT_EQ(h->paletteCount, 256U);
    EXPECT_FALSE(h->topDown);

    const auto picture = decodeBmp(bmp);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->pixels[255 * 256], 0xFF0000FFU);  // bottom left
    EXPECT_EQ(picture->pixels[255], 0xFF00FF00U);        // top right
    EXPECT_EQ(picture->pixels[0], 0xFF000000U);          // palette 0 is black
}

TEST(TextureBmp, ShortHeadersArePaddedAndLongOnesCut)
{
    EXPECT_EQ(textureBmp("BM", "xy"), std::string("BM") + std::string(1076, '\0') + "xy");
    EXPECT_EQ(textureBmp(std::string(2000, 'h'), "").size(), kTextureBmpHeaderSize);
}

// A valid 8-bit picture of 3 x 2 pixels with a 2-colour palette.
std::string smallBmp()
{
    std::string b(14 + 40 + 8 + 8, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, 14 + 40 + 8);
    put32(b, 14, 40);
    put32(b, 18, 3);
    put32(b, 22, 2);
    put16(b, 26, 1);
    put16(b, 28, 8);
    put32(b, 46, 2);
    put32(b, 54, 0x00102030);  // colour 0: r 10, g 20, b 30
    put32(b, 58, 0x00FFFFFF);
    b[62] = 1;  // bottom row
    b[66 + 2] = 7;  // top row, third pixel: beyond the palette
    return b;
}

TEST(TextureBmp, SmallPictureDecodesWithItsPalette)
{
    const auto p = decodeBmp(smallBmp());
    ASSERT_TRUE(p.has_value());
    ASSERT_EQ(p->pixels.size(), 6U);
    EXPECT_EQ(p->pixels[3], 0xFFFFFFFFU);  // bottom row, first pixel: colour 1
    EXPECT_EQ(p->pixels[0], 0xFF102030U);
    EXPECT_EQ(p->pixels[2], 0xFF000000U);  // index 7: black
}

TEST(TextureBmp, DamagedHeadersAreRefused)
{
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
        int width;  // 4 or 2 bytes
    };
    const Case cases[] = {
        {"magic", 0, 'X', 2},
        {"info size beyond the bytes", 14, 4000, 4},
        {"info size too small", 14, 12, 4},
        {"data offset beyond the bytes", 10, 1000, 4},
        {"data offset inside the palette", 10, 56, 4},
        {"width zero", 18, 0, 4},
        {"negative width", 18, 0xFFFFFFFF, 4},
        {"height zero", 22, 0, 4},
        {"huge height", 22, 0x7FFFFFFF, 4},
        {"lowest height", 22, 0x80000000, 4},
        {"four bits", 28, 4, 2},
        {"compressed", 30, 1, 4},
        {"palette beyond the bytes", 46, 200, 4},
        {"palette too large", 46, 300, 4},
        {"two planes", 26, 2, 2},
    };
    ASSERT_TRUE(readBmpHeader(smallBmp()).has_value());
    for (const Case& c : cases) {
        std::string b = smallBmp();
        if (c.width == 4) {
            put32(b, c.at, c.value);
        } else {
            put16(b, c.at, static_cast<std::uint16_t>(c.value));
        }
        EXPECT_FALSE(readBmpHeader(b).has_value()) << c.name;
        EXPECT_FALSE(decodeBmp(b).has_value()) << c.name;
    }
    const std::string whole = smallBmp();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        EXPECT_FALSE(decodeBmp(whole.substr(0, n)).has_value()) << n << " bytes";
    }
}

TEST(TextureBmp, TopDownAndTrueColourPictures)
{
    // 2 x 1 pixels of 24 bits, stored from the top.
    std::string b(14 + 40 + 8, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, 2);
    put32(b, 22, 0xFFFFFFFF);  // height -1
    put16(b, 26, 1);
    put16(b, 28, 24);
    b[54] = 1;  // b g r of the first pixel
    b[55] = 2;
    b[56] = 3;
    const auto p = decodeBmp(b);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->height, 1);
    EXPECT_EQ(p->pixels[0], 0xFF030201U);
}

}  // namespace
}  // namespace brv
