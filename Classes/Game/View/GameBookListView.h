#pragma once
// A pop-up row of books from the host's list that the child can read to earn gift boxes, with
// a button for more books. Choosing a book leaves the game and asks the host to open it.
#include <string>

#include "events/Event.h"
#include "scene/Node.h"

namespace engine {
class EventListenerKeyboard;
namespace ui {
class ListView;
}
} // namespace engine

namespace zuvo {

class GameBookListView : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "GameBookListView.csb";
    static constexpr float kMoveSeconds = 0.5f;

    // No screen of the game shows it yet; a screen may add it to itself.
    static GameBookListView* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    // The text of the child "tips", when there is one.
    virtual void setTip(const std::string& text);

    void refreshListView();
    void onClickBook(engine::Ref* sender);
    void boxCallback(bool confirmed);
    void dismiss();

    engine::ui::ListView* getListView() const { return bookList; }
    // Where a book's cover is kept.
    static std::string coverPath(int bookId);

protected:
    void initView();
    void exitGameSoon();
    float itemHeight() const;

    engine::ui::ListView* bookList = nullptr;
    engine::Node* uiRoot = nullptr;

private:
    engine::EventListenerKeyboard* keyListener = nullptr;
};

} // namespace zuvo
