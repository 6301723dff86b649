#pragma once
// A decoded picture: RGBA8 pixels, rows from the top. PNG, JPEG and WebP are told apart
// by their first bytes, never by the file name, since downloaded pictures may lack an extension.
// A picture fails to decode when it is larger than a texture can be (a side over 8192 pixels,
// or over 4096 x 4096 pixels in all) or when its data ends before its last row.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

class Image : public Ref {
public:
    enum class Format { UNKNOWN, PNG, JPG, WEBP, RAW };

    Image() = default;
    // Reads through FileUtils, so encoded resources are decoded first.
    bool initWithImageFile(const std::string& path);
    // Encoded bytes (PNG, JPEG or WebP).
    bool initWithImageData(const uint8_t* data, std::size_t length);
    // Raw RGBA8 pixels, width * height * 4 bytes, rows from the top.
    bool initWithRawData(const uint8_t* rgba, std::size_t length, int width, int height);

    static Format detectFormat(const uint8_t* data, std::size_t length);
    // Whether a picture's header size fits a texture; asked before any pixel buffer is made.
    static bool isTextureSized(unsigned long long width, unsigned long long height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _pixels.data(); }
    std::size_t getDataLen() const { return _pixels.size(); }
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    std::vector<uint8_t>& getPixels() { return _pixels; }
    Format getFileType() const { return _format; }
    const std::string& getFilePath() const { return _filePath; }
    bool hasAlpha() const { return _hasAlpha; }
    // (0,0) is the top-left pixel; transparent black outside the picture.
    Color4B getPixel(int x, int y) const;

private:
    bool decodePng(const uint8_t* data, std::size_t length);
    bool decodeJpeg(const uint8_t* data, std::size_t length);
    bool decodeWebp(const uint8_t* data, std::size_t length);

    int _width = 0, _height = 0;
    bool _hasAlpha = false;
    Format _format = Format::UNKNOWN;
    std::string _filePath;
    std::vector<uint8_t> _pixels;
};

} // namespace engine
