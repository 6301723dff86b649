/*
 * Turns PNG, JPEG and WebP bytes, or raw pixels, into one RGBA8 buffer. initWithImageData resets
 * the picture, picks a decoder by the leading bytes and wipes the result again if that decoder
 * fails. Each decoder checks the header size before it allocates, and sets width and height only
 * once all pixels are in. The PNG and JPEG libraries report errors by a long jump back into the
 * decoder, which frees their state there and returns false.
 */
#include "visual/Image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <webp/decode.h>
#include "files/FileUtils.h"

namespace engine {

namespace {
// What a texture can be: a side of at most 8192 pixels (the usual GPU limit) and at most
// 4096 x 4096 pixels in all (64 MiB of RGBA). A header beyond that is damaged or hostile,
// and believing it would ask for the buffer before any pixel data is read.
constexpr unsigned kMaxSide = 8192;
// This is the tighter limit for large pictures: 8192 x 2048 just fits, while 8192 x 4096 does not,
// though both sides are allowed.
constexpr unsigned long long kMaxPixels = 4096ull * 4096ull;
} // namespace

// The sides are tested before the product, so w * h cannot overflow.
bool Image::isTextureSized(unsigned long long w, unsigned long long h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

Image::Format Image::detectFormat(const uint8_t* data, std::size_t length) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data) return Format::UNKNOWN;
    if (length >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::PNG;
    if (length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPG;
    // Bytes 4 to 7 of a RIFF file hold its size, so they are skipped between the two tags.
    if (length >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return Format::WEBP;
    return Format::UNKNOWN;
}

bool Image::initWithImageFile(const std::string& path) {
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull() || data.getSize() == 0) return false;
    if (!initWithImageData(data.getBytes(), data.getSize())) return false;
    // Stored only after a successful decode, as the resolved path and not the one passed in.
    _filePath = FileUtils::getInstance()->fullPathForFilename(path);
    return true;
}

bool Image::initWithImageData(const uint8_t* data, std::size_t length) {
    _pixels.clear();
    _width = _height = 0;
    _format = detectFormat(data, length);
    bool ok = false;
    switch (_format) {
    case Format::PNG: ok = decodePng(data, length); break;
    case Format::JPG: ok = decodeJpeg(data, length); break;
    case Format::WEBP: ok = decodeWebp(data, length); break;
    default: break;
    }
    // A decoder may fail after it has filled part of the buffer, so the pixels are dropped here;
    // callers see a 0 x 0 picture of UNKNOWN format.
    if (!ok) {
        _pixels.clear();
        _width = _height = 0;
        _format = Format::UNKNOWN;
    }
    return ok;
}

bool Image::initWithRawData(const uint8_t* rgba, std::size_t length, int width, int height) {
    // A 2 x 3 picture needs 24 bytes; extra bytes are ignored. The test comes before any change,
    // so a refused call leaves the former picture in place.
    if (!rgba || width <= 0 || height <= 0 || length < static_cast<std::size_t>(width) * height * 4) return false;
    _width = width;
    _height = height;
    _pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    _format = Format::RAW;
    _hasAlpha = true;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    // In a picture 10 pixels wide, (2, 1) starts at byte (1 * 10 + 2) * 4 = 48.
    const uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

// --- PNG ---
namespace {
// Read position over the encoded bytes, which are borrowed and must outlive the decode.
struct PngSource {
    const uint8_t* data;
    std::size_t length;
    std::size_t offset;
};
void pngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return: it ends in pngFail, which jumps to the setjmp in decodePng, so
    // the copy below never runs past the data.
    if (src->offset + count > src->length) png_error(png, "truncated");
    std::memcpy(out, src->data + src->offset, count);
    src->offset += count;
}
void pngWarn(png_structp, png_const_charp) {}
// A damaged picture is an ordinary failure here: no message, just the jump back.
void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
} // namespace

bool Image::decodePng(const uint8_t* data, std::size_t length) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource src{data, length, 0};
    // Rows live outside the setjmp scope so a longjmp leaves nothing half-owned.
    std::vector<png_bytep> rows;
    // Must be set before the first read call, since any later png_error lands here and both
    // structs are freed in this one place.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, pngRead);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (!isTextureSized(w, h)) png_error(png, "size");
    // Read before the transforms below, because afterwards each pixel has four bytes whether or
    // not the file had alpha.
    _hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    // These steps bring the various PNG layouts to 8-bit RGBA: 16-bit samples are cut to 8,
    // palettes and grey become RGB, and a tRNS chunk becomes an alpha channel.
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Pictures without an alpha channel get an opaque fourth byte.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng writes its own row size into each row pointer, so any layout other than w * 4 bytes
    // would overrun the buffer. For a width of 100 that is 400 bytes.
    if (png_get_rowbytes(png, info) != w * 4 || w == 0 || h == 0) png_error(png, "layout");
    _pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = &_pixels[static_cast<std::size_t>(y) * w * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    _width = static_cast<int>(w);
    _height = static_cast<int>(h);
    return true;
}

// --- JPEG ---
namespace {
// mgr has to stay the first member: jpegFail gets a pointer to it and casts that back to
// JpegError.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};
// libjpeg requires that error_exit does not return, and its default one ends the process; this one
// jumps back into decodeJpeg.
void jpegFail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
void jpegMessage(j_common_ptr) {}
// libjpeg answers data that ends early with a warning and made-up grey rows; here it is a
// failure. Other warnings (a damaged marker, say) still decode.
void jpegWarning(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; zero and above are trace messages.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpegFail(cinfo);
}
} // namespace

bool Image::decodeJpeg(const uint8_t* data, std::size_t length) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // jpeg_std_error fills the whole table, so the handlers are replaced after it, and before
    // creating the decompressor, which may already report an error.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = jpegMessage;
    err.mgr.emit_message = jpegWarning;
    // Declared ahead of setjmp so that a jump back does not skip its destructor.
    std::vector<uint8_t> row;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(length));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (!isTextureSized(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // jpeg_read_header picks a default output colour space, so this choice must come after it and
    // before decompression starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const unsigned w = cinfo.output_width, h = cinfo.output_height;
    if (w == 0 || h == 0 || cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The loop below writes only red, green and blue, so this fill leaves alpha at 255.
    _pixels.assign(static_cast<std::size_t>(w) * h * 4, 0xFF);
    row.resize(static_cast<std::size_t>(w) * 3);
    while (cinfo.output_scanline < h) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        unsigned y = cinfo.output_scanline;
        JSAMPROW rp = row.data();
        if (jpeg_read_scanlines(&cinfo, &rp, 1) != 1) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
        uint8_t* out = &_pixels[static_cast<std::size_t>(y) * w * 4];
        for (unsigned x = 0; x < w; ++x) {
            out[x * 4] = row[x * 3];
            out[x * 4 + 1] = row[x * 3 + 1];
            out[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    _width = static_cast<int>(w);
    _height = static_cast<int>(h);
    _hasAlpha = false;
    return true;
}

// --- WebP ---
bool Image::decodeWebp(const uint8_t* data, std::size_t length) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data, length, &features) != VP8_STATUS_OK) return false;
    if (features.width <= 0 || features.height <= 0) return false;
    if (!isTextureSized(static_cast<unsigned>(features.width), static_cast<unsigned>(features.height))) return false;
    _pixels.assign(static_cast<std::size_t>(features.width) * features.height * 4, 0);
    int stride = features.width * 4;
    // The decoder is given the buffer size and stride, and returns null when it cannot decode the
    // whole picture into it.
    if (!WebPDecodeRGBAInto(data, length, _pixels.data(), _pixels.size(), stride)) return false;
    _width = features.width;
    _height = features.height;
    _hasAlpha = features.has_alpha != 0;
    return true;
}

} // namespace engine
