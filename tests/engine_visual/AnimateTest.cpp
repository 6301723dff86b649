// Frame animation under the stepped clock: which frame shows when, loops, restoring the
// original frame, reversing, and empty animations.
#include "VisualTest.h"
#include "actions/ActionInterval.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "visual/Animation.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrame.h"
#include "visual/SpriteFrameCache.h"

using namespace engine;
using namespace visualtest;

namespace {

// Plays frame animations on one sprite and checks which of four sheet frames shows at chosen
// times. The set-up loads the sheet and puts the sprite on a rectangle that matches no frame, so
// "nothing shown yet" and "original restored" can be told from a real frame. Tests run an action,
// advance the clock with step() or director()->mainLoop(), and compare shown() with the expected
// number. Timing follows from four frames of 0.1 s, so one round lasts 0.4 s.
class AnimateTest : public VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        ASSERT_TRUE(writeFile(writablePath() + "frames.plist", readFixture("frames.plist")));
        // All five pixels have one colour, so the frames differ only in their rectangles. The
        // sheet has to be on disk before the plist is loaded below.
        writePng("frames.png", solidPicture(5, 1, Color4B(9, 9, 9, 255)));
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        cache->addSpriteFramesWithFile(writablePath() + "frames.plist");
        for (int i = 1; i <= 4; ++i) stars.push_back(cache->getSpriteFrameByName("star_" + std::to_string(i) + ".png"));
        ASSERT_EQ(stars.size(), 4u);
        // Stops here on a missing frame, because stars[0] is dereferenced next.
        for (SpriteFrame* f : stars) ASSERT_NE(f, nullptr);
        // A picture that is none of the frames: the last pixel of the sheet.
        sprite = Sprite::createWithTexture(stars[0]->getTexture(), Rect(4, 0, 1, 1));
        scene()->addChild(sprite);
    }
    // 1..4 for the star frame shown, 0 for anything else.
    int shown() const {
        for (std::size_t i = 0; i < stars.size(); ++i)
            if (sprite->isFrameDisplayed(stars[i])) return static_cast<int>(i) + 1;
        return 0;
    }
    std::vector<SpriteFrame*> stars;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelay) {
    Animation* animation = Animation::createWithSpriteFrames(stars, 0.1f);
    auto* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(animate);
    // Running the action does not change the picture yet; the first frame comes with the first
    // clock step.
    EXPECT_EQ(shown(), 0);
    // Frames of 1/60 s: frame k shows from 0.1 * (k - 1) on.
    const struct {
        float until;
        int frame;
    } marks[] = {{0.05f, 1}, {0.15f, 2}, {0.25f, 3}, {0.35f, 4}, {0.45f, 4}};
    float now = 0;
    for (const auto& m : marks) {
        // Marks are absolute times but step() takes a length, hence the difference: 0.15 - 0.05 =
        // 0.1. They lie mid-frame, so rounding to clock frames cannot tip the result.
        step(m.until - now);
        now = m.until;
        EXPECT_EQ(shown(), m.frame) << "at " << m.until;
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getContentSize(), Size(1, 1));
}

TEST_F(AnimateTest, LoopsRestoreAndBigSteps) {
    struct Case {
        const char* name;
        unsigned loops;
        bool restore;
        float stepSeconds; // one step of this length, then frames to the end
        int afterStep;
        int atEnd;
    };
    const Case cases[] = {
        {"two loops, into the second", 2, false, 0.55f, 2, 4},
        {"restores the original frame at the end", 1, true, 0.25f, 3, 0},
        {"one step past the end still ends on the last frame", 3, false, 5, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the sprite and the first one ends on frame 4. Without this reset the
        // restoring case would take that frame for the original.
        sprite->setTextureRect(Rect(4, 0, 1, 1));
        Animation* animation = Animation::createWithSpriteFrames(stars, 0.1f, c.loops);
        animation->setRestoreOriginalFrame(c.restore);
        sprite->runAction(Animate::create(animation));
        // Starts the action without using up time, so the big step counts from zero: 0.55 s is
        // 0.15 s into the second round, frame 2; 0.25 s is frame 3; 5 s is past all three rounds.
        director()->mainLoop(0);
        director()->mainLoop(c.stepSeconds);
        EXPECT_EQ(shown(), c.afterStep);
        step(2);
        EXPECT_EQ(shown(), c.atEnd);
    }
}

TEST_F(AnimateTest, StoppedEarlyWithRestorePutsTheFrameBack) {
    Animation* animation = Animation::createWithSpriteFrames(stars, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(RepeatForever::create(Animate::create(animation)));
    step(0.65f);
    EXPECT_EQ(shown(), 3) << "second round, third frame";
    // A RepeatForever has no end of its own, so here the restore can only come from stopping it,
    // at 0.25 s into the second round.
    sprite->stopAllActions();
    EXPECT_EQ(shown(), 0);
    EXPECT_TRUE(sprite->getTextureRect().equals(Rect(4, 0, 1, 1)));
}

TEST_F(AnimateTest, ReverseEmptyAndWrongTargets) {
    Animation* animation = Animation::createWithSpriteFrames(stars, 0.1f);
    sprite->runAction(Animate::create(animation)->reverse());
    step(0.05f);
    EXPECT_EQ(shown(), 4);
    step(1);
    EXPECT_EQ(shown(), 1);

    // No frames: lasts 0 and leaves the picture alone; a zero delay shows the last frame at once.
    sprite->setTextureRect(Rect(4, 0, 1, 1));
    auto* empty = Animate::create(Animation::createWithSpriteFrames({}, 0.1f));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDuration(), 0);
    sprite->runAction(empty);
    director()->mainLoop(kFrame);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    // A delay of -1 counts as zero: one clock frame is enough to reach frame 4.
    sprite->runAction(Animate::create(Animation::createWithSpriteFrames(stars, -1)));
    director()->mainLoop(kFrame);
    EXPECT_EQ(shown(), 4);

    Node* plain = Node::create();
    scene()->addChild(plain);
    // The target is not a sprite, so there is no picture to change; the action must still finish
    // after its 0.4 s.
    plain->runAction(Animate::create(Animation::createWithSpriteFrames(stars, 0.1f)));
    step(0.5f);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

} // namespace
