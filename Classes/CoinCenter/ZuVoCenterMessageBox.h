#pragma once
// The coin centre's dialog: a text, and one or two buttons whose answer goes to a target.
// Found on the running scene by its node name.
#include <functional>
#include <string>

#include "Network/NetworkManager.h"
#include "events/Event.h"
#include "ui/Layout.h"

namespace engine {
class EventListenerKeyboard;
}

namespace zuvo {

// 0 two buttons, places swapped; 2 the confirm button alone, centred; 3 confirm "READ_BOOK_TIPS"
// and cancel "CONTINUE_WAIT_TIPS"; other values keep the layout's arrangement.
enum ZuVoCenterMessageBoxType : int { kBoxSwapped = 0, kBoxConfirmOnly = 2, kBoxTimeOut = 3 };

class ZuVoCenterMessageBox : public engine::ui::Layout, public TypedMessageBox {
public:
    static constexpr const char* kName = "ZuVoCenterMessageBox";
    using Answer = std::function<void(bool ok)>;

    static ZuVoCenterMessageBox* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // `target` is kept only to tell whether an answer goes anywhere; `answer` is called on it.
    template <class T>
    void displayMessageBox(T* target, void (T::*answer)(bool), int type, const char* content, const char* title) {
        displayMessageBox(target ? Answer([target, answer](bool ok) { (target->*answer)(ok); }) : Answer(), type, content,
                          title);
    }
    void displayMessageBox(Answer answer, int type, const char* content, const char* title);

    void onButtonOK(engine::Ref* sender);
    void onButtonCancell(engine::Ref* sender);

    int getMessageBoxType() const override { return _type; }
    engine::Node* getRootNode() const { return _root; }

private:
    ZuVoCenterMessageBox() = default;
    void answerAndClose(bool ok);

    Answer _answer;
    int _type = -1;
    engine::Node* _root = nullptr;
    engine::EventListenerKeyboard* _keyListener = nullptr;
};

} // namespace zuvo
