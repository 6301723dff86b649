#pragma once
// The end screen: reports the finished reading, praises the child, and shows the recommended
// books with covers, "read" badges and locks; read again, next book with a countdown in
// automatic mode, share, collect and a subscription panel for series not subscribed to.
#include <string>
#include <nlohmann/json_fwd.hpp>
#include "Book/BookBaseLayer.h"
#include "base/Types.h"

namespace engine {
class Label;
namespace ui {
class ListView;
class Widget;
} // namespace ui
} // namespace engine

namespace zuvo {

struct BookInfo;

class BookEndLayer : public BookBaseLayer {
public:
    ENGINE_CREATE_FUNC(BookEndLayer)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void displayUI() override;

    void commitFinishedReadingRequest();
    void requestRecommendBookList();
    static void RecommendCallback(const char* tag, bool ok, nlohmann::json& data, const char* errorText,
                                  void* userData);
    static void finishedReadingCallback(const char* tag, bool ok, nlohmann::json& data, const char* errorText,
                                        void* userData);
    void refreshBookList();
    void updateTime(float dt);

    void onReadAgainBtn(engine::Ref* sender);
    void onReadNextBtn(engine::Ref* sender);
    void onAutoPlayCheckBox(engine::Ref* sender);
    void onClickBookDescription(engine::Ref* sender);
    void onClickBuyBookBtn(engine::Ref* sender);
    void onClickBook(engine::Ref* sender);

    // A book may be read without subscription, the series is subscribed, or the user is a
    // member.
    static bool isUnlocked(const BookInfo& book);
    // The title of the buy button for a price in cents.
    static std::string buyTitle(double priceCents);
    // Where the current book's cover of another book is kept: the folder beside the
    // current book's, named by its id, then "cover.jpg".
    static std::string coverFile(int bookId);
    // Scroll position (percent) that brings the next book's tile (or its row) into view;
    // count must be above 0.
    static float scrollPercent(int nextIndex, int count, bool portrait);

    engine::ui::ListView* getBookList() const { return _bookList; }
    engine::Node* getBuyPanel() const { return _buyPanel; }
    engine::Label* getCountdownLabel() const { return _countdownLabel; }
    int getCountdown() const { return _countdown; }
    int getNextIndex() const { return _nextIndex; }
    // The tile of a recommended book, null when it has none.
    engine::ui::Widget* getTile(int index) const;

    static constexpr float kSwipe = 5;

private:
    BookEndLayer() = default;
    void showBuyPanel();
    // Opens the recommended book at that index when it is unlocked.
    bool openBook(int index);
    void startCountdown();

    engine::Vec2 _touchStart;
    engine::ui::ListView* _bookList = nullptr;
    engine::Node* _tipsLabel = nullptr;
    int _countdown = 5;
    engine::Label* _countdownLabel = nullptr;
    int _nextIndex = 0;
    // The list was asked for again because it ended with the current book.
    bool _askedAgain = false;
    engine::Node* _buyPanel = nullptr;
    engine::Node* _buyButton = nullptr;
    engine::Node* _autoPlayBox = nullptr;
};

} // namespace zuvo
