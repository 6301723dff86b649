#include "FuzzEntries.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <unzip.h>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/MedalRecords.h"
#include "Book/BookInfo.h"
#include "Book/BookLoadControl.h"
#include "CoinCenter/CoinCenterReaders.h"
#include "Game/Data/GameBookControl.h"
#include "Game/ResourcesManager.h"
#include "Medal/MedalControl.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "base/JsonDepth.h"
#include "base/Ref.h"
#include "base/ResourcesDecode.h"
#include "files/FileUtils.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Image.h"
#include "visual/SpriteFrameCache.h"
#include "visual/Texture2D.h"

namespace fs = std::filesystem;

namespace fuzzentry {

namespace {

std::string g_root; // scratch folder of this process, ending with "/"

std::string text(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

void writeFile(const std::string& path, const uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz entry: %s: %s\n", what, detail.c_str());
    std::abort();
}

// Files are read afresh, but the search-path cache would keep an old answer for a path
// that a run has just made or removed.
void endRun() {
    engine::AutoreleasePool::getInstance()->clear();
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

// --- entries ---

void decode(const uint8_t* data, std::size_t size) {
    // An odd first byte puts the sign in front, so that most runs reach the decryption.
    std::string bytes = text(data, size);
    if (size > 0 && (data[0] & 1)) bytes = std::string(engine::ResourcesDecode::defaultSign()) + bytes.substr(1);
    std::vector<unsigned char> buffer(bytes.begin(), bytes.end());
    buffer.push_back(0);
    int outLength = -1;
    unsigned char* plain = engine::ResourcesDecode::getInstance()->decodeData(
        buffer.data(), static_cast<int>(bytes.size()), &outLength);
    if (plain && plain != buffer.data()) {
        if (outLength < 0) fail("decode", "negative length");
        volatile unsigned char last = plain[outLength]; // the promised zero byte
        (void)last;
        delete[] plain;
    }
}

// Two bytes of old-file length, the old file, then the patch.
void patch(const uint8_t* data, std::size_t size) {
    if (size < 2) return;
    std::size_t oldSize = (data[0] | (data[1] << 8));
    data += 2;
    size -= 2;
    if (oldSize > size) oldSize = size;
    const std::string oldPath = g_root + "old.bin", newPath = g_root + "new.bin", patchPath = g_root + "patch.bin";
    writeFile(oldPath, data, oldSize);
    writeFile(patchPath, data + oldSize, size - oldSize);
    const char* argv[] = {"bspatch", oldPath.c_str(), newPath.c_str(), patchPath.c_str()};
    zuvo::ResourcesManager::bspatch_main(4, argv);
    std::remove(newPath.c_str());
}

// Every file under folder (links included), relative to it.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink()) fail("unzip", "made a link: " + it->path().string());
        out.push_back(fs::relative(it->path(), folder, ec).string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Entry names as the package lists them (a few: each is read whole).
std::vector<std::string> entryNames(const std::string& zip) {
    std::vector<std::string> names;
    unzFile file = unzOpen64(zip.c_str());
    if (!file) return names;
    for (int status = unzGoToFirstFile(file); status == UNZ_OK && names.size() < 8; status = unzGoToNextFile(file)) {
        char name[513] = {0};
        if (unzGetCurrentFileInfo64(file, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        names.emplace_back(name);
    }
    unzClose(file);
    return names;
}

// The package is read entry by entry, then unpacked beside itself, in the book folder:
// nothing may land anywhere else, and a run that fails leaves the folder as it was.
void unzip(const uint8_t* data, std::size_t size) {
    const std::string area = g_root + "unzip";
    const std::string book = area + "/book";
    std::error_code ec;
    fs::remove_all(area, ec);
    fs::create_directories(book, ec);
    const std::string zip = book + "/package.zip";
    writeFile(zip, data, size);
    auto* files = engine::FileUtils::getInstance();
    for (const std::string& name : entryNames(zip)) files->getFileDataFromZip(zip, name);

    const std::vector<std::string> before = filesUnder(book);
    const bool unpacked = zuvo::CommonFunction::unCompress(zip.c_str(), "", false);
    for (const auto& e : fs::directory_iterator(area, ec)) {
        if (e.path().filename() != "book") fail("unzip", "wrote outside the book folder: " + e.path().string());
    }
    const std::vector<std::string> after = filesUnder(book);
    if (!unpacked && after != before) fail("unzip", "a failed unpack changed the book folder");
    fs::remove_all(area, ec);
    endRun();
}

void layout(const uint8_t* data, std::size_t size) {
    const std::string path = g_root + "layout.csb";
    writeFile(path, data, size);
    engine::LayoutLoader::createNode(path);
    engine::LayoutLoader::createTimeline(path);
    std::remove(path.c_str());
    endRun();
}

// The host's book and collection records and the game's book list, then the book file
// (ebook.json) of a package.
void book(const uint8_t* data, std::size_t size) {
    const std::string s = text(data, size);
    zuvo::BookInfo info;
    zuvo::BookLoadControl::parseBookBaseInfo(s, info);
    zuvo::BookCollectionDetailInfo collection;
    zuvo::BookLoadControl::parseCollectionBookInfo(s, collection);
    zuvo::GameBookControl::getInstance()->parseBookListJson(s);
    zuvo::GameBookControl::purgeInstance();
    const std::string path = g_root + "ebook.json";
    writeFile(path, data, size);
    auto* control = zuvo::BookLoadControl::getInstance();
    control->currentPage = 1 << 20;
    control->parseBookDetailInfo(path);
    zuvo::BookLoadControl::purgeInstance();
    std::remove(path.c_str());
    endRun();
}

// Each record reader on v: the book player's, the coin centre's and the album's.
void readRecord(const nlohmann::json& v) {
    auto book = v.get<zuvo::BookInfo>();
    auto question = v.get<zuvo::BookQuestionInfo>();
    zuvo::sBubble bubble;
    zuvo::readBubble(v, bubble);
    zuvo::IPMedalDetailInfo medal;
    zuvo::readMedalItem(v, medal);
    zuvo::readMedalDetail(v, medal);
    zuvo::IPMedalCaterotyList category;
    zuvo::readCategory(v, category);
    zuvo::IPAllMedalItemInfo medalCategory;
    zuvo::readMedalCategory(v, medalCategory);
    zuvo::MedalGiftBoxModel box;
    zuvo::readGiftBox(v, box);
    zuvo::ExchangeMedalModel exchange;
    zuvo::readExchangeModel(v, exchange);
    zuvo::TaskModel task;
    zuvo::readTask(v, task);
    zuvo::WeakTaskRewardModel reward;
    zuvo::readWeekReward(v, reward);
    zuvo::WeakTaskProgressModel progress;
    zuvo::readWeekProgress(v, progress);
    zuvo::TaskTabInfoModel tab;
    zuvo::readTaskTab(v, tab);
    if (!v.is_object()) return;
    zuvo::MedalRuleVO rule;
    from_json(v, rule);
    zuvo::MedalDetailVO detail;
    from_json(v, detail);
    zuvo::MedalCategoryDTO dto;
    from_json(v, dto);
    zuvo::MedalCategoryExtendVO extend;
    from_json(v, extend);
}

void readReplyData(const nlohmann::json& json) {
    readRecord(json);
    if (json.is_array()) {
        for (const auto& e : json) readRecord(e);
        MedalControl::getInstance()->parseResponseJson(json);
    }
}

// A server reply through the client's envelope reader, then its data (or the whole text, as a
// cached quiz is) through the record readers.
void reply(const uint8_t* data, std::size_t size) {
    auto* request = new engine::network::HttpRequest();
    request->setTag("fuzz");
    auto* response = new engine::network::HttpResponse(request);
    request->release();
    response->setResponseCode(200);
    response->setSucceed(true);
    response->setResponseData(std::vector<char>(data, data + size));
    zuvo::NetworkManager::getInstance()->OnHttpRequestCompleted(nullptr, response);
    response->release();

    // A quiz comes as text inside the envelope (and from its cache file): parsed whole, with
    // no nesting bound. Every other reply passed the envelope's bound first.
    const std::string s = text(data, size);
    auto json = nlohmann::json::parse(s, nullptr, false);
    if (json.is_discarded()) return endRun();
    auto quiz = json.get<zuvo::BookQuestionDetailInfo>();
    if (!engine::jsonDepthWithin(s)) return endRun();
    readReplyData(json);
    if (json.is_object()) {
        if (auto it = json.find("data"); it != json.end()) readReplyData(*it);
    }
    endRun();
}

void xmlTable(const uint8_t* data, std::size_t size) {
    const std::string path = g_root + "table.xml";
    writeFile(path, data, size);
    std::unique_ptr<tinyxml2::XMLDocument> doc(zuvo::CommonFunction::getXMLDocument(path));
    zuvo::GameDataManager::getInstance()->parseLocalString(path);
    std::remove(path.c_str());
    endRun();
}

void plist(const uint8_t* data, std::size_t size) {
    static engine::Texture2D* texture = [] {
        auto* t = new engine::Texture2D();
        const uint8_t pixels[4 * 4 * 4] = {};
        t->initWithData(pixels, 4, 4);
        return t;
    }();
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFileContent(text(data, size), texture, "fuzz.plist");
    cache->removeSpriteFrames();
    endRun();
}

// The reply header of a package download, up to the blank line, as the downloader hands it over.
void header(const uint8_t* data, std::size_t size) {
    std::string chunk = text(data, size);
    const std::size_t end = chunk.find("\r\n\r\n");
    if (end == std::string::npos) return;
    zuvo::HttpResponseEx parsed;
    zuvo::ResDownLoadManager::getInstance()->AnalyseHeader(parsed, chunk, static_cast<int>(end));
}

void picture(const uint8_t* data, std::size_t size) {
    auto* image = new engine::Image();
    if (image->initWithImageData(data, size)) {
        const std::size_t expected = static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4;
        if (image->getDataLen() != expected) fail("picture", "pixel buffer of the wrong size");
    }
    image->release();
}

} // namespace

const std::vector<Entry>& entries() {
    static const std::vector<Entry> list = {
        {"decode", decode}, {"patch", patch},   {"unzip", unzip},       {"layout", layout}, {"book", book},
        {"reply", reply},   {"xml", xmlTable}, {"plist", plist},       {"header", header}, {"picture", picture},
    };
    return list;
}

const Entry* find(const std::string& name) {
    for (const auto& e : entries())
        if (name == e.name) return &e;
    return nullptr;
}

void setUp() {
    if (!g_root.empty()) return;
    std::string pattern = (fs::temp_directory_path() / "zuvo-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fail("setup", "no scratch folder");
    g_root = pattern + "/";
    engine::Application::setTargetPlatformForTesting(engine::Platform::Android);
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(g_root);
    files->setDefaultResourceRootPath(g_root);
    files->setSearchPaths({});
    auto* director = engine::Director::getInstance();
    auto* view = engine::GLView::create("fuzz");
    view->setFrameSize(750, 1334);
    view->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(engine::Scene::create());
    director->mainLoop(0);
    // The scratch folder goes with the process.
    static struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(g_root, ec);
        }
    } cleanup;
}

} // namespace fuzzentry
