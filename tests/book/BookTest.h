#pragma once
// Fixture of the book player's tests: the engine of EngineTest, a C++ host that answers and
// records host calls, the book screens' resources, and sample books copied into the writable
// folder as the package would unpack them.
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPlayControl.h"
#include "Main/GameManager.h"
#include "audio/AudioEngine.h"
#include "base/Utils.h"
#include "files/FileUtils.h"
#include "jni/HostCalls.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"
#include "support/EngineTest.h"
#include "support/TestFiles.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

namespace booktest {

using testsupport::readFile;
using testsupport::writeFile;

// An RGBA PNG; pixel(x, y) with y = 0 the top row.
template <typename Fn>
void writePng(const std::string& path, int w, int h, Fn pixel) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            uint32_t c = pixel(x, y);  // 0xRRGGBBAA
            raw.push_back(c >> 24);
            raw.push_back((c >> 16) & 0xFF);
            raw.push_back((c >> 8) & 0xFF);
            raw.push_back(c & 0xFF);
        }
    }
    uLongf size = compressBound(raw.size());
    std::vector<unsigned char> z(size);
    compress(z.data(), &size, raw.data(), raw.size());
    z.resize(size);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    auto be = [](uint32_t v) {
        return std::string{char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
    };
    auto chunk = [&](const char* kind, const std::string& data) {
        std::string body = std::string(kind, 4) + data;
        out += be(static_cast<uint32_t>(data.size())) + body +
               be(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    };
    chunk("IHDR", be(w) + be(h) + std::string("\x08\x06\x00\x00\x00", 5));
    chunk("IDAT", std::string(z.begin(), z.end()));
    chunk("IEND", "");
    writeFile(path, out);
}

class BookTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::JniHelper::setHost(&host);
        host.on("org/zuvo/app/CryptoHelper", "decryptString", [this](const engine::HostCall& c) -> engine::JavaValue {
            return decipher(std::get<std::string>(c.args.at(0)));
        });
    }

    void TearDown() override {
        // The host's end entry's teardown; what outlives an engine run goes once the scenes have.
        zuvo::GameManager::exitEngine();
        EngineTest::TearDown();
        engine::AudioEngine::end();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        zuvo::GameManager::unloadProgram();
        engine::JniHelper::setHost(nullptr);
    }

    // The samples' stand-in cipher (as the desktop host's): Base64 of the plain text.
    static std::string decipher(const std::string& text) { return engine::utils::base64Decode(text); }

    static std::string sampleBook(int id) { return std::string(ZUVO_SOURCE_DIR) + "/samples/books/" + std::to_string(id); }

    // Copies a sample book into the writable folder and makes it the current, parsed book.
    std::string openSampleBook(int id, int startPage = 0) {
        std::string folder = writablePath() + std::to_string(id);
        std::filesystem::copy(sampleBook(id), folder, std::filesystem::copy_options::recursive);
        auto* control = zuvo::BookLoadControl::getInstance();
        control->startPlay("{\"bookId\":" + std::to_string(id) + ",\"name\":\"sample\"}", folder, startPage, "");
        control->parseBookDetailInfo(folder + "/ebook.json");
        return folder;
    }

    // A book folder of our own: ebook.json with the given pages (JSON array text).
    std::string makeBook(const std::string& pagesJson, int id = 77) {
        std::string folder = writablePath() + "book" + std::to_string(id);
        writeFile(folder + "/ebook.json", "{\"image\":\"\",\"page_count\":\"1\",\"book\":" + pagesJson + "}");
        auto* control = zuvo::BookLoadControl::getInstance();
        control->startPlay("{\"bookId\":" + std::to_string(id) + "}", folder, 0, "");
        control->parseBookDetailInfo(folder + "/ebook.json");
        return folder;
    }

    std::vector<engine::HostCall> calls(const std::string& method) const { return host.callsOf(method); }

    engine::RecordingHost host;
};

} // namespace booktest
