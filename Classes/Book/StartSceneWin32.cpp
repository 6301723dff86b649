/*
 * Fetches a JSON list of books over HTTP and shows them as a horizontal strip of cover tiles. init
 * builds the strip and sends the request; the reply fills _books, from which refreshBookList makes
 * the tiles, and _bookJson, which holds each book's own JSON text. A tile's tag is its book id,
 * and a tap uses it to find that text and hand it to startPlay before the prepare scene is pushed.
 */
#include "Book/StartSceneWin32.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "App/ZuvoLog.h"
#include "Book/BookLoadControl.h"
#include "Book/ImageViewItem.h"
#include "Book/PrePareScene.h"
#include "audio/AudioEngine.h"
#include "files/FileUtils.h"
#include "network/HttpClient.h"
#include "scene/Director.h"
#include "ui/ListView.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

namespace zuvo {

std::string StartSceneWin32::s_server = "127.0.0.1:8080";

namespace {

// Covers live beside the book they belong to, inside the writable folder.
std::string bookFolderOf(int bookId) {
    // Joined without a separator, so the writable path has to end in one.
    return engine::FileUtils::getInstance()->getWritablePath() + std::to_string(bookId);
}

} // namespace

bool StartSceneWin32::init() {
    if (!engine::Scene::init()) return false;
    // The strip comes before the request, since refreshBookList does nothing without _list.
    initUI();
    requestBookList();
    return true;
}

void StartSceneWin32::onEnter() {
    engine::Scene::onEnter();
    // Also rebuilds the strip on the way back from a pushed scene; until the reply has come _books
    // is empty and so is the strip.
    refreshBookList();
}

void StartSceneWin32::onExit() {
    // Frames go before textures: a cached frame holds its texture, which would otherwise still
    // count as used.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::AudioEngine::uncacheAll();
    engine::AudioEngine::end();
    engine::Scene::onExit();
}

void StartSceneWin32::initUI() {
    BookLoadControl::getInstance()->book.direction = 0;
    auto* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
    addChild(white);
    _list = engine::ui::ListView::create();
    _list->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    _list->setContentSize(engine::Size(750, 750));
    _list->setPosition(engine::Vec2(0, 0));
    white->addChild(_list);
}

void StartSceneWin32::requestBookList() {
    auto* request = new engine::network::HttpRequest();
    request->setUrl("http://" + s_server + "/book_list.json");
    request->setRequestType(engine::network::HttpRequest::Type::GET);
    // The reply may come after the scene has gone.
    request->setResponseCallback([life = _life.watch()](engine::network::HttpClient* c, engine::network::HttpResponse* r) {
        if (StartSceneWin32* scene = life.get()) scene->onHttpRequestBookCompleted(c, r);
    });
    engine::network::HttpClient::getInstance()->send(request);
    request->release();
}

void StartSceneWin32::onHttpRequestBookCompleted(engine::network::HttpClient*, engine::network::HttpResponse* response) {
    if (!response) return;
    std::string body = response->getResponseDataString();
    rapidjson::Document doc;
    // A reply that fails here leaves the books already listed as they are.
    if (!BookLoadControl::parseJson(doc, body) || !doc.IsArray()) {
        ZLOGD("StartSceneWin32: book list is not a JSON array");
        return;
    }
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject()) continue;
        // An entry without a whole-number id would be a tile that opens nothing: left out.
        auto id = e.FindMember("bookId");
        if (id == e.MemberEnd() || !id->value.IsInt() || id->value.GetInt() <= 0) continue;
        BookInfo book;
        // A missing or non-string field keeps its default, so it does not cost the book its tile.
        auto text = [&](const char* key, std::string& out) {
            auto it = e.FindMember(key);
            if (it != e.MemberEnd() && it->value.IsString()) out = it->value.GetString();
        };
        book.bookId = id->value.GetInt();
        text("name", book.name);
        text("coverUrl", book.coverUrl);
        text("summary", book.summary);
        text("playUrl", book.playUrl);
        if (auto d = e.FindMember("direction"); d != e.MemberEnd() && !d->value.IsNull()) book.direction = 1;
        // The whole entry goes back to text, so startPlay also gets the fields that are not read
        // here.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        e.Accept(writer);
        _bookJson[book.bookId] = std::string(buffer.GetString(), buffer.GetSize());
        _books.push_back(book);
    }
    refreshBookList();
}

void StartSceneWin32::refreshBookList() {
    if (!_list) return;
    _list->removeAllItems();
    auto* files = engine::FileUtils::getInstance();
    for (const auto& book : _books) {
        auto* tile = ImageViewItem::create("common_ui/book_item.png");
        if (!tile) continue;
        // The tile keeps the placeholder's size whatever the cover's size.
        engine::Size size = tile->getContentSize();
        tile->ignoreContentAdaptWithSize(false);
        tile->setContentSize(size);
        tile->setTag(book.bookId);
        tile->setTouchEnabled(true);
        tile->addClickEventListener([this](engine::Ref* s) { onClickBook(s); });
        _list->pushBackCustomItem(tile);

        std::string folder = bookFolderOf(book.bookId);
        std::string cover = folder + "/cover.jpg";
        // A cover saved earlier is used straight from disk; if it loads with no width, it is
        // fetched again to the same path.
        if (files->isFileExist(cover)) {
            tile->loadTexture(cover);
            if (tile->getVirtualRendererSize().width > 0) continue;
        }
        files->createDirectory(folder);
        // The query asks for corners rounded by 15 and PNG output, though the file is stored as
        // cover.jpg.
        tile->downloadImage(book.coverUrl + "?x-oss-process=image/rounded-corners,r_15/format,png", cover,
                            "book_cover_" + std::to_string(book.bookId));
    }
}

void StartSceneWin32::onClickBook(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    int id = node->getTag();
    auto it = _bookJson.find(id);
    if (it == _bookJson.end()) return;
    // This comes first because the prepare scene opens on the book that startPlay has stored.
    BookLoadControl::getInstance()->startPlay(it->second, bookFolderOf(id), 0, "");
    // Pushed, not replaced, so this scene stays below with its book list.
    if (auto* scene = PrePareScene::create()) engine::Director::getInstance()->pushScene(scene);
}

} // namespace zuvo
