#pragma once
// The game's modal dialog: a title, a tip, one or two buttons by box type, the box's mascot,
// and the answer (true for confirm, false for cancel or back) handed to its target.
#include <functional>
#include <string>

#include "Network/NetworkManager.h"
#include "ui/Layout.h"

namespace engine {
class EventListenerKeyboard;
}

namespace zuvo {

class ZuvoNPCTip;

enum eMessageBoxType : int {
    kBoxSwappedButtons = 0,  // two buttons with their places exchanged
    kBoxTwoButtons = 1,
    kBoxConfirmOnly = 2,     // confirm centred
    kBoxWithCoins = 3,       // the "coins" node shown
    kBoxNetworkTimeOut = 4,  // "READ_BOOK_TIPS" / "CONTINUE_WAIT_TIPS"
    kBoxReadBook = 5,        // confirm titled "READ_BOOK_TIPS"
};

class MessageBoxLayer : public engine::ui::Layout, public TypedMessageBox {
public:
    using Callback = std::function<void(bool)>;

    static MessageBoxLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Loads "MessageBoxLayer.csb" (its tablet twin on a tablet) and shows tip and title (the
    // local "Children" when empty). flag is not read. With notifyMascot the screen's mascot
    // plays while the box is shown. callback is called only when a target is set.
    void displayMessageBox(engine::Ref* target, Callback callback, int type, const std::string& tip,
                           const std::string& title, bool flag = false, bool notifyMascot = false);
    // The same with "MessageBoxLayer_book.csb", without title; an empty tip keeps the file's.
    void displayBookBox(engine::Ref* target, Callback callback, const std::string& tip, int type);
    void playNPCAni(int type);
    void playSpeakAni(const std::string& soundPath, int count);
    void closeCallback();

    int getMessageBoxType() const override { return boxType; }
    ZuvoNPCTip* getNpcTip() const { return npcTip; }

protected:
    void answer(bool confirmed);

    engine::Ref* target = nullptr;
    Callback callback;
    int boxType = kBoxTwoButtons;
    engine::Node* uiRoot = nullptr;
    engine::EventListenerKeyboard* keyListener = nullptr;
    ZuvoNPCTip* npcTip = nullptr;
    bool notifyMascot = false;

private:
    void show(const char* phone, const char* pad, const std::string& tip, const std::string* title);
    void initNPC();
    void initBtn();
};

} // namespace zuvo
