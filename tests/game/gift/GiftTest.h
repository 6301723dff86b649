#pragma once
// Shared by the gift-box and widget-animation suites: the mascot fixture's written tables with
// this suite's widgets and sounds, the game's own box layouts and particles, and a room root
// that holds the views.
#include <string>
#include <vector>

#include "../MascotTest.h"
#include "Game/Data/GameGiftControl.h"
#include "Network/ImageDownLoad.h"
#include "files/FileUtils.h"

namespace gifttest {

// Holds a node past its removal, so a test can look at it afterwards.
template <typename T>
struct Kept {
    explicit Kept(T* node) : p(node) {
        if (p) p->retain();
    }
    ~Kept() {
        if (p) p->release();
    }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    T* get() const { return p; }
    T* operator->() const { return p; }
    T* p;
};

class GiftTest : public gametest::MascotTest {
protected:
    void SetUp() override {
        MascotTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath("game/animation");
        engine::FileUtils::getInstance()->addSearchPath("zuvoCoinCenter");
        writeSounds({"EFFECT_1", "EFFECT_2", "EFFECT_3", "EFFECT_4", "EFFECT_10", "SOUND_TIPS_11", "BOX_BUY_VIP_TIPS",
                     "SOUND_A", "SOUND_B", "SOUND_C", "SOUND_3021", "SOUND_6041", "SOUND_10011"});
        ASSERT_TRUE(game()->initStaticData());
        root = engine::Node::create();
        scene()->addChild(root);
    }
    void purgeMore() override {
        zuvo::GameGiftControl::purgeInstance();
        zuvo::ImageDownLoad::purgeInstance();
        MascotTest::purgeMore();
    }
    std::string widgetRows() override {
        return MascotTest::widgetRows() + extraWidgetRows();
    }
    virtual std::string extraWidgetRows() { return ""; }

    // The room the child works in, unlocked and on screen.
    void inCurrentRoom() {
        game()->currentLevel = 2;
        game()->currentRoomId = 1;
        game()->openedRoomId = 1;
        game()->setGuidanceStep(zuvo::GameControl::kGuidanceDoneStep);
    }
    // Steps until `name` was heard, at most `seconds` of virtual time.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    bool heardIn(const std::vector<std::string>& names, const std::string& name) {
        for (const std::string& n : names)
            if (n == name) return true;
        return false;
    }

    // The request's query as the server saw it, the last one for that path.
    std::string lastQuery(const std::string& path) {
        std::string query;
        for (const auto& r : server.requests())
            if (r.path == path) query = r.query;
        return query;
    }

    engine::Node* root = nullptr;
};

} // namespace gifttest
