#pragma once
// The prepare screen: the book's package is fetched when its files are missing, then the
// child starts reading with the play button (or at once in automatic mode).
#include <string>
#include "Book/BookBaseLayer.h"

namespace zuvo {

class BookPrepareLayer : public BookBaseLayer {
public:
    ENGINE_CREATE_FUNC(BookPrepareLayer)

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void displayUI() override;

    void loadResData();
    void startPlayBookScene(engine::Ref* sender);
    void onAutoPlayCheckBox(engine::Ref* sender);

    bool isDownloading() const { return _downloading; }
    // Host (with its port) and path of a package address; the scheme is dropped.
    static void splitPlayUrl(const std::string& url, std::string& host, std::string& path);

private:
    BookPrepareLayer() = default;
    void onDownloadSuccess();

    engine::Node* _frame = nullptr;
    engine::Node* _bottomPanel = nullptr;
    engine::Node* _playButton = nullptr;
    engine::Node* _autoPlayBox = nullptr;
    engine::Node* _tipsLabel = nullptr;
    bool _downloading = false;
};

} // namespace zuvo
