/*
 * Fills a texture's pixel buffer, by copying RGBA8 bytes or by taking over a vector, and reads it
 * back pixel by pixel. Each init checks its input before it touches a member, so a refused one
 * leaves the earlier picture and size as they were.
 */
#include "visual/Texture2D.h"

#include "visual/Image.h"

namespace engine {

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    return initWithData(image->getData(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    _pixels.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    _width = width;
    _height = height;
    return true;
}

bool Texture2D::initWithPixels(std::vector<uint8_t>&& rgba, int width, int height) {
    // The length must match exactly: a 2 x 3 picture needs 24 bytes. On a mismatch the caller's
    // vector is not moved from.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return false;
    _pixels = std::move(rgba);
    _width = width;
    _height = height;
    return true;
}

Color4B Texture2D::getPixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

std::string Texture2D::getDescription() const {
    return "<Texture2D | " + std::to_string(_width) + " x " + std::to_string(_height) + " | " + _path + ">";
}

} // namespace engine
