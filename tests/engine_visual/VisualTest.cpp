/*
 * Builds small RGBA pictures in memory, encodes them as PNG, JPEG or WebP bytes, and gives each
 * visual test empty picture caches. The generators fill a Picture through its set method; the
 * encoders read its buffer and return the whole file as a byte vector. A test then writes those
 * bytes into its writable folder and passes the path to the code it checks. The fixture drops both
 * caches before and after a test, so a picture loaded by one test cannot answer for another.
 */
#include "VisualTest.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>
#include "base/Ref.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

using engine::Color4B;

namespace visualtest {

// Pixels lie row by row, four bytes each: in a picture 4 wide, (1, 2) starts at byte (2 * 4 + 1) *
// 4 = 36. Both coordinates must be inside the picture, as nothing checks them.
Color4B Picture::at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Picture::set(int x, int y, const Color4B& c) {
    uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// The colour source is a plain function pointer, so a lambda passed here cannot capture anything.
Picture makePicture(int width, int height, Color4B (*colour)(int x, int y)) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.set(x, y, colour(x, y));
    return p;
}

Picture solidPicture(int width, int height, const Color4B& c) {
    // The wanted colour cannot be captured by the callback, so this call only sizes the buffer and
    // the loops below fill it.
    Picture p = makePicture(width, height, [](int, int) { return Color4B(); });
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.set(x, y, c);
    return p;
}

Picture quadrants(int width, int height) {
    Picture p = solidPicture(width, height, Color4B());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer halves: with an odd width of 5 the left side gets columns 0 and 1, the right
            // side 2 to 4.
            const bool left = x < width / 2, top = y < height / 2;
            p.set(x, y, top ? (left ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255))
                            : (left ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 0)));
        }
    }
    return p;
}

namespace {
// libpng hands over the file in pieces, so each call appends to the vector registered as its io
// pointer.
void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void pngFlush(png_structp) {}
} // namespace

std::vector<uint8_t> encodePng(const Picture& p) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, a libpng error jumps back here, and the caller gets an empty
    // vector instead of a partial file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&p.rgba[static_cast<std::size_t>(y) * p.width * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> encodeJpeg(const Picture& p, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer makes libjpeg allocate the output itself and leaves freeing it
    // to this function.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(p.width);
    cinfo.image_height = static_cast<JDIMENSION>(p.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // JPEG has no alpha, so each row is repacked to three bytes a pixel; a transparent white pixel
    // is stored as opaque white.
    std::vector<uint8_t> row(static_cast<std::size_t>(p.width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < p.width; ++x) {
            Color4B c = p.at(x, y);
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The pointer and size are final only after jpeg_finish_compress, so the copy is made here,
    // before the free.
    std::vector<uint8_t> out(buffer, buffer + size);
    free(buffer);
    return out;
}

std::vector<uint8_t> encodeWebpLossless(const Picture& p) {
    uint8_t* data = nullptr;
    // Lossless holds for visible pixels; by default the encoder may change the colour under alpha
    // 0. A failed encode returns 0, which gives an empty vector.
    size_t size = WebPEncodeLosslessRGBA(p.rgba.data(), p.width, p.height, p.width * 4, &data);
    std::vector<uint8_t> out(data, data + size);
    WebPFree(data);
    return out;
}

// Returns false when the file cannot be opened, for example because its folder is missing.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

bool writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string readFixture(const std::string& name) {
    std::ifstream f(std::string(ZUVO_TEST_FIXTURES) + "/visual/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void VisualTest::SetUp() {
    EngineTest::SetUp();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

void VisualTest::TearDown() {
    // The base teardown comes first, while the caches still exist; the pool is cleared last, to
    // release whatever the earlier steps left in it.
    EngineTest::TearDown();
    // The caches outlive the director; each test starts from empty ones.
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AutoreleasePool::getInstance()->clear();
}

std::string VisualTest::writePng(const std::string& name, const Picture& p) {
    std::string path = writablePath() + name;
    writeFile(path, encodePng(p));
    return path;
}

} // namespace visualtest
