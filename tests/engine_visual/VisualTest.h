#pragma once
// Fixture of the visual tests: the engine fixture plus empty picture caches, and small
// pictures made in code (encoded as PNG, JPEG or WebP) written to the writable folder.
#include <cstdint>
#include <string>
#include <vector>
#include "base/Types.h"
#include "support/EngineTest.h"

namespace visualtest {

// RGBA8, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    engine::Color4B at(int x, int y) const;
    void set(int x, int y, const engine::Color4B& c);
};

// Each pixel from a function of (x, y).
Picture makePicture(int width, int height, engine::Color4B (*colour)(int x, int y));
Picture solidPicture(int width, int height, const engine::Color4B& c);
// Quadrants: top-left red, top-right green, bottom-left blue, bottom-right transparent white.
Picture quadrants(int width, int height);

std::vector<uint8_t> encodePng(const Picture& p);
std::vector<uint8_t> encodeJpeg(const Picture& p, int quality = 95);
std::vector<uint8_t> encodeWebpLossless(const Picture& p);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeFile(const std::string& path, const std::string& text);
std::string readFixture(const std::string& name); // from tests/fixtures/visual

class VisualTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a PNG of the picture into the writable folder; returns the full path.
    std::string writePng(const std::string& name, const Picture& p);
};

} // namespace visualtest
