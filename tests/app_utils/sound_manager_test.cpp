// The sound layer's limits and exclusive effects over the headless audio engine.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "App/GameSoundModel.h"
#include "App/SoundManager.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "files/UserDefault.h"
#include "jni/HostCalls.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"
#include "support/EngineTest.h"

using namespace zuvo;

namespace {

// Path checks below compare whole strings, so the expected path and the one given to the sound
// layer both come from here.
std::string sound(const std::string& name) { return std::string(ZUVO_TEST_FIXTURES) + "/audio/" + name; }
// Whole days since the Unix epoch, cut by integer division: 172799 seconds gives 1 and 172800
// gives 2. The day therefore turns at midnight UTC, not at local midnight.
int today() { return static_cast<int>(std::time(nullptr) / 86400); }

// Fills the path directly, so a test can play a record without loading a sound table. As the tests
// below use it, playType 0 sets no limit, 1 allows one play a day and 2 one play ever; exclusive
// makes the effect stop the previous exclusive one.
std::shared_ptr<GameSoundModel> record(const std::string& name, const std::string& file, int playType = 0,
                                       bool exclusive = false) {
    auto m = std::make_shared<GameSoundModel>();
    m->name = name;
    m->filePath = sound(file);
    m->effectPlayType = playType;
    m->isBreak = exclusive;
    return m;
}

// Gives the tests a recorded host that answers the user id, and a sound layer shut down before and
// after. SoundManager is used through static calls and the engine through a shared instance, so
// without this cleanup a sound or exclusive id could reach the next test.
class SoundLayer : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::JniHelper::setHost(&host);
        setUser("7");
        SoundManager::purgeSoundManager();
        SoundManager::end();
    }
    void TearDown() override {
        SoundManager::end();
        engine::AudioEngine::end();
        // The engine was given the address of a fixture member, so the pointer has to be cleared
        // before the fixture is destroyed.
        engine::JniHelper::setHost(nullptr);
        EngineTest::TearDown();
    }
    // The id becomes part of the key of a play mark, so changing this answer in the middle of a
    // test moves the following plays to another user's marks.
    void setUser(const std::string& id) { host.answer(javaclass::kMedalActivity, "getUserIdString", id); }
    engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }
    // The default of 0 stands for "no mark", which is why a missing file can be checked by
    // comparing with 0.
    int mark(const std::string& key) { return engine::UserDefault::getInstance()->getIntegerForKey(key.c_str(), 0); }

    engine::RecordingHost host;
};

TEST_F(SoundLayer, OnceADayPerUser) {
    auto hello = record("DAILY_HELLO", "tone_250ms.wav", 1);
    EXPECT_NE(SoundManager::playEffectByModel(hello), 0u);
    // The key is the record name followed directly by the user id, and the value is the day number
    // rather than a flag, so the limit lapses when the day changes.
    EXPECT_EQ(mark("DAILY_HELLO7"), today());
    EXPECT_EQ(SoundManager::playEffectByModel(hello), 0u);

    // The next day: the stored day is now yesterday's.
    engine::UserDefault::getInstance()->setIntegerForKey("DAILY_HELLO7", today() - 1);
    EXPECT_NE(SoundManager::playEffectByModel(hello), 0u);
    EXPECT_EQ(SoundManager::playEffectByModel(hello), 0u);

    // User 7 has used up today's play, but user 8 has no mark yet and can still play the same
    // record.
    setUser("8");
    EXPECT_NE(SoundManager::playEffectByModel(hello), 0u);
    EXPECT_EQ(mark("DAILY_HELLO8"), today());
}

TEST_F(SoundLayer, OnceEverPerUserEvenWhenTheStartFails) {
    auto welcome = record("WELCOME", "tone_250ms.wav", 2);
    EXPECT_NE(SoundManager::playEffectByModel(welcome), 0u);
    // A once-ever record stores 1 instead of a day, so nothing in the mark can expire.
    EXPECT_EQ(mark("WELCOME7"), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SoundManager::playEffectByModel(welcome), 0u);
    setUser("8");
    EXPECT_NE(SoundManager::playEffectByModel(welcome), 0u);

    // The mark is written before the sound starts: a file that exists but does not play still counts.
    auto broken = record("BROKEN", "not_a_sound.wav", 2);
    EXPECT_EQ(SoundManager::playEffectByModel(broken), 0u);
    EXPECT_EQ(mark("BROKEN8"), 1);

    // A missing file is not played and leaves no mark.
    auto missing = record("MISSING", "no_such_file.wav", 2);
    EXPECT_EQ(SoundManager::playEffectByModel(missing), 0u);
    EXPECT_EQ(mark("MISSING8"), 0);
    EXPECT_EQ(SoundManager::playEffectByModel(nullptr), 0u);
}

TEST_F(SoundLayer, ExclusiveEffectsStopTheirPredecessorOnly) {
    // The three-second tones outlast the checks, so an effect reported as not playing was stopped
    // and did not simply run out.
    const unsigned plain1 = SoundManager::playEffectByModel(record("A", "tone_3s.wav"));
    const unsigned voice1 = SoundManager::playEffectByModel(record("V1", "tone_3s.wav", 0, true));
    ASSERT_NE(plain1, 0u);
    ASSERT_NE(voice1, 0u);
    EXPECT_EQ(SoundManager::getExclusiveAudioId(), voice1);

    // A plain effect stops nothing.
    const unsigned plain2 = SoundManager::playEffectByModel(record("B", "tone_3s.wav"), true);
    EXPECT_TRUE(audio()->isEffectPlaying(voice1));
    EXPECT_TRUE(audio()->isEffectPlaying(plain1));

    // The second exclusive effect takes over the remembered id and ends voice1, while both plain
    // effects play on.
    const unsigned voice2 = SoundManager::playEffectByModel(record("V2", "tone_3s.wav", 0, true));
    EXPECT_FALSE(audio()->isEffectPlaying(voice1));
    EXPECT_TRUE(audio()->isEffectPlaying(voice2));
    EXPECT_TRUE(audio()->isEffectPlaying(plain1));
    EXPECT_TRUE(audio()->isEffectPlaying(plain2));
    EXPECT_EQ(SoundManager::getExclusiveAudioId(), voice2);

    // The direct play is exclusive too, and stops the last one even when its own file is missing.
    const unsigned direct = SoundManager::playEffectDirect(sound("tone_3s.wav"));
    EXPECT_FALSE(audio()->isEffectPlaying(voice2));
    EXPECT_TRUE(audio()->isEffectPlaying(direct));
    EXPECT_EQ(SoundManager::playEffectDirect(sound("missing.wav")), 0u);
    EXPECT_FALSE(audio()->isEffectPlaying(direct));
    EXPECT_TRUE(audio()->isEffectPlaying(plain1));
}

// No sound table is loaded here, so the names resolve to nothing. The effect call returns 0, and
// the empty id list confirms that the engine was not asked to start an effect.
TEST_F(SoundLayer, NamesOutsideALoadedTableAreSilent) {
    EXPECT_EQ(SoundManager::playEffect("SOUND_CLICK_BTN"), 0u);
    SoundManager::playBackgroundMusic("MAP_BGM");
    EXPECT_FALSE(SoundManager::isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->getEffectIds().empty());
}

TEST_F(SoundLayer, MusicPauseResumeAndPurge) {
    SoundManager::playBGMByModel(record("MAP_BGM", "tone_2s.ogg"));
    EXPECT_TRUE(SoundManager::isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->getBackgroundMusicPath(), sound("tone_2s.ogg"));
    SoundManager::playBGMByModel(nullptr);  // leaves the music alone
    EXPECT_EQ(audio()->getBackgroundMusicPath(), sound("tone_2s.ogg"));
    SoundManager::playBackgroundMusicDirect(sound("tone_3s.wav"));
    EXPECT_EQ(audio()->getBackgroundMusicPath(), sound("tone_3s.wav"));

    // One exclusive and one plain effect run beside the music: pause and resume must reach both,
    // while the purge further down must tell them apart.
    const unsigned voice = SoundManager::playEffectByModel(record("V", "tone_3s.wav", 0, true));
    const unsigned plain = SoundManager::playEffectByModel(record("P", "tone_3s.wav"));
    SoundManager::pauseSound();
    EXPECT_TRUE(audio()->isBackgroundMusicPaused());
    EXPECT_TRUE(audio()->isEffectPaused(voice));
    EXPECT_TRUE(audio()->isEffectPaused(plain));
    SoundManager::resumeSound();
    EXPECT_TRUE(SoundManager::isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isEffectPlaying(voice));
    EXPECT_TRUE(audio()->isEffectPlaying(plain));

    // Purging ends the music and the exclusive effect only; the plain effect goes on playing.
    SoundManager::purgeSoundManager();
    EXPECT_FALSE(SoundManager::isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->isEffectPlaying(voice));
    EXPECT_TRUE(audio()->isEffectPlaying(plain));
    // The id is kept; stopping it again is harmless.
    EXPECT_EQ(SoundManager::getExclusiveAudioId(), voice);
    SoundManager::purgeSoundManager();

    // The two volumes differ, so a setter that changed the wrong one would show.
    SoundManager::setEffectVolume(0, 0.25f);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.25f);
    SoundManager::setBGMVolume(0.5f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
}

} // namespace
