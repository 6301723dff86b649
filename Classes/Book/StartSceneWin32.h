#pragma once
// Start scene for running the book player without the host app: lists the books of a
// book-list server as a strip of covers and starts the player on the tapped one.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "Book/BookInfo.h"
#include "base/LifeToken.h"
#include "scene/Scene.h"

namespace engine {
namespace network { class HttpClient; class HttpResponse; }
namespace ui { class ListView; }
} // namespace engine

namespace zuvo {

class StartSceneWin32 : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(StartSceneWin32)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initUI();
    void requestBookList();
    void refreshBookList();
    void onHttpRequestBookCompleted(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void onClickBook(engine::Ref* sender);

    // Host and port of the book-list server ("127.0.0.1:8080"), set by the desktop entry.
    static void setBookListServer(const std::string& hostAndPort) { s_server = hostAndPort; }
    static const std::string& getBookListServer() { return s_server; }

    const std::vector<BookInfo>& getBooks() const { return _books; }
    engine::ui::ListView* getListView() const { return _list; }

private:
    StartSceneWin32() = default;
    static std::string s_server;
    engine::ui::ListView* _list = nullptr;
    std::vector<BookInfo> _books;
    std::map<int, std::string> _bookJson;
    engine::LifeToken<StartSceneWin32> _life{this};
};

} // namespace zuvo
