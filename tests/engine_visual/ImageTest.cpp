// Decoding pictures: the three formats from bytes and files, names without an extension,
// encoded resources, and damaged or hostile data.
#include <zlib.h>
#include "VisualTest.h"
#include "support/ResourceEncoder.h"
#include "visual/Image.h"

using namespace engine;
using namespace visualtest;

namespace {

// Encodes small pictures in memory, has Image decode them, and compares size, format and pixels
// with the source. For the failure tests the same encoded bytes are cut short or rebuilt with a
// false size or too few rows. The PNG helpers recompute the checksums they affect, so a refusal is
// due to the size or the rows and not to a checksum mismatch. A refused picture must leave the
// image empty, and matching intact data must decode, which shows that the damage made the
// difference.
class ImageTest : public VisualTest {};

TEST_F(ImageTest, DecodesEachFormatFromBytes) {
    const Picture quad = quadrants(6, 4);
    // One flat colour keeps the loss of JPEG coding within the small tolerance below.
    const Picture grey = solidPicture(8, 8, Color4B(90, 160, 30, 255));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Refers to quad or grey, so both must outlive the table.
        const Picture& expected;
        Image::Format format;
        int tolerance; // JPEG is lossy
        bool alpha;
    };
    const Case cases[] = {
        {"PNG", encodePng(quad), quad, Image::Format::PNG, 0, true},
        {"WebP lossless", encodeWebpLossless(quad), quad, Image::Format::WEBP, 0, true},
        {"JPEG", encodeJpeg(grey), grey, Image::Format::JPG, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        Image image;
        ASSERT_TRUE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(image.getFileType(), c.format);
        EXPECT_EQ(image.getWidth(), c.expected.width);
        EXPECT_EQ(image.getHeight(), c.expected.height);
        // Four bytes a pixel even for the JPEG without alpha: 8 x 8 gives 256.
        EXPECT_EQ(image.getDataLen(), static_cast<std::size_t>(c.expected.width * c.expected.height * 4));
        EXPECT_EQ(image.hasAlpha(), c.alpha);
        for (int y = 0; y < c.expected.height; ++y) {
            for (int x = 0; x < c.expected.width; ++x) {
                Color4B got = image.getPixel(x, y), want = c.expected.at(x, y);
                // The colour under a fully transparent pixel is invisible, and a lossless WebP
                // encoder may change it, so only alpha is compared.
                if (want.a == 0) {
                    EXPECT_EQ(got.a, 0) << x << "," << y;
                    continue;
                }
                EXPECT_NEAR(got.r, want.r, c.tolerance) << x << "," << y;
                EXPECT_NEAR(got.g, want.g, c.tolerance) << x << "," << y;
                EXPECT_NEAR(got.b, want.b, c.tolerance) << x << "," << y;
                EXPECT_EQ(got.a, want.a) << x << "," << y;
            }
        }
    }
}

TEST_F(ImageTest, FilesAreToldApartByContentAndPassThroughTheDecoder) {
    const Picture quad = quadrants(4, 4);
    // A downloaded cover without an extension, a WebP behind a .png name, an encoded PNG.
    ASSERT_TRUE(writeFile(writablePath() + "cover", encodeWebpLossless(quad)));
    ASSERT_TRUE(writeFile(writablePath() + "medal.png", encodeWebpLossless(quad)));
    const std::vector<uint8_t> png = encodePng(quad);
    ASSERT_TRUE(testsupport::writeEncodedFile(writablePath() + "secret.png", std::string(png.begin(), png.end())));
    for (const char* name : {"cover", "medal.png", "secret.png"}) {
        SCOPED_TRACE(name);
        Image image;
        // The name gives no usable hint: one file has no extension and another has the wrong one.
        // The format has to come from the bytes.
        ASSERT_TRUE(image.initWithImageFile(writablePath() + name));
        EXPECT_EQ(image.getWidth(), 4);
        EXPECT_EQ(image.getPixel(0, 0), Color4B(255, 0, 0, 255));
        EXPECT_EQ(image.getPixel(3, 3).a, 0);
        EXPECT_EQ(image.getFilePath(), writablePath() + name);
    }
}

TEST_F(ImageTest, RawPixelsAndReadsOutside) {
    const uint8_t px[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Image image;
    // A 2 x 1 picture needs 2 * 1 * 4 = 8 bytes. After the refusal the same object must still
    // accept good data.
    EXPECT_FALSE(image.initWithRawData(px, 4, 2, 1)) << "too few bytes for 2 x 1";
    ASSERT_TRUE(image.initWithRawData(px, 8, 2, 1));
    EXPECT_EQ(image.getPixel(1, 0), Color4B(5, 6, 7, 8));
    // Column 2 is just past the width. Reads outside give transparent black instead of touching
    // the buffer.
    EXPECT_EQ(image.getPixel(2, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(image.getPixel(-1, 0), Color4B(0, 0, 0, 0));
}

// Sets width and height in a PNG's header and mends the header's checksum.
std::vector<uint8_t> withPngSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // Writes a number with its highest byte first, as PNG stores it: 100000 becomes 00 01 86 A0.
    // The vector was passed by value, so the caller's picture stays intact.
    auto put = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    // Has to come after both sizes are written. The checksum covers the chunk type and its 13 data
    // bytes, 17 in all from offset 12, and is stored right behind them.
    put(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

// The PNG's signature and header, then one image-data chunk holding `rows` compressed, and the end.
std::vector<uint8_t> pngWithRows(const std::vector<uint8_t>& png, const std::vector<uint8_t>& rows) {
    // 33 bytes are the 8-byte signature plus the header chunk: length 4, type 4, data 13, checksum
    // 4.
    std::vector<uint8_t> out(png.begin(), png.begin() + 33);
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        const uint32_t n = static_cast<uint32_t>(data.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (24 - 8 * i)));
        // Taken after the length is written, because the checksum covers only type and data, hence
        // n + 4 bytes.
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        const uint32_t crc = static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(n + 4)));
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
    };
    // compressBound() gives the largest possible size. compress() then sets size to what it really
    // used, and the vector is trimmed to that; otherwise the unused zeros would end up in the
    // chunk.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    z.resize(size);
    chunk("IDAT", z);
    chunk("IEND", {});
    return out;
}

TEST_F(ImageTest, DamagedAndHostileDataFailCleanly) {
    const std::vector<uint8_t> png = encodePng(quadrants(4, 4));
    const std::vector<uint8_t> jpeg = encodeJpeg(solidPicture(16, 16, Color4B(9, 9, 9, 255)));
    const std::vector<uint8_t> webp = encodeWebpLossless(quadrants(4, 4));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The cut PNG keeps its 33 header bytes and 7 more. 8192 x 2049 keeps each side within bounds
    // but has 16785408 pixels, over the 16777216 allowed. The short PNG holds one row of 17 bytes,
    // a filter byte and four 4-byte pixels, where four rows are due.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"PNG cut after its header", std::vector<uint8_t>(png.begin(), png.begin() + 40)},
        {"PNG claiming 100000 x 100000", withPngSize(png, 100000, 100000)},
        {"PNG claiming 0 x 4", withPngSize(png, 0, 4)},
        // Past a texture's limits: 8192 a side, 4096 x 4096 in all.
        {"PNG claiming 16384 x 16384", withPngSize(png, 16384, 16384)},
        {"PNG claiming 8193 x 1", withPngSize(png, 8193, 1)},
        {"PNG claiming 8192 x 2049", withPngSize(png, 8192, 2049)},
        {"PNG whose rows end after one", pngWithRows(png, std::vector<uint8_t>(1 + 4 * 4, 0))},
        {"JPEG signature only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 3)},
        {"WebP cut in half", std::vector<uint8_t>(webp.begin(), webp.begin() + webp.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        // For the empty case the pointer may be null, with a length of 0.
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getDataLen(), 0u);
    }
    Image image;
    EXPECT_FALSE(image.initWithImageFile(writablePath() + "missing.png"));
    // Four rows of 17 bytes through the same helper. Success here shows that the helper builds a
    // valid PNG and that the case above failed for its missing rows alone.
    const std::vector<uint8_t> whole = pngWithRows(png, std::vector<uint8_t>(4 * (1 + 4 * 4), 0));
    EXPECT_TRUE(image.initWithImageData(whole.data(), whole.size())) << "the same rows in full decode";
}

// A JPEG whose data ends early must not come out as made-up grey rows.
TEST_F(ImageTest, AJpegThatEndsEarlyFails) {
    const std::vector<uint8_t> jpeg = encodeJpeg(quadrants(64, 64));
    std::size_t scan = 0;
    // Looks for FF DA, the marker that opens the scan. Inside compressed scan data an FF byte is
    // followed by 00 or a restart marker, so picture data cannot pass for it.
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) scan = i;
    ASSERT_GT(scan, 0u);
    // Skips the two marker bytes and the scan header, whose two-byte length, high byte first,
    // includes itself. A length of 00 0C puts the first scan data at scan + 14.
    const std::size_t header = scan + 2 + (jpeg[scan + 2] << 8 | jpeg[scan + 3]);
    struct Case {
        const char* name;
        std::size_t length;
    } cases[] = {
        {"no scan data", header},
        {"cut in the scan", header + 20},
        {"without its end marker", jpeg.size() - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        EXPECT_FALSE(image.initWithImageData(jpeg.data(), c.length));
        EXPECT_EQ(image.getDataLen(), 0u);
    }
    Image whole;
    EXPECT_TRUE(whole.initWithImageData(jpeg.data(), jpeg.size()));
    EXPECT_EQ(whole.getWidth(), 64);
}

// The area bound refuses a header before its buffer is made, which no decode result shows.
TEST_F(ImageTest, TextureSizeBoundsEachSideAndTheArea) {
    struct Case {
        // Wide enough for the 2^32 x 2^32 case, whose product wraps to 0 in 64 bits. A test of the
        // area alone would let it through, so the sides have to be checked as well.
        unsigned long long width, height;
        bool fits;
    } cases[] = {
        {1, 1, true},          {8192, 2048, true},  {2048, 8192, true}, {4096, 4096, true},
        {8192, 2049, false},   {4097, 4096, false}, {8193, 1, false},   {1, 8193, false},
        {0, 4, false},         {4, 0, false},       {1ull << 32, 1ull << 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(Image::isTextureSized(c.width, c.height), c.fits);
    }
}

TEST_F(ImageTest, APictureAtTheTextureLimitsDecodes) {
    // Each side in turn reaches 8192, which is still allowed. The other side is 2, which keeps the
    // decoded data at 65536 bytes.
    for (auto size : {std::pair<int, int>{8192, 2}, {2, 8192}}) {
        SCOPED_TRACE(size.first);
        const std::vector<uint8_t> png = encodePng(solidPicture(size.first, size.second, Color4B(1, 2, 3, 255)));
        Image image;
        ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
        EXPECT_EQ(image.getWidth(), size.first);
        EXPECT_EQ(image.getHeight(), size.second);
    }
}

} // namespace
