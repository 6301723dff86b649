#pragma once
// The prepare screen: the book's first picture with play, share, collect and auto play. When
// the book's files are missing its package is fetched with an animated progress star; the
// book's quiz comes from the copy cached in the book folder or from the server.
#include <string>
#include <nlohmann/json_fwd.hpp>
#include "Book/BookBaseLayer.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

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
    void showFirstPage();
    void showDownloadAni();
    void updateProgress(float value);
    void requestQuestionDetail();
    static void questionCallback(const char* tag, bool ok, nlohmann::json& data, const char* errorText,
                                 void* userData);

    // A failed download is shown on the star; a tap on it (or this call) starts it again,
    // resuming from what was received.
    void retryDownload();

    bool isDownloading() const { return _downloading; }
    bool isDownloadFailed() const { return _downloadFailed; }
    engine::Sprite* getStar() const { return _star; }
    engine::Sprite* getWave() const { return _wave; }
    engine::Label* getProgressLabel() const { return _progressLabel; }
    engine::Node* getBottomPanel() const { return _bottomPanel; }
    engine::Node* getFrame() const { return _frame; }

    // Host (with its port) and path of a package address; the scheme is dropped.
    static void splitPlayUrl(const std::string& url, std::string& host, std::string& path);
    // The cached quiz of the current book.
    static std::string questionFile();
    // The progress text: the format of "UpdateProgressTips" with the percentage, then "%".
    static std::string progressText(const std::string& format, float percent);

private:
    BookPrepareLayer() = default;
    void startDownload();
    void onDownloadSuccess();
    void onDownloadError();
    void placePicture(engine::Sprite* picture);

    engine::Node* _frame = nullptr;
    engine::Node* _bottomPanel = nullptr;
    engine::Node* _playButton = nullptr;
    engine::Node* _autoPlayBox = nullptr;
    engine::Node* _tipsLabel = nullptr;
    bool _downloading = false;
    bool _downloadFailed = false;
    engine::Sprite* _star = nullptr;
    engine::Label* _progressLabel = nullptr;
    engine::Sprite* _wave = nullptr;
};

} // namespace zuvo
