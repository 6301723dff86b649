// The headless audio engines keep real time on the stepped clock.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

using engine::AudioEngine;
using engine::Director;
using engine::SimpleAudioEngine;
using State = AudioEngine::AudioState;

namespace {

// The step lengths in the tests are worked out from the lengths of these fixtures, for example
// 0.25 s for tone_250ms.wav, so a replaced file must keep its length.
std::string sound(const std::string& name) { return std::string(ZUVO_TEST_FIXTURES) + "/audio/" + name; }

// Asks exists() first because getInstance() would create a director just to purge it.
// purgeImmediately() follows end() so that the director is gone without waiting for another frame.
void purgeDirector() {
    if (!Director::exists()) return;
    Director::getInstance()->end();
    Director::getInstance()->purgeImmediately();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        purgeDirector();
        Director::getInstance();
    }
    // Clears the cache as well as the sounds: BackgroundMusicStates expects exactly one cached
    // file after its first preload, so no entry may survive from an earlier test. The director
    // goes last, after both engines have ended.
    void TearDown() override {
        SimpleAudioEngine::end();
        AudioEngine::end();
        AudioEngine::uncacheAll();
        purgeDirector();
    }
    void step(float seconds) { Director::getInstance()->stepSeconds(seconds); }

    // Records what a finish callback was given. The count tells a missing call from a repeated
    // one, which a plain flag could not.
    struct Finish {
        int count = 0;
        int id = -2;
        std::string path;
        std::thread::id thread;
    };
    // The callback keeps the raw pointer, so the Finish must stay alive through every step that
    // could end the sound.
    void watch(int id, Finish* f) {
        AudioEngine::setFinishCallback(id, [f](int i, const std::string& p) {
            ++f->count;
            f->id = i;
            f->path = p;
            f->thread = std::this_thread::get_id();
        });
    }
};

TEST_F(AudioTest, FinishCallbackRunsAfterTheFilesDurationOnTheSteppingThread) {
    const std::string path = sound("tone_1s.wav");
    int id = AudioEngine::play2d(path);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(AudioEngine::getDuration(id), 1.0f, 1e-3);
    Finish f;
    watch(id, &f);

    step(0.9f);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.9f, 0.02f);

    // 0.9 + 0.15 = 1.05 s, just past the one second of the file, so the callback must come within
    // this step.
    step(0.15f);
    EXPECT_EQ(f.count, 1);
    EXPECT_EQ(f.id, id);
    EXPECT_EQ(f.path, path);
    EXPECT_EQ(f.thread, std::this_thread::get_id());
    // A finished id is forgotten: it now answers like an id that never existed, with ERROR and an
    // unknown duration.
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
    EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::TIME_UNKNOWN);

    // More time after the end must not bring a second call.
    step(2.0f);
    EXPECT_EQ(f.count, 1);
}

TEST_F(AudioTest, PauseHoldsTheSoundAndResumeContinuesIt) {
    int id = AudioEngine::play2d(sound("tone_250ms.wav"));
    Finish f;
    watch(id, &f);
    step(0.1f);
    AudioEngine::pause(id);
    // Eight times the length of the sound, so a pause that let time run on would end it here.
    step(2.0f);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.1f, 0.02f);

    AudioEngine::resume(id);
    // Played time is now 0.1 + 0.1 = 0.2 s, still short of 0.25 s. The next step brings it to 0.3
    // s and ends the sound. The 2 s spent paused count for nothing.
    step(0.1f);
    EXPECT_EQ(f.count, 0);
    step(0.1f);
    EXPECT_EQ(f.count, 1);
}

TEST_F(AudioTest, LoopingSoundNeverFinishesAndWrapsItsTime) {
    int id = AudioEngine::play2d(sound("tone_250ms.wav"), true, 0.5f);
    Finish f;
    watch(id, &f);
    // Twelve passes of 0.25 s make 3.0 s, so the sound is about 0.1 s into its thirteenth pass.
    // The reported time is the place within the pass, not the total played.
    step(3.1f);
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    EXPECT_LT(AudioEngine::getCurrentTime(id), 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    // Looping off: it ends at the end of the current pass.
    AudioEngine::setLoop(id, false);
    // About 0.15 s of the current pass is left, which 0.3 s covers.
    step(0.3f);
    EXPECT_EQ(f.count, 1);
}

TEST_F(AudioTest, UnreadableFilesGiveTheInvalidId) {
    for (const std::string& path : {sound("missing.wav"), sound("not_a_sound.wav"), std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_FALSE(AudioEngine::preload(path));
    }
    // A failed play must leave no entry behind, and the invalid id can be queried like a finished
    // one.
    EXPECT_TRUE(AudioEngine::getAudioInfos().empty());
    EXPECT_EQ(AudioEngine::getState(AudioEngine::INVALID_AUDIO_ID), State::ERROR);
    EXPECT_EQ(AudioEngine::getDuration(AudioEngine::INVALID_AUDIO_ID), AudioEngine::TIME_UNKNOWN);
}

TEST_F(AudioTest, DurationsComeFromWavOggAndMp3Files) {
    // Each format has its own tolerance: a millisecond for WAV, ten for OGG and a hundred for MP3.
    struct Case { const char* file; float seconds; float tolerance; };
    // MP3 frames carry encoder padding.
    for (const Case& c : {Case{"tone_3s.wav", 3.0f, 1e-3f}, Case{"tone_2s.ogg", 2.0f, 0.01f},
                          Case{"tone_1500ms.mp3", 1.5f, 0.1f}}) {
        SCOPED_TRACE(c.file);
        int id = AudioEngine::play2d(sound(c.file));
        ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
        EXPECT_NEAR(AudioEngine::getDuration(id), c.seconds, c.tolerance);
    }
}

TEST_F(AudioTest, StopCallsNoFinishCallbackAndStopAllClearsEverything) {
    int a = AudioEngine::play2d(sound("tone_250ms.wav"));
    int b = AudioEngine::play2d(sound("tone_1s.wav"), true);
    int c = AudioEngine::play2d(sound("tone_1s.wav"));
    Finish fa, fc;
    watch(a, &fa);
    watch(c, &fc);
    ASSERT_EQ(AudioEngine::getAudioInfos().size(), 3u);
    // Stopped before any step. The 0.5 s that follow exceed its 0.25 s, so a callback left in
    // place would show up in fa.
    AudioEngine::stop(a);
    step(0.5f);
    EXPECT_EQ(fa.count, 0);
    // The sound c has played 0.5 s of its second here. Another full second would carry it past its
    // end if stopAll() had left it running, and b, which loops, would never go by itself.
    AudioEngine::stopAll();
    step(1.0f);
    EXPECT_EQ(fc.count, 0);
    EXPECT_EQ(AudioEngine::getState(b), State::ERROR);
    EXPECT_TRUE(AudioEngine::getAudioInfos().empty());
}

TEST_F(AudioTest, EndForgetsEverythingAndTheNextPlayStartsAfresh) {
    int old = AudioEngine::play2d(sound("tone_1s.wav"));
    Finish f;
    watch(old, &f);
    AudioEngine::end();
    EXPECT_EQ(AudioEngine::getState(old), State::ERROR);
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 0u);

    int id = AudioEngine::play2d(sound("tone_250ms.wav"));
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    // Ids do not start over after end(), so an old id kept by a caller cannot reach a new sound by
    // accident.
    EXPECT_NE(id, old);
    Finish g;
    watch(id, &g);
    step(0.3f);
    EXPECT_EQ(g.count, 1);
    EXPECT_EQ(f.count, 0);
}

// Runs in a fresh process: the engine there has never seen a frame, so it does not yet know
// which thread steps them.
TEST(AudioFirstUseDeathTest, AFirstPlayFromAnotherThreadLeavesTheSchedulerToTheGlThread) {
    // The threadsafe style runs the test binary again for the child process, so frames stepped by
    // earlier tests are unknown to the engine there. The default style may simply fork and would
    // inherit that state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: 0 only if the scheduler pass left the sound at zero
    // and the later frame moved it by 0.5 s. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            Director::getInstance();
            int id = AudioEngine::INVALID_AUDIO_ID;
            std::thread other([&] { id = AudioEngine::play2d(sound("tone_1s.wav")); });
            other.join();
            // A scheduler pass outside a frame: had the other thread scheduled the update
            // itself (racing the GL thread), the sound would advance here.
            Director::getInstance()->getScheduler()->update(0.25f);
            bool touchedOffThread = AudioEngine::getCurrentTime(id) > 0;
            // The frames count from the first one on.
            Director::getInstance()->stepSeconds(0.5f);
            bool timeKept = std::fabs(AudioEngine::getCurrentTime(id) - 0.5f) < 1e-3f;
            std::_Exit(!touchedOffThread && timeKept ? 0 : 1);  // _Exit: no leak report of the unpurged Director
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioTest, KeepsTimeOnADirectorCreatedAfterAPurge) {
    int first = AudioEngine::play2d(sound("tone_250ms.wav"));
    step(0.3f);
    EXPECT_EQ(AudioEngine::getState(first), State::ERROR);

    // Several rounds: a new scheduler may well sit at the address of the purged one.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Only the director is replaced; the audio engine is not ended between rounds. The next
        // play must therefore get the engine ticking on the new scheduler by itself.
        purgeDirector();
        Director::getInstance();
        int id = AudioEngine::play2d(sound("tone_250ms.wav"));
        Finish f;
        watch(id, &f);
        step(0.3f);
        // A count of 0 would mean that the engine still counts on the purged scheduler, since 0.3
        // s is more than the 0.25 s of the sound.
        ASSERT_EQ(f.count, 1);
    }
}

TEST_F(AudioTest, CallsFromAnotherThreadAreSafeAndCallbacksStayOnTheGlThread) {
    AudioEngine::play2d(sound("tone_1s.wav"), true);  // the engine is ticking already
    std::atomic<int> finished{0};
    std::atomic<bool> offThread{false};
    // The test's own thread plays the GL thread, because it is the one that steps the director.
    const std::thread::id gl = std::this_thread::get_id();
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) {
            // Started looping, so it cannot end before its callback is set or it is stopped.
            int id = AudioEngine::play2d(sound("tone_250ms.wav"), true);
            AudioEngine::setFinishCallback(id, [&](int, const std::string&) {
                ++finished;
                if (std::this_thread::get_id() != gl) offThread = true;
            });
            // Pausing hits the 67 multiples of 3 and stopping the 40 multiples of 5. The 14
            // indexes that are both, such as 0 and 15, are paused first and then stopped.
            if (i % 3 == 0) AudioEngine::pause(id);
            if (i % 5 == 0) AudioEngine::stop(id);
            // This also runs for ids stopped one line earlier, so setLoop() has to accept an id
            // that is already gone.
            AudioEngine::setLoop(id, false);
            // Effects add load from the second thread but have no callback here, so they do not
            // count in finished.
            SimpleAudioEngine::getInstance()->playEffect(sound("tone_250ms.wav"));
            AudioEngine::getAudioInfos();
        }
        done = true;
    });
    while (!done) step(0.05f);
    other.join();
    // 67 paused less the 14 also stopped leaves 53 sounds that hold still until now. The 0.5 s
    // step then covers the full 0.25 s of each one.
    AudioEngine::resumeAll();
    step(0.5f);
    EXPECT_FALSE(offThread);
    // Every sound not stopped ends: 200 less the 40 stopped.
    EXPECT_EQ(finished.load(), 160);
}

// --- the simple engine ---

TEST_F(AudioTest, BackgroundMusicStates) {
    auto* e = SimpleAudioEngine::getInstance();
    EXPECT_FALSE(e->isBackgroundMusicPlaying());
    e->preloadBackgroundMusic(sound("tone_3s.wav"));
    // Preloading fills the cache without starting anything.
    EXPECT_EQ(AudioEngine::getCachedFileCount(), 1u);

    // Set before any track plays, so the volume has to be remembered and given to the next track.
    e->setBackgroundMusicVolume(0.4f);
    e->playBackgroundMusic(sound("tone_1s.wav"), true);
    EXPECT_TRUE(e->isBackgroundMusicPlaying());
    EXPECT_EQ(e->getBackgroundMusicPath(), sound("tone_1s.wav"));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(e->getBackgroundMusicId()), 0.4f);

    e->pauseBackgroundMusic();
    EXPECT_FALSE(e->isBackgroundMusicPlaying());
    EXPECT_TRUE(e->isBackgroundMusicPaused());
    e->resumeBackgroundMusic();
    // Two and a half times the length of the track: only a loop can still be playing.
    step(2.5f);
    EXPECT_TRUE(e->isBackgroundMusicPlaying());  // looping

    // A new track replaces the old one.
    int oldId = e->getBackgroundMusicId();
    e->playBackgroundMusic(sound("tone_250ms.wav"), false);
    EXPECT_EQ(AudioEngine::getState(oldId), State::ERROR);
    // The new track does not loop, so 0.3 s ends it. The engine must then drop its path as well,
    // not just report that nothing plays.
    step(0.3f);
    EXPECT_FALSE(e->isBackgroundMusicPlaying());
    EXPECT_EQ(e->getBackgroundMusicPath(), "");

    e->playBackgroundMusic(sound("tone_1s.wav"), true);
    // Taken while the track is loaded. Passing true to the stop also releases the file, so the
    // count falls by exactly one.
    std::size_t cached = AudioEngine::getCachedFileCount();
    e->stopBackgroundMusic(true);
    EXPECT_FALSE(e->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getCachedFileCount(), cached - 1);

    // A file that cannot be played leaves the engine silent instead of in a playing state.
    e->playBackgroundMusic(sound("missing.ogg"), true);
    EXPECT_FALSE(e->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, EffectsStatesAndVolumes) {
    auto* e = SimpleAudioEngine::getInstance();
    e->setEffectsVolume(0.5f);
    // The last three arguments are pitch, pan and gain. The gain of 0.8 is kept apart from the
    // effects volume, so the sound plays at 0.8 * 0.5 = 0.4.
    unsigned a = e->playEffect(sound("tone_1s.wav"), false, 1.5f, -0.5f, 0.8f);
    unsigned b = e->playEffect(sound("tone_250ms.wav"), true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    // 0 is the effect id for failure, and the failed call must not add an id to the set checked
    // next.
    EXPECT_EQ(e->playEffect(sound("missing.wav")), 0u);
    EXPECT_EQ(e->getEffectIds(), (std::set<unsigned>{a, b}));
    SimpleAudioEngine::EffectParams p;
    ASSERT_TRUE(e->getEffectParams(a, &p));
    EXPECT_FLOAT_EQ(p.pitch, 1.5f);
    EXPECT_FLOAT_EQ(p.pan, -0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(int(a)), 0.4f);  // gain times effects volume

    // A new effects volume also reaches sounds already playing, worked out from each one's own
    // gain: 0.8 for a and the default 1.0 for b.
    e->setEffectsVolume(1.0f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(int(a)), 0.8f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(int(b)), 1.0f);

    e->pauseAllEffects();
    EXPECT_TRUE(e->isEffectPaused(a));
    EXPECT_TRUE(e->isEffectPaused(b));
    // Longer than either file, so an effect that kept running while paused would be gone or moved
    // on.
    step(2.0f);
    EXPECT_TRUE(e->isEffectPaused(a));
    e->resumeEffect(a);
    EXPECT_TRUE(e->isEffectPlaying(a));
    EXPECT_TRUE(e->isEffectPaused(b));
    e->resumeAllEffects();
    // No time has counted for a so far, so 1.1 s covers its whole second. The effect b loops and
    // stays in the set.
    step(1.1f);
    EXPECT_FALSE(e->isEffectPlaying(a));  // ended by itself
    EXPECT_EQ(e->getEffectIds(), std::set<unsigned>{b});

    e->stopEffect(b);
    EXPECT_TRUE(e->getEffectIds().empty());

    e->playEffect(sound("tone_1s.wav"));
    e->playEffect(sound("tone_1s.wav"), true);
    e->playBackgroundMusic(sound("tone_3s.wav"));
    e->stopAllEffects();
    EXPECT_TRUE(e->getEffectIds().empty());
    EXPECT_TRUE(e->isBackgroundMusicPlaying());  // music is not an effect

    e->preloadEffect(sound("tone_2s.ogg"));
    std::size_t cached = AudioEngine::getCachedFileCount();
    e->unloadEffect(sound("tone_2s.ogg"));
    EXPECT_EQ(AudioEngine::getCachedFileCount(), cached - 1);

    // Ending the simple engine also stops the music still playing from above. The getInstance()
    // call after it must give a usable engine with no memory of that track.
    SimpleAudioEngine::end();
    EXPECT_TRUE(AudioEngine::getAudioInfos().empty());
    EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
}

} // namespace
