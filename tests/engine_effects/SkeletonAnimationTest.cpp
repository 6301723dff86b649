/*
 * Plays skeleton animations and compares what the listeners heard, and when, with the lengths
 * stored in the JSON fixture. The player made by zuvo() sends its start, end, complete and event
 * callbacks to hear(), which records text and time. A test calls mark() to set the zero point,
 * advances time with step() and then checks names() for the order and when() for the times.
 * Animation time runs while the player is on stage. The lengths behind the expected times are
 * hello_jinru 1.2 s, qingzhu 0.8 s, hello_xunhuan 0.5 s and pose 0 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectsTest.h"
#include "effects/SkeletonAnimation.h"
#include "scene/Director.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

struct Heard {
    std::string what;
    // Already relative: hear() subtracts t0, so this is seconds since the last mark().
    double at; // director time
};

} // namespace

class SkeletonAnimationTest : public EffectsTest {
protected:
    // Puts a new player on stage and attaches the recording listeners before an animation is set,
    // since start fires inside setAnimation. Gives null when loading fails, so callers assert
    // first.
    SkeletonAnimation* zuvo() {
        SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("zuvo.json", "zuvo.atlas", 1);
        if (!s) return nullptr;
        scene()->addChild(s);
        s->setStartListener([this](TrackEntry* e) { hear("start " + e->getAnimationName()); });
        s->setEndListener([this](TrackEntry* e) { hear("end " + e->getAnimationName()); });
        s->setCompleteListener([this](TrackEntry* e) { hear("complete " + e->getAnimationName()); });
        s->setEventListener([this](TrackEntry* e, const SkeletonEvent& ev) {
            hear("event " + e->getAnimationName() + " " + ev.name);
        });
        return s;
    }
    void hear(const std::string& what) { heard.push_back({what, director()->getTotalTime() - t0}); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }
    // When `what` was first heard (seconds since t0), or -1.
    double when(const std::string& what, int nth = 0) const {
        // nth counts down on matches only, as && skips the decrement for other texts: with nth 1
        // the first match fails 1 == 0 and the second passes 0 == 0.
        for (const Heard& h : heard)
            if (h.what == what && nth-- == 0) return h.at;
        return -1;
    }
    // Affects later entries only; what was heard before keeps its time from the old zero point.
    void mark() { t0 = director()->getTotalTime(); }
    std::vector<Heard> heard;
    double t0 = 0;
};

// Callbacks arrive as a frame advances, so a time may be off by up to one frame, about 0.0167 s;
// the 0.0001 absorbs rounding.
constexpr double kOneFrame = 1.0 / 60 + 1e-4;

TEST_F(SkeletonAnimationTest, ReadsAnimationNamesAndDurationsFromTheJson) {
    SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile("zuvo.json", "zuvo.atlas");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAnimationNames(), (std::vector<std::string>{"hello_jinru", "hello_xunhuan", "pose", "qingzhu"}));
    struct Case { const char* name; float duration; } cases[] = {
        {"hello_jinru", 1.2f}, {"qingzhu", 0.8f}, {"hello_xunhuan", 0.5f}, {"pose", 0.0f}, {"nothing", -1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(s->getAnimationDuration(c.name), c.duration) << c.name;
    EXPECT_TRUE(logs.empty());
}

TEST_F(SkeletonAnimationTest, MissingFilesAndUnknownAnimationsGiveNullAndALogLine) {
    struct Case { const char* json; const char* atlas; const char* log; } cases[] = {
        {"medal.json", "zuvo.atlas", "not found: medal.json"},
        {"zuvo.json", "medal.atlas", "not found: medal.atlas"},
        {"zuvo.json", "", "not found"},
        {"broken.json", "zuvo.atlas", "not valid: broken.json"},
    };
    for (const Case& c : cases) {
        logs.clear();
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1), nullptr) << c.json;
        EXPECT_TRUE(logged(c.log)) << c.json;
        EXPECT_EQ(logs.size(), 1u) << c.json;
    }
    // Skeletons come with downloaded packages; one nested past any real file is not walked.
    const std::string deep = FileUtils::getInstance()->getWritablePath() + "deep.json";
    // The 100000 brackets are balanced, so it is the depth that has to be refused; a reader
    // recursing per level could run out of stack.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        "{\"animations\":{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}}", deep));
    logs.clear();
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile(deep, "zuvo.atlas", 1), nullptr);
    EXPECT_TRUE(logged("not valid: " + deep));
    SkeletonAnimation* s = zuvo();
    ASSERT_NE(s, nullptr);
    logs.clear();
    EXPECT_EQ(s->setAnimation(0, "animation", false), nullptr);
    EXPECT_EQ(s->addAnimation(0, "animation", false), nullptr);
    EXPECT_TRUE(logged("no animation \"animation\""));
    EXPECT_EQ(s->getCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationTest, CompleteFiresOnceAfterTheDurationOfAnAnimationPlayedOnce) {
    SkeletonAnimation* s = zuvo();
    ASSERT_NE(s, nullptr);
    mark();
    TrackEntry* e = s->setAnimation(0, "hello_jinru", false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(names(), (std::vector<std::string>{"start hello_jinru"})); // begins at once
    step(1.18f);
    EXPECT_EQ(when("complete hello_jinru"), -1);
    // Runs on to 4.18 s, more than three lengths, to show that complete is not repeated without a
    // loop.
    step(3.0f);
    EXPECT_NEAR(when("complete hello_jinru"), 1.2, kOneFrame);
    EXPECT_EQ(when("complete hello_jinru", 1), -1); // held on its last pose, no second end
    // A finished entry stays the track's current one; here it is the clearing that fires end.
    EXPECT_EQ(s->getCurrent(0), e);
    s->clearTrack(0);
    EXPECT_EQ(heard.back().what, "end hello_jinru");
    EXPECT_EQ(s->getCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationTest, QueuedAnimationsFollowInTurnAndEventsFireAtTheirKeyTimes) {
    SkeletonAnimation* s = zuvo();
    ASSERT_NE(s, nullptr);
    mark();
    // As the widget animation plays its mascot: once, once, then looping.
    s->setAnimation(0, "hello_jinru", false);
    s->addAnimation(0, "qingzhu", false);
    s->addAnimation(0, "hello_xunhuan", true);
    // Timeline: hello_jinru 0 to 1.2, qingzhu 1.2 to 2.0, then loops ending at 2.5 and 3.0. The
    // extra 0.05 s lets the third loop fire its first event but not its "over".
    step(3.05f);
    const std::vector<std::string> expected = {
        "start hello_jinru", "complete hello_jinru", "end hello_jinru",
        "start qingzhu", "event qingzhu start", "event qingzhu over", "complete qingzhu", "end qingzhu",
        "start hello_xunhuan", "event hello_xunhuan start",
        "event hello_xunhuan over", "complete hello_xunhuan", "event hello_xunhuan start",
        "event hello_xunhuan over", "complete hello_xunhuan", "event hello_xunhuan start",
    };
    EXPECT_EQ(names(), expected);
    struct Case { const char* what; int nth; double at; } cases[] = {
        {"start qingzhu", 0, 1.2}, {"event qingzhu start", 0, 1.3}, {"event qingzhu over", 0, 1.5},
        {"complete qingzhu", 0, 2.0}, {"start hello_xunhuan", 0, 2.0}, {"complete hello_xunhuan", 0, 2.5},
        {"complete hello_xunhuan", 1, 3.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(when(c.what, c.nth), c.at, kOneFrame) << c.what << " " << c.nth;
    ASSERT_NE(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "hello_xunhuan");
    EXPECT_TRUE(s->getCurrent(0)->getLoop());
}

TEST_F(SkeletonAnimationTest, ADelayCountsFromThePreviousEntrysStart) {
    SkeletonAnimation* s = zuvo();
    ASSERT_NE(s, nullptr);
    mark();
    s->setAnimation(0, "hello_xunhuan", true);
    // The second loop spans 0.5 to 1.0, so 0.7 cuts it short: its end is heard at 0.7 instead of
    // waiting for 1.0.
    s->addAnimation(0, "qingzhu", false, 0.7f);  // during the second loop
    s->addAnimation(1, "pose", false, 0.4f);      // an empty track waits its delay
    // The waiting entry is already the track's current one, though it has not started.
    EXPECT_FALSE(s->getCurrent(1)->hasStarted());
    step(2.0f);
    EXPECT_NEAR(when("start qingzhu"), 0.7, kOneFrame);
    EXPECT_NEAR(when("end hello_xunhuan"), 0.7, kOneFrame);
    EXPECT_NEAR(when("start pose"), 0.4, kOneFrame);
    EXPECT_NEAR(when("complete pose"), 0.4, kOneFrame);
    EXPECT_EQ(when("complete pose", 1), -1); // no length: it ends once, as it begins
}

TEST_F(SkeletonAnimationTest, ATrackCompleteListenerCanPlayTheNextAnimation) {
    SkeletonAnimation* s = zuvo();
    ASSERT_NE(s, nullptr);
    mark();
    // The tablet's closed book: "animation2" once, then on its completion a loop.
    TrackEntry* closing = s->setAnimation(0, "qingzhu", false);
    int fired = 0;
    s->setTrackCompleteListener(closing, [&](TrackEntry* e) {
        ++fired;
        EXPECT_EQ(e, closing);
        // Replaces the entry while its own completion is being delivered; the entry has to stay
        // alive until the player's complete listener has read its name.
        s->setAnimation(0, "hello_xunhuan", true);
    });
    step(1.0f);
    EXPECT_EQ(fired, 1);
    ASSERT_NE(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "hello_xunhuan");
    // The entry's own listener runs first: the entry has ended when the player's hears it.
    const std::vector<std::string> all = names();
    ASSERT_GE(all.size(), 6u);
    // Skips the start and the two events of qingzhu, indexes 0 to 2.
    EXPECT_EQ(std::vector<std::string>(all.begin() + 3, all.begin() + 6),
              (std::vector<std::string>{"end qingzhu", "start hello_xunhuan", "complete qingzhu"}));
    EXPECT_NEAR(when("complete qingzhu"), 0.8, kOneFrame);
    step(0.5f);
    // The loop began at 0.8, so its first 0.5 s ends at 1.3, inside the second step.
    EXPECT_NEAR(when("complete hello_xunhuan"), 1.3, kOneFrame);
}

TEST_F(SkeletonAnimationTest, TimeScaleAndTheStageGovernTime) {
    SkeletonAnimation* s = zuvo();
    ASSERT_NE(s, nullptr);
    // Keeps the player alive while it has no parent.
    s->retain();
    mark();
    s->setTimeScale(2);
    s->setAnimation(0, "hello_jinru", false);
    step(0.65f);
    EXPECT_NEAR(when("complete hello_jinru"), 0.6, kOneFrame);

    // Off stage the player stands still.
    s->setTimeScale(1);
    s->setAnimation(0, "qingzhu", false);
    s->removeFromParentAndCleanup(false);
    heard.clear();
    step(2.0f);
    EXPECT_TRUE(heard.empty());
    scene()->addChild(s);
    // The 2 s off stage did not count: from this new zero point the full 0.8 s is still to come.
    mark();
    step(1.0f);
    EXPECT_NEAR(when("complete qingzhu"), 0.8, kOneFrame);
    s->release();
}

TEST_F(SkeletonAnimationTest, LayoutSkeletonNodesLoadPlayingTheirAnimation) {
    Node* root = LayoutLoader::createNode("effects.csb");
    ASSERT_NE(root, nullptr);
    auto* s = dynamic_cast<SkeletonAnimation*>(root->getChildByName("zuvo_skeleton"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPosition(), Vec2(300, 0));
    // The loader has set the animation; the test itself plays nothing.
    ASSERT_NE(s->getCurrent(0), nullptr);
    EXPECT_EQ(s->getCurrent(0)->getAnimationName(), "qingzhu");
    EXPECT_FALSE(s->getCurrent(0)->getLoop());
}
