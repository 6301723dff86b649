// The mascot over the stepped clock: its choice of animation, repeats and chains, its sounds
// and speech, taps and double taps, sleep with its clock, the walk-in, and the dialog's mascot.
#include "MascotTest.h"

#include "App/GameUtils.h"
#include "Game/View/MessageBoxLayer.h"
#include "Game/View/ZuvoNPCMap.h"
#include "Game/View/ZuvoNPCRoom.h"
#include "Game/View/ZuvoNPCTip.h"
#include "ui/Layout.h"
#include "ui/timeline/Timeline.h"
#include "visual/Label.h"

using namespace gametest;
using zuvo::GameNPCModel;
using zuvo::GameZuvoNPC;

namespace {

// Animations of "zuvo_npc.csb" are 30 frames unless the layout says otherwise.
constexpr int kShortPlay = 30;

std::shared_ptr<GameNPCModel> rowOf(unsigned id, unsigned probability) {
    auto row = std::make_shared<GameNPCModel>();
    row->id = id;
    row->probability = probability;
    return row;
}

class MascotSuite : public MascotTest {
protected:
    template <typename T>
    T* onStage(T* npc) {
        EXPECT_NE(npc, nullptr);
        scene()->addChild(npc);
        npc->setPosition(engine::Vec2(375, 400));
        frames(1);
        return npc;
    }
    std::string playingAnimation(GameZuvoNPC* npc) {
        engine::Timeline* t = npc->getTimeline();
        for (const char* name : {"idle_1", "idle_2", "idle_3", "click_1", "click_2", "double_click", "sleep",
                                 "walk_in", "speak", "normal", "map_idle", "introduce", "unlock_guide"}) {
            const engine::AnimationInfo info = t->getAnimationInfo(name);
            if (!info.name.empty() && t->getStartFrame() == info.startIndex && t->getEndFrame() == info.endIndex)
                return name;
        }
        return "";
    }
};

} // namespace

TEST(MascotChoice, DrawsPickTheRowWhoseShareHoldsThem) {
    const std::vector<std::shared_ptr<GameNPCModel>> rows = {rowOf(1, 30), rowOf(2, 30), rowOf(3, 30)};
    struct Case {
        int draw;
        unsigned row;
    };
    for (const Case c : {Case{1, 1}, Case{30, 1}, Case{31, 2}, Case{60, 2}, Case{61, 3}, Case{90, 3}, Case{95, 3},
                         Case{100, 3}}) {
        EXPECT_EQ(GameZuvoNPC::chooseRow(rows, c.draw)->id, c.row) << c.draw;
    }
    EXPECT_EQ(GameZuvoNPC::chooseRow({rowOf(7, 0)}, 55)->id, 7u) << "a single row whatever its weight";
    EXPECT_EQ(GameZuvoNPC::chooseRow({}, 5), nullptr);
}

TEST_F(MascotSuite, ARowPlaysItsCountAndThenChains) {
    auto* npc = onStage(zuvo::ZuvoNPCTip::create());
    ASSERT_NE(npc->getTimeline(), nullptr);
    npc->playZuvoAni(9);  // idle_2: twice, then type 1
    EXPECT_EQ(playingAnimation(npc), "idle_2");
    frames(kShortPlay - 1);
    EXPECT_EQ(npc->getRepeatCount(), 1u);
    EXPECT_EQ(npc->getCurrentType(), 9);
    frames(kShortPlay);
    EXPECT_EQ(npc->getCurrentType(), 1);
    EXPECT_EQ(playingAnimation(npc), "idle_1");
    // idle_1 loops for ever (-1 in the table).
    frames(kShortPlay * 6);
    EXPECT_EQ(npc->getCurrentType(), 1);
    EXPECT_EQ(npc->getRepeatCount(), 0u);
}

TEST_F(MascotSuite, APlayCountOfZeroPlaysOnceAndEnds) {
    auto* npc = onStage(zuvo::ZuvoNPCTip::create());
    std::vector<int> ended;
    npc->setCurAniEndCallFunc([&](int type) { ended.push_back(type); });
    npc->playZuvoAni(19);
    frames(kShortPlay - 2);
    EXPECT_TRUE(ended.empty());
    frames(1);
    EXPECT_EQ(ended, std::vector<int>{19}) << "the final row hands over the type that ended";
    EXPECT_EQ(npc->getCurrentType(), 1);
    frames(kShortPlay * 3);
    EXPECT_EQ(ended.size(), 1u) << "the callback is taken once";
}

TEST_F(MascotSuite, SoundsAndEffectsOfARow) {
    auto* npc = onStage(zuvo::ZuvoNPCTip::create());
    npc->playZuvoAni(3);
    EXPECT_TRUE(isPlaying("NPC_DOUBLE_CLICK"));
    EXPECT_FALSE(isPlaying("EFFECT_1")) << "the effect waits for the frame after the start";
    frames(2);
    EXPECT_TRUE(isPlaying("EFFECT_1"));
    npc->playZuvoAni(2);
    EXPECT_FALSE(isPlaying("EFFECT_1")) << "a new play stops the last effect";
    EXPECT_FALSE(isPlaying("NPC_DOUBLE_CLICK"));
    EXPECT_TRUE(isPlaying("NPC_CLICK_1") || isPlaying("NPC_CLICK_2"));
    npc->playZuvoAni(77);  // no rows: nothing changes but the type asked for
    EXPECT_EQ(npc->getCurrentRow()->type, 2u);
}

TEST_F(MascotSuite, TheDialogMascotSpeaksItsCountAndRests) {
    auto* npc = onStage(zuvo::ZuvoNPCTip::create());
    const std::string voice = folder + "NPC_SPEAK_20.wav";
    npc->playSpeakAni(voice, 2);
    EXPECT_EQ(playingAnimation(npc), "speak");
    EXPECT_TRUE(isPlaying("NPC_SPEAK_20"));
    frames(19);  // "speak" is 20 frames
    EXPECT_EQ(playingAnimation(npc), "speak");
    frames(20);
    EXPECT_EQ(playingAnimation(npc), "normal");
    frames(120);
    EXPECT_EQ(playingAnimation(npc), "normal");

    npc->playSpeakAni(voice, 0);
    frames(19);
    EXPECT_EQ(playingAnimation(npc), "normal") << "0 speaks once";
}

TEST_F(MascotSuite, MessageBoxTakesItsMascot) {
    auto* box = zuvo::MessageBoxLayer::create();
    box->displayMessageBox(nullptr, nullptr, 2, "tip", "T");
    scene()->addChild(box);
    frames(1);
    zuvo::ZuvoNPCTip* tip = box->getNpcTip();
    ASSERT_NE(tip, nullptr);
    engine::Node* placeholder = node(box, "zuvo");
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_EQ(tip->getParent(), node(box, "message_box_bg"));
    EXPECT_EQ(tip->getPosition(), placeholder->getPosition());
    EXPECT_EQ(tip->getCurrentType(), 12);
    box->playSpeakAni(folder + "NPC_SPEAK_20.wav", 3);
    EXPECT_TRUE(isPlaying("NPC_SPEAK_20"));
    box->playNPCAni(20);
    EXPECT_EQ(tip->getCurrentType(), 20);
    box->removeFromParent();
    frames(1);
    EXPECT_FALSE(isPlaying("NPC_SPEAK_20")) << "the mascot's sound stops when the box goes";
}

TEST_F(MascotSuite, OneTapOrTwoByTheirSpacing) {
    struct Case {
        float gap;
        std::vector<int> types;
        int energy;
    };
    const Case cases[] = {{0.2f, {3}, 99}, {0.3f, {2, 2}, 98}};
    for (const Case& c : cases) {
        store("HP", 100);
        auto* npc = onStage(zuvo::ZuvoNPCRoom::create());
        std::vector<int> types;
        ASSERT_NE(npc->getTouchPanel(), nullptr);
        auto tapMascot = [&] {
            tapOn(npc->getTouchPanel());
        };
        tapMascot();
        step(c.gap);
        if (npc->getCurrentType() != 0) types.push_back(npc->getCurrentType());
        tapMascot();
        step(0.3f);
        types.push_back(npc->getCurrentType());
        if (c.types.size() == 2) {
            EXPECT_EQ(types.front(), 2) << c.gap;
        }
        EXPECT_EQ(types.back(), c.types.back()) << c.gap;
        EXPECT_EQ(types.size(), c.types.size()) << c.gap;
        EXPECT_EQ(hp(), c.energy) << c.gap;
        npc->removeFromParent();
    }
    EXPECT_EQ(tracked(), (std::vector<std::string>{"lv_zuvo", "lv_zuvo", "lv_zuvo", "lv_zuvo"}));
}

TEST_F(MascotSuite, TapsDuringALongPressAreIgnored) {
    auto* npc = onStage(zuvo::ZuvoNPCRoom::create());
    game()->longPressActive = true;
    tapOn(npc->getTouchPanel());
    step(0.5f);
    EXPECT_EQ(npc->getCurrentType(), 0);
    EXPECT_EQ(hp(), 0) << "no energy spent (nothing stored)";
}

TEST_F(MascotSuite, AsleepTheRoomMascotShowsItsClockAndCountsDown) {
    auto* npc = onStage(zuvo::ZuvoNPCRoom::create());
    npc->playZuvoAni(1);
    fallAsleep(3);  // posts "kSleepStatusChange" with true
    EXPECT_EQ(npc->getCurrentType(), 4);
    EXPECT_TRUE(isPlaying("SOUND_TIPS_17"));
    ASSERT_NE(npc->getClockLabel(), nullptr);
    EXPECT_EQ(npc->getClockLabel()->getString(), "00:03");
    EXPECT_EQ(npc->getChildByName("clock")->getPosition(), engine::Vec2(0, 350));

    npc->playZuvoAni(2);
    EXPECT_EQ(npc->getCurrentType(), 4) << "asleep, a tap animation shows the sleep";
    npc->playZuvoAni(2001);
    EXPECT_EQ(npc->getCurrentType(), 2001) << "the room introduction plays even asleep";
    EXPECT_EQ(npc->getChildByName("clock"), nullptr);
    npc->playZuvoAni(4);

    Events opened;
    record("kNoGiftBoxOpenBookListView", &opened, 'p');
    tapOn(npc->getTouchPanel());
    EXPECT_EQ(opened.values, std::vector<int>{3});

    step(1.0f);
    EXPECT_EQ(npc->getClockLabel()->getString(), "00:02");
    step(2.0f);
    EXPECT_EQ(npc->getChildByName("clock"), nullptr) << "the clock goes when it reaches 0";
}

TEST_F(MascotSuite, AWakeUpOnlyEndsTheSleep) {
    auto* npc = onStage(zuvo::ZuvoNPCMap::create());
    npc->playZuvoAni(12);
    bool awake = false;
    director()->getEventDispatcher()->dispatchCustomEvent("kSleepStatusChange", &awake);
    EXPECT_EQ(npc->getCurrentType(), 12) << "ignored while it plays anything but the sleep";

    fallAsleep();
    EXPECT_EQ(npc->getCurrentType(), 4);
    EXPECT_NE(npc->getChildByName("clock"), nullptr);
    zuvo::Antiaddiction::getInstance()->IncreaseHP(100);  // posts the wake-up
    EXPECT_EQ(npc->getCurrentType(), 1);
    EXPECT_EQ(npc->getChildByName("clock"), nullptr);
}

TEST_F(MascotSuite, VisibilityEventsHideAndShow) {
    auto* npc = onStage(zuvo::ZuvoNPCTip::create());
    npc->playZuvoAni(3);
    ASSERT_TRUE(isPlaying("NPC_DOUBLE_CLICK"));
    bool visible = false;
    director()->getEventDispatcher()->dispatchCustomEvent("kZuvoVisible", &visible);
    EXPECT_FALSE(npc->isVisible());
    EXPECT_FALSE(isPlaying("NPC_DOUBLE_CLICK"));
    visible = true;
    director()->getEventDispatcher()->dispatchCustomEvent("kZuvoVisible", &visible);
    EXPECT_TRUE(npc->isVisible());
    director()->getEventDispatcher()->dispatchCustomEvent("kZuvoNPCAniPlayEvent", engine::Integer::create(9));
    EXPECT_EQ(npc->getCurrentType(), 9);
    director()->getEventDispatcher()->dispatchCustomEvent("kZuvoNPCAniPlayEvent");
    EXPECT_EQ(npc->getCurrentType(), 1) << "no payload plays type 1";
}

TEST_F(MascotSuite, TheWalkInFollowsTheRoomsPath) {
    auto* room = engine::Node::create();
    scene()->addChild(room);
    const std::pair<const char*, engine::Vec2> marks[] = {
        {"start_pos", {700, 100}}, {"control_point_1", {600, 500}}, {"control_point_2", {400, 450}}};
    for (const auto& mark : marks) {
        auto* n = engine::Node::create();
        n->setName(mark.first);
        n->setPosition(mark.second);
        room->addChild(n);
    }
    auto* npc = zuvo::ZuvoNPCRoom::create();
    npc->setPosition(engine::Vec2(300, 300));
    room->addChild(npc);
    frames(1);
    npc->playZuvoAni(7);
    EXPECT_EQ(npc->getFigure()->getPosition(), engine::Vec2(400, -200)) << "start_pos in the mascot's space";
    EXPECT_FLOAT_EQ(npc->getFigure()->getScale(), 0.1f);
    step(1.25f);
    EXPECT_NE(npc->getFigure()->getPosition(), engine::Vec2::ZERO);
    step(1.3f);
    EXPECT_EQ(npc->getFigure()->getPosition(), engine::Vec2::ZERO);
    EXPECT_FLOAT_EQ(npc->getFigure()->getScale(), 1.0f);
}

TEST_F(MascotSuite, TheMapMascotOpensTheCurrentRoom) {
    server.json("/game/plot/detail.json", 200, nlohmann::json::object());
    auto* npc = onStage(zuvo::ZuvoNPCMap::create());
    Events levelUp;
    record("kShowMapLevelUpLayer", &levelUp);

    game()->newRoomUnlocked = true;
    tapOn(npc->getTouchPanel());
    game()->newRoomUnlocked = false;
    game()->currentLevel = 1;
    game()->setGuidanceStep(3);
    tapOn(npc->getTouchPanel());
    EXPECT_EQ(levelUp.count, 1);
    game()->currentLevel = 30;  // no widget of that level
    tapOn(npc->getTouchPanel());
    waitFor(0.2);
    EXPECT_EQ(server.requestCount(), 0u);

    game()->currentLevel = 2;
    tapOn(npc->getTouchPanel());
    settle(1);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(game()->getWidgetPropertyByWidgetId(1021)->focusLevel, 0u) << "passed unchanged";
}

TEST_F(MascotSuite, CountDownReachesItsEndValue) {
    struct Case {
        const char* start;
        unsigned end;
        std::vector<std::string> shown;  // after each second
        int callbackAfter;               // seconds (0: at once)
    };
    const Case cases[] = {
        {"00:03", 0, {"00:02", "00:01", "00:00"}, 3},
        {"01:30", 89, {"01:29"}, 1},
        {"00:00", 0, {}, 0},
        {"00:05", 7, {}, 0},
    };
    for (const Case& c : cases) {
        engine::Label* label = engine::Label::createWithSystemFont(c.start, "Arial", 35);
        scene()->addChild(label);
        int calls = 0;
        zuvo::GameUtils::CountDown(label, [&calls] { ++calls; }, 1.0f, 0.0f, c.end, ':');
        if (c.callbackAfter == 0) {
            EXPECT_EQ(calls, 1) << c.start;
            EXPECT_FALSE(label->isScheduled("countdown")) << c.start;
        }
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_TRUE(label->isScheduled("countdown")) << c.start;
            step(1.0f);
            EXPECT_EQ(label->getString(), c.shown[i]) << c.start;
        }
        EXPECT_EQ(calls, 1) << c.start;
        EXPECT_FALSE(label->isScheduled("countdown")) << c.start;
        step(2.0f);
        EXPECT_EQ(calls, 1) << c.start;
        label->removeFromParent();
    }
    zuvo::GameUtils::CountDown(nullptr, [] { FAIL(); }, 1.0f, 0.0f, 0, ':');
}
