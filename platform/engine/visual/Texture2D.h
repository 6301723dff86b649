#pragma once
// A texture: the pixels of one picture, kept in memory because the headless engine has
// no GPU. Code that reads pixels (the alpha hit test, captures) asks for them here.
// One point is one pixel (content scale 1).
#include <cstdint>
#include <string>
#include <vector>
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    Texture2D() = default;
    // Copies the image's pixels; initialising again replaces them.
    bool initWithImage(Image* image);
    bool initWithData(const uint8_t* rgba, int width, int height);
    // Takes the pixels (width * height * 4 bytes) without copying them.
    bool initWithPixels(std::vector<uint8_t>&& rgba, int width, int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    // RGBA8, rows from the top.
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    std::size_t getMemoryBytes() const { return _pixels.size(); }
    // (0,0) is the top-left pixel. 0 / transparent outside the picture.
    uint8_t getAlphaAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
        return _pixels[(static_cast<std::size_t>(y) * _width + x) * 4 + 3];
    }
    Color4B getPixelAt(int x, int y) const;
    bool hasPremultipliedAlpha() const { return false; }

    // Sampling mode only; kept so callers can set it.
    void setAliasTexParameters() { _antialias = false; }
    void setAntiAliasTexParameters() { _antialias = true; }
    bool isAntialias() const { return _antialias; }

    // The key of this texture in the texture cache ("" when not cached).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }
    std::string getDescription() const;

private:
    int _width = 0, _height = 0;
    bool _antialias = true;
    std::string _path;
    std::vector<uint8_t> _pixels;
};

} // namespace engine
