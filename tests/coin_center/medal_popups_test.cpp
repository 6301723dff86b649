// The medal showcase and the medal buy pop-up: their states, texts, links, voices and the
// exchange they lead to.
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "App/CommonFunction.h"
#include "Main/GameManager.h"
#include "App/SoundManager.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "CoinCenter/MedalBuyLayer.h"
#include "CoinCenter/MedalShowLayer.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "Network/SoundDownLoad.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "coin_center/CoinTest.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

using namespace zuvo;
using cointest::CoinTest;
using nlohmann::json;

namespace {

// The one sound fixture has two uses here: the test server sends it as a medal's voice, and the
// music test plays it from disk as background music.
const std::string kTone = std::string(ZUVO_TEST_FIXTURES) + "/audio/tone_3s.wav";

// A missing node gives null, and the tests use that to tell a part that was not built from one
// that is only hidden.
engine::Node* find(engine::Node* root, const char* name) { return CommonFunction::TLSeekNodeByName(root, name); }

std::string textOf(engine::Node* root, const char* name) {
    auto* text = dynamic_cast<engine::ui::Text*>(find(root, name));
    return text ? text->getString() : "<none>";
}

// False means either hidden or absent. Where the difference matters, a test also checks find() for
// null.
bool shown(engine::Node* root, const char* name) {
    engine::Node* n = find(root, name);
    return n && n->isVisible();
}

std::string pictureOf(engine::Node* root, const char* name) {
    auto* image = dynamic_cast<engine::ui::ImageView*>(find(root, name));
    return image ? image->getRenderFile() : "<none>";
}

// The server date is fixed, so day counts do not depend on the clock of the machine: a holiday of
// "3-6" is one day away from "2019-3-5".
MedalRuleVO rule(const std::string& dimen, int user, int count, const std::string& holiday = "") {
    MedalRuleVO r;
    r.dimen = dimen;
    r.userCount = user;
    r.count = count;
    r.holiday = holiday;
    r.serverDate = "2019-3-5";
    return r;
}

// The two descriptions and the two picture addresses differ, so a test can see from the text or
// the path which state a pop-up chose. The id goes into the name and both addresses: id 5 gives
// "m5".
IPMedalDetailInfo medal(unsigned id, int price, unsigned gained, unsigned category = 2) {
    IPMedalDetailInfo m;
    m.medalId = id;
    m.name = "m" + std::to_string(id);
    m.zuvoCoin = price;
    m.isGain = gained;
    m.categoryId = category;
    m.onlineStatus = 1;
    m.description = "not yet";
    m.gainDescription = "got it";
    m.gainImg = "http://img/g" + std::to_string(id) + ".png";
    m.unGainImg = "http://img/u" + std::to_string(id) + ".png";
    return m;
}

// The path needs a slash, because the part before the last one is made as a directory first; an
// output stream creates no directories. The single default byte is no real picture, which is
// enough where only the path is compared.
void writeFile(const std::string& path, const std::string& bytes = "x") {
    CommonFunction::createDirectory(path.substr(0, path.rfind('/')));
    std::ofstream(path, std::ios::binary) << bytes;
}

// Switches the time zone of the whole process for one scope. tzset() has to follow each change of
// TZ so that the C library's local time functions take it up.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // The old value is copied before setenv(), which may overwrite or free the memory that
        // getenv() returned.
        if (const char* old = std::getenv("TZ")) _old = old, _had = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (_had)
            ::setenv("TZ", _old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string _old;
    // Tells a TZ that was unset from one that was set to an empty string, so the destructor
    // restores exactly the state it found.
    bool _had = false;
};

} // namespace

// A festival that is today or already past is counted to next year. From 2019-3-5, "3-4" therefore
// means 2020-3-4, which is 365 days away because 29 February 2020 lies between.
TEST(MedalShowDays, DaysUntilTheNextFestival) {
    struct Case {
        const char* zone;
        const char* holiday;
        const char* server;
        int days;
    };
    // The New York rows cross a clock change. From 1 January to 1 July 2019 there are
    // 31+28+31+30+31+30 = 181 days, but by local midnights one hour less, which a plain division
    // by 24 hours would round down to 180.
    const Case cases[] = {
        {"Asia/Shanghai", "3-5", "2019-3-5", 366},  // today counts as passed: next year's, a leap year away
        {"Asia/Shanghai", "3-6", "2019-3-5", 1},
        {"Asia/Shanghai", "3-4", "2019-3-5", 365},
        {"Asia/Shanghai", "1-1", "2019-12-31", 1},
        // Daylight saving is off on both sides, so summer is no hour short.
        {"America/New_York", "7-1", "2019-1-1", 181},
        {"America/New_York", "1-1", "2019-7-1", 184},
        {"Asia/Shanghai", "garbage", "2019-3-5", 0},
    };
    for (const Case& c : cases) {
        // Built anew in each round, so the previous zone is restored before the next row sets its
        // own.
        TimeZone zone(c.zone);
        EXPECT_EQ(MedalShowLayer::getDiffDays(c.holiday, c.server), c.days) << c.zone << " " << c.holiday << " " << c.server;
    }
}

// The two numbers are byte counts: a text shorter than 88 bytes stays whole, and a longer one
// keeps at most 90 bytes before the dots. A text of 88 or 89 bytes thus gets the dots although
// nothing is removed.
TEST(MedalShowText, LongTextsAreCutOnWholeCharacters) {
    const std::string cjk = "\xe5\x8b\x8b";  // one three-byte character
    std::string cjk30, cjk29;
    for (int i = 0; i < 30; ++i) cjk30 += cjk;
    for (int i = 0; i < 29; ++i) cjk29 += cjk;
    struct Case {
        std::string text;
        std::string cut;
    };
    // In the last row the text has 1 + 30 * 3 = 91 bytes. The thirtieth character would end at
    // byte 91, so the cut falls after 1 + 29 * 3 = 88 bytes and no character is split.
    const Case cases[] = {
        {std::string(88, 'a'), std::string(88, 'a') + "..."},  // no character lost
        {std::string(87, 'a'), std::string(87, 'a')},
        {std::string(100, 'a'), std::string(90, 'a') + "..."},
        {cjk30 + "tail", cjk30 + "..."},
        {cjk29, cjk29},
        {"a" + cjk30, "a" + cjk29 + "..."},  // the character that would straddle 90 is left out
    };
    for (const Case& c : cases) EXPECT_EQ(MedalShowLayer::cutText(c.text, 90, 88, "..."), c.cut) << c.text;
}

// Puts single pop-ups on the test scene without a running coin centre. Scenes that a pop-up asks
// for are replaced by empty ones and their names are kept, so a link can be checked by the name it
// requested.
class MedalPopupTest : public CoinTest {
protected:
    void SetUp() override {
        CoinTest::SetUp();
        // The picture cache is asked of the host, so this answer moves it into the test's own
        // directory, where picturePath() and writeFile() can place files for the layer to find.
        host.on(zuvo::javaclass::kMedalActivity, "getMedalCachePath",
                [this](const engine::HostCall&) { return engine::JavaValue(cacheDir()); });
        GameManager::setSceneFactoryForTesting([this](const std::string& name) -> engine::Scene* {
            created.push_back(name);
            return engine::Scene::create();
        });
    }
    // The scene factory is cleared first because its lambda holds this fixture, which is about to
    // go away.
    void teardownSingletons() override {
        GameManager::setSceneFactoryForTesting(nullptr);
        SoundDownLoad::purgeInstance();
        GameManager::purgeInstance();
        CoinTest::teardownSingletons();
        engine::SimpleAudioEngine::end();
        engine::AudioEngine::end();
    }
    // The control gets the medal before the layer is created, just as in buy(). With showUngained
    // set, even a held medal appears as not gained. The scene owns the layer, so a test that looks
    // at it after it closes must retain it first.
    MedalShowLayer* show(const IPMedalDetailInfo& m, bool fromAlbum, bool showUngained = false) {
        ExchangeMedalControl::getInstance()->setCurIPMedalDatailInfo(m);
        MedalShowLayer* layer = MedalShowLayer::create(m, fromAlbum, showUngained);
        scene()->addChild(layer, 100);
        return layer;
    }
    MedalBuyLayer* buy(const IPMedalDetailInfo& m) {
        ExchangeMedalControl::getInstance()->setCurIPMedalDatailInfo(m);
        MedalBuyLayer* layer = MedalBuyLayer::create(m);
        scene()->addChild(layer, 100);
        return layer;
    }
    // The model is read, changed in one field and written back whole, so its other values stay as
    // they were.
    void setCoins(unsigned coins) {
        ZuvoCoinModel model = ZuvoCoinData::getInstance()->getCoinModel();
        model.coin = coins;
        ZuvoCoinData::getInstance()->modifyCoinModel(model);
    }
    // A node's position is given in its parent's space, so the parent does the conversion. The
    // ASSERT leaves only this helper; the calling test runs on after a failure.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    // Uses the same id and address as the pop-up's own lookup, so a file written here counts as
    // the downloaded picture.
    std::string picturePath(const IPMedalDetailInfo& m, const std::string& url) {
        return medalPictureCachePath(m.medalId, url);
    }
    std::vector<std::string> created;
};

TEST_F(MedalPopupTest, NotGainedStatesShowTheGrayWingAndTheFirstRule) {
    struct Case {
        const char* what;
        MedalRuleVO rule;
        bool festival;
        const char* progressText;
        float percent;
    };
    // In the first row 3599 s and 3600 s become 59 and 60 whole minutes, so the bar stands at
    // 98.33 percent, not at the 99.97 that the raw seconds would give. A target of 0 must give an
    // empty bar instead of a division by zero.
    const Case cases[] = {
        // Seconds shown as minutes: the ratio is taken after the division.
        {"minutes", rule("brlt", 3599, 3600), false, "59/60", 100.0f * 59 / 60},
        {"count", rule("book", 3, 10), false, "3/10", 30.0f},
        {"no target", rule("book", 3, 0), false, "3/0", 0.0f},
        {"festival", rule("holiday", 0, 1, "3-6"), true, "", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IPMedalDetailInfo m = medal(5, 0, 1);  // held, but a coming-up medal opened from the album
        m.medalRuleVOList = {c.rule};
        MedalShowLayer* layer = show(m, true, true);
        EXPECT_FALSE(layer->isShownGained());
        ASSERT_NE(find(layer, "brand_gray"), nullptr);  // the gray wing
        EXPECT_TRUE(shown(layer, "brand_gray"));        // of a free medal
        EXPECT_TRUE(shown(layer, "medal_normal"));
        EXPECT_EQ(find(layer, "shake_wing"), nullptr);
        EXPECT_EQ(textOf(layer, "medal_name_label"), "m5");
        EXPECT_EQ(textOf(layer, "medal_tips_label"), "not yet");
        EXPECT_EQ(shown(layer, "medal_festival_sprite"), c.festival);
        EXPECT_EQ(shown(layer, "medal_progress_bg"), !c.festival);
        // The festival is on 3-6 and the rule's server date is 3-5, hence the leading 1. This
        // state has the festival sprite in place of the progress bar.
        if (c.festival) {
            EXPECT_EQ(textOf(layer, "medal_festival_text"), "1\xe5\xa4\xa9\xe5\x90\x8e");
        } else {
            EXPECT_EQ(textOf(layer, "medal_progress_text"), c.progressText);
            auto* bar = dynamic_cast<engine::ui::LoadingBar*>(find(layer, "medal_progress"));
            ASSERT_NE(bar, nullptr);
            EXPECT_NEAR(bar->getPercent(), c.percent, 0.01);
            // The icon rides on the end of the bar: at 30 percent it stands at 0.3 of the bar's
            // width.
            EXPECT_NEAR(find(layer, "medal_progress_icon")->getPositionX(),
                        c.percent / 100 * bar->getContentSize().width, 0.1);
        }
        // No link: no button; it would sit where the first gain date goes.
        EXPECT_FALSE(shown(layer, "medal_btn"));
        EXPECT_EQ(find(layer, "medal_btn")->getPosition(), find(layer, "gain_time_label_1")->getPosition());
        layer->removeFromParent();
    }
}

TEST_F(MedalPopupTest, GainedStateShowsTheWingsTheDatesAndThePicture) {
    IPMedalDetailInfo m = medal(7, 0, 1);
    m.medalRuleVOList = {rule("holiday", 1, 1, "3-6")};
    // Labels follow list positions 1 to 3. The second date is a placeholder, so label 2 stays
    // hidden, and the fourth date does not move up to fill the gap.
    m.strDateList = {"2019-01-02", "2018-08-28", "2019-05-05", "2019-06-06", "2018-08-25"};
    m.onlineStatus = 0;
    // The file is there before the pop-up is made, so the picture must show at once, without any
    // download event.
    writeFile(picturePath(m, m.gainImg));
    MedalShowLayer* layer = show(m, false);

    ASSERT_TRUE(layer->isShownGained());
    EXPECT_EQ(find(layer, "brand_gray"), nullptr);
    ASSERT_NE(find(layer, "wing_left"), nullptr);  // the free medal's wing animation
    EXPECT_EQ(pictureOf(layer, "medal"), picturePath(m, m.gainImg));
    EXPECT_TRUE(shown(layer, "holiday_year_bg"));
    EXPECT_EQ(textOf(layer, "gain_year_label"), "2019");
    EXPECT_TRUE(shown(layer, "jueban_sprite"));
    EXPECT_EQ(textOf(layer, "medal_tips_label"), "got it");
    // At most three dates, by list position, never the two placeholder dates.
    EXPECT_TRUE(shown(layer, "gain_time_label_1"));
    EXPECT_FALSE(shown(layer, "gain_time_label_2"));
    EXPECT_TRUE(shown(layer, "gain_time_label_3"));
    // A test for the beginning only, as the label may carry more text after the date.
    EXPECT_EQ(textOf(layer, "gain_time_label_3").rfind("2019-05-05", 0), 0u);
    EXPECT_EQ(find(layer, "gain_time_label_4"), nullptr);
    EXPECT_TRUE(shown(layer, "medal_btn"));

    // The wings open once, then shake for ever.
    auto* wing = find(layer, "wing_left");
    // One second is enough for the opening. What remains is the shake, which keeps the wing within
    // about 8 degrees of 0; a timeline that looped from its start would come back to 60.
    step(1.0f);
    const float opened = wing->getRotation();
    EXPECT_NEAR(opened, 0.0f, 8.1f);
    step(0.5f);
    EXPECT_NE(wing->getRotation(), 60.0f);  // never back to the closed pose
}

TEST_F(MedalPopupTest, AGainedMedalWithoutItsAnimationStillShowsItsTexts) {
    // A missing animation must cost only the wings: name, description and button are still filled
    // in.
    IPMedalDetailInfo m = medal(8, 30, 1, 9);  // no animation for category 9
    MedalShowLayer* layer = show(m, false);
    EXPECT_EQ(find(layer, "wing_left"), nullptr);
    EXPECT_EQ(textOf(layer, "medal_name_label"), "m8");
    EXPECT_EQ(textOf(layer, "medal_tips_label"), "got it");
    EXPECT_TRUE(shown(layer, "medal_btn"));
}

TEST_F(MedalPopupTest, APictureDownloadedLaterIsShownWhileThePopupIsOpen) {
    IPMedalDetailInfo m = medal(9, 30, 0, 3);
    MedalShowLayer* layer = show(m, true);
    const std::string file = picturePath(m, m.unGainImg);
    EXPECT_EQ(pictureOf(layer, "medal"), "");
    writeFile(file);
    // The file already exists at this point, so the empty picture shows that the layer loads it on
    // its own medal's event and not on that of medal 8.
    director()->getEventDispatcher()->dispatchCustomEvent(medalImageEvent(8));  // another medal's
    EXPECT_EQ(pictureOf(layer, "medal"), "");
    director()->getEventDispatcher()->dispatchCustomEvent(medalImageEvent(9));
    EXPECT_EQ(pictureOf(layer, "medal"), file);
}

TEST_F(MedalPopupTest, TheButtonSharesOrFollowsTheLink) {
    // A gained medal is shared.
    IPMedalDetailInfo gained = medal(3, 30, 1, 3);
    MedalShowLayer* layer = show(gained, false);
    // The tap takes the layer off the scene, which would free it; the extra reference keeps the
    // pointer valid for the parent check.
    layer->retain();
    tapNode(find(layer, "medal_btn"));
    EXPECT_EQ(layer->getParent(), nullptr);
    layer->release();
    const auto shares = host.callsOf("shareMedal");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(std::get<int>(shares[0].args[0]), 3);
    EXPECT_EQ(std::get<std::string>(shares[0].args[2]), "got it");

    struct Case {
        const char* link;
        bool fromAlbum;
        bool pushes;
        unsigned exchangeId;
        bool redirects;
    };
    // The exchange link alone leaves the medal's id, 4, for the coin centre to open with. Web
    // links go to the host and push no scene. In every row the pop-up closes and the click is
    // tracked, even where the link leads nowhere.
    const Case cases[] = {
        {"zuvo://opencoinhome", true, true, 0, false},
        {"zuvo://opentasklist", true, true, 0, false},
        {"zuvo://openipmedalexchange", true, true, 4, false},
        {"https://example.test/page", true, false, 0, true},
        {"zuvo://opencoinhome", false, false, 0, false},  // from the coin centre: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + (c.fromAlbum ? " album" : " coin"));
        created.clear();
        // Host calls, scene names and the control outlive a round, so they are reset; otherwise a
        // later row would count what an earlier one did.
        host.clear();
        ZuVoCoinCenterControl::getInstance()->pushedOverScene = false;
        ZuVoCoinCenterControl::getInstance()->setCurExchangeMedalId(0);
        IPMedalDetailInfo m = medal(4, 30, 0, 3);
        m.actionUrl = c.link;
        m.buttonText = "go";
        MedalShowLayer* open = show(m, c.fromAlbum);
        open->retain();
        ASSERT_TRUE(shown(open, "medal_btn"));
        tapNode(find(open, "medal_btn"));
        EXPECT_EQ(open->getParent(), nullptr);
        open->release();
        EXPECT_EQ(created, c.pushes ? std::vector<std::string>{"ZuVoCoinCenterScene"} : std::vector<std::string>{});
        EXPECT_EQ(ZuVoCoinCenterControl::getInstance()->pushedOverScene, c.pushes);
        EXPECT_EQ(ZuVoCoinCenterControl::getInstance()->curExchangeMedalId, c.exchangeId);
        EXPECT_EQ(host.callsOf("openRedirectUri").size(), c.redirects ? 1u : 0u);
        const auto tracked = host.callsOf("trackHabit");  // shown, then clicked
        ASSERT_EQ(tracked.size(), 2u);
        EXPECT_EQ(std::get<std::string>(tracked[1].args[0]), "medal_play_action_click");
        // Takes the pushed scene off again, and the frame after it lets the director carry that
        // out before the next pop-up opens.
        if (c.pushes) director()->popScene();
        frames(1);
    }
}

TEST_F(MedalPopupTest, TheVoicePlaysAfterASecondOrWhenItsDownloadArrives) {
    server.on("GET", "/voice/ungain.wav", zuvo_test::TestHttpServer::Reply::file(kTone));
    IPMedalDetailInfo m = medal(6, 30, 0, 3);
    m.ungainSoundUrl = server.url("/voice/ungain.wav");
    auto* audio = engine::SimpleAudioEngine::getInstance();

    MedalShowLayer* layer = show(m, true);
    const std::string voice = ExchangeMedalControl::getInstance()->getMedalSoundPath(6, true);
    // The download runs in real time, so this waits instead of stepping the clock. On the first
    // visit the voice starts when its file arrives.
    ASSERT_TRUE(waitUntil([&] { return audio->getBackgroundMusicPath() == voice; }));
    EXPECT_EQ(server.requestCount(), 1u);
    layer->removeFromParent();

    // Now cached: played after a second, not at once.
    show(m, true);
    EXPECT_NE(audio->getBackgroundMusicPath(), voice);  // leaving restored the album music
    // 0.9 s is just short of the one-second delay and the next 0.2 s pass it. The request count
    // stays at 1, so the second visit played the file already stored.
    step(0.9f);
    EXPECT_NE(audio->getBackgroundMusicPath(), voice);
    step(0.2f);
    EXPECT_EQ(audio->getBackgroundMusicPath(), voice);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(MedalPopupTest, ConfirmExchangesWhenTheBalanceReachesThePrice) {
    server.json("/ipmedal/exchangeMedal.json", 200, json::object());
    struct Case {
        unsigned coins;
        bool sent;
    };
    // A balance equal to the price is enough: 30 coins buy at 30, 29 do not. With too few coins
    // nothing is sent and each of the two confirms shows its own toast.
    for (const Case c : {Case{30, true}, Case{29, false}}) {
        SCOPED_TRACE(c.coins);
        host.clear();
        const std::size_t before = server.requestCount();
        setCoins(c.coins);
        MedalBuyLayer* layer = buy(medal(12, 30, 0, 1));
        layer->onClickConfirm(nullptr);
        layer->onClickConfirm(nullptr);  // a second confirm before the reply sends nothing more
        // With 29 coins nothing is pending, so this returns at once. The number of requests is
        // compared with the count before the round, because the server keeps counting across
        // rounds.
        waitUntil([] { return !NetworkManager::getInstance()->isPending("requestExchangeIPMedalTag"); });
        EXPECT_EQ(server.requestCount() - before, c.sent ? 1u : 0u);
        EXPECT_EQ(host.callsOf("showToast").size(), c.sent ? 0u : 2u);
        layer->removeFromParent();
    }
}

TEST_F(MedalPopupTest, AnExchangeOpensTheLockAndTellsTheCoinCentre) {
    server.json("/ipmedal/exchangeMedal.json", 200, json::object());
    setCoins(100);
    // The exchange counts only for a listed medal.
    ExchangeMedalControl::getInstance()->receiveMedalList(json::array(
        {{{"categoryId", 1}, {"medalExtendVOList", json::array({{{"medalId", 12}, {"zuvoCoin", 30}, {"isGain", 0}}})}}}));
    MedalBuyLayer* layer = buy(medal(12, 30, 0, 1));
    layer->retain();
    engine::Node* lock = find(layer, "lock_left");
    ASSERT_NE(lock, nullptr);
    engine::Node* box = find(layer, "message_box_bg");
    EXPECT_EQ(box->getOpacity(), 0);
    auto* mask = dynamic_cast<engine::ui::Widget*>(find(layer, "mask"));
    // Touches stay off while the lock closes and come on only once the box has fully faded in.
    EXPECT_FALSE(mask->isTouchEnabled());
    step(1.6f);  // the lock closes, moves up, the box fades in
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_TRUE(mask->isTouchEnabled());

    Heard success;
    listen("showExchangeMedalSuccess", &success);
    // Another medal's reply is not this pop-up's.
    director()->getEventDispatcher()->dispatchCustomEvent("requestExchangeIPMedalTag", engine::Integer::create(13));
    EXPECT_TRUE(find(layer, "confirm_btn")->isVisible());

    layer->onClickConfirm(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !find(layer, "confirm_btn")->isVisible(); }));
    EXPECT_FALSE(find(layer, "close_btn")->isVisible());
    // The reply takes the buttons and touches away at once, but the success event waits until the
    // lock has opened and the box has faded, so listeners hear of it as the pop-up goes.
    EXPECT_FALSE(mask->isTouchEnabled());
    EXPECT_EQ(success.count, 0);
    step(1.5f);  // the lock opens, both fade out
    EXPECT_EQ(success.ints, std::vector<int>{12});
    EXPECT_EQ(layer->getParent(), nullptr);
    layer->release();
}

TEST_F(MedalPopupTest, AHeldMedalShowsNoLock) {
    MedalBuyLayer* layer = buy(medal(12, 30, 1, 1));
    EXPECT_EQ(find(layer, "lock_left"), nullptr);
    // Longer than the 1.6 s after which a medal not yet held shows its box, so the box is not
    // merely late.
    step(2.0f);
    EXPECT_EQ(find(layer, "message_box_bg")->getOpacity(), 0);
}

TEST_F(MedalPopupTest, TheMusicStaysPausedWhileThePopupIsOpen) {
    auto* audio = engine::SimpleAudioEngine::getInstance();
    SoundManager::playBackgroundMusicDirect(kTone, true);
    MedalBuyLayer* layer = buy(medal(12, 30, 1, 1));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();  // what the app's return to the foreground does
    director()->getEventDispatcher()->dispatchCustomEvent("kEnterForegroundEvent");
    // The resume above has already restarted the music. The pop-up has to pause it again on the
    // foreground event, and removing the pop-up must give the music back.
    step(0.2f);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    layer->removeFromParent();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}
