// The album's data: category order, pages, the request chain, the detail, teardown and music.
#include "App/GameDataManager.h"
#include "App/MediaManager.h"
#include "Medal/MedalControl.h"
#include "Medal/MedalDataFactory.h"
#include "Network/NetworkManager.h"
#include "audio/SimpleAudioEngine.h"
#include "network/NetworkTestUtil.h"
#include "support/TestHttpServer.h"

using nlohmann::json;

namespace {

// Ids count up from 100 and the first `gained` medals are marked as gained: medals(10, 4) gives
// 100 to 109, of which 100 to 103 are gained.
json medals(int count, int gained = 0) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"medalId", 100 + i}, {"isGain", i < gained ? 1 : 0}});
    return list;
}

// Each category carries one medal and no name, so a name found in the pages later must come from
// the category list reply.
json categories(std::initializer_list<int> ids) {
    json list = json::array();
    for (int id : ids) list.push_back({{"categoryId", id}, {"medalExtendVOList", medals(1)}});
    return list;
}

std::vector<int> order(const std::vector<zuvo::MedalCategoryExtendVO>& list) {
    std::vector<int> ids;
    for (const auto& c : list) ids.push_back(c.categoryId);
    return ids;
}

class MedalTest : public nettest8::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        // Points the requests at the local test server, whose address is known only at run time.
        values.server = server.url("");
    }
    void teardownSingletons() override {
        MedalControl::exitMedal();
        zuvo::NetworkManager::purgeInstance();
    }
    // Counts from zero on each call, so the end of an earlier chain is not taken for this one.
    // Despite its name the event also arrives when a request fails: true means that the chain has
    // ended, not that it loaded anything.
    bool awaitChain() {
        Heard heard;
        listen("kRequestMedalInfoSuccess", &heard);
        return waitUntil([&] { return heard.count > 0; });
    }
    zuvo_test::TestHttpServer server;
};

} // namespace

TEST_F(MedalTest, CategoriesComeInAlbumOrder) {
    struct Case {
        std::vector<int> reply;
        std::vector<int> album;
    };
    // In the first case 1 and 2 come to the front while 3 and 4 keep the order of the reply. A
    // reply with neither 1 nor 2, such as {4, 3}, is left as it is and gains no category.
    const Case cases[] = {
        {{3, 1, 4, 2}, {1, 2, 3, 4}},
        {{3, 2, 1}, {1, 3, 2}},  // category 2 at index 1 stays before 1 moves to the front
        {{2, 3}, {1, 2, 3}},     // an empty recently-gained category is added
        {{1, 3}, {1, 2, 3}},     // an empty coming-up category is added behind it
        {{4, 3}, {4, 3}},
        {{}, {}},
    };
    MedalControl* control = MedalControl::getInstance();
    for (const auto& c : cases) {
        json reply = json::array();
        for (int id : c.reply) reply.push_back({{"categoryId", id}});
        EXPECT_EQ(order(control->parseResponseJson(reply)), c.album) << json(c.reply).dump();
    }
    // The reply holds category 2 alone, so entry 0 is the added category 1. It has no name from
    // the server and takes the local text.
    const auto added = control->parseResponseJson(json::array({{{"categoryId", 2}}}));
    EXPECT_EQ(added[0].categoryName, zuvo::GameDataManager::getInstance()->getLocalString("MEDAL_RECENTLY_GAIN"));
    EXPECT_TRUE(added[0].medalExtendVOList.empty());
}

TEST_F(MedalTest, LargeCategoriesArePagedByNine) {
    MedalControl* control = MedalControl::getInstance();
    // The sizes sit on the limits: 9 medals fill one page, 10 need a second and none still takes
    // one, which makes 1 + 2 + 1 = 4 pages.
    json reply = json::array({{{"categoryId", 3}, {"medalExtendVOList", medals(9)}},
                              {{"categoryId", 4}, {"medalExtendVOList", medals(10, 4)}},
                              {{"categoryId", 5}}});
    control->configMedalList(control->parseResponseJson(reply));
    EXPECT_EQ(control->categoryIdList, (std::vector<int>{3, 4, 5}));
    ASSERT_EQ(control->medalPageList.size(), 4u);
    EXPECT_EQ(control->medalPageList[0].pageCount, 1);
    EXPECT_EQ(control->medalPageList[0].medalDetailVOList.size(), 9u);
    // These are positions in the whole page list. pageIndex starts again at 0 in each category,
    // while the total of 10 and the 4 gained describe the category and are the same on both pages,
    // even though the second holds a single medal.
    for (int p : {1, 2}) {
        const MedalCategoryVO& page = control->medalPageList[p];
        EXPECT_EQ(page.categoryId, 4);
        EXPECT_EQ(page.pageIndex, p - 1);
        EXPECT_EQ(page.pageCount, 2);
        EXPECT_EQ(page.totalCount, 10);
        EXPECT_EQ(page.gainedCount, 4);
    }
    EXPECT_EQ(control->medalPageList[2].medalDetailVOList.size(), 1u);
    // The tenth medal, 100 + 9, is the first one past the full page.
    EXPECT_EQ(control->medalPageList[2].medalDetailVOList[0].medalId, 109);
    EXPECT_TRUE(control->medalPageList[3].medalDetailVOList.empty());  // a category without medals has a page
}

TEST_F(MedalTest, TheChainLoadsNamesAndPages) {
    server.json("/medal/getMedalCategoryList.json", 200,
                json::array({{{"id", 3}, {"name", "Sea"}}, {{"id", 1}, {"name", "Recent"}}}));
    server.json("/medal/getMedalListByCategoryIdList.json", 200, categories({3, 1}));
    MedalControl* control = MedalControl::getInstance();
    control->requestMedalList();
    // Set as soon as the request is made, before any reply, and cleared when the chain ends,
    // whether it succeeded or not.
    EXPECT_TRUE(control->isLoading);
    ASSERT_TRUE(awaitChain());
    EXPECT_FALSE(control->isLoading);
    // The encoded form of [3,1]: the ids go out in the order of the category reply. The album
    // order, with category 2 added, is made from the second reply.
    EXPECT_EQ(server.requests().at(1).query, "categoryIds=%5B3%2C1%5D");
    EXPECT_EQ(control->categoryIdList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(control->medalPageList[0].categoryName, "Recent");
    EXPECT_EQ(control->medalPageList[2].categoryName, "Sea");

    // A medal list the server refuses ends the chain and keeps the pages.
    server.json("/medal/getMedalListByCategoryIdList.json", 500, json::array());
    control->requestMedalList();
    ASSERT_TRUE(awaitChain());
    EXPECT_FALSE(control->isLoading);
    // The three pages of the first load are still there, so a failed refresh does not empty the
    // album.
    EXPECT_EQ(control->medalPageList.size(), 3u);

    // An empty category list still asks for the medals, with an empty id list.
    server.json("/medal/getMedalCategoryList.json", 200, json::array());
    control->requestMedalList();
    ASSERT_TRUE(awaitChain());
    // The encoded form of [], read from the latest request because the server keeps those of the
    // earlier chains too.
    EXPECT_EQ(server.requests().back().query, "categoryIds=%5B%5D");
}

TEST_F(MedalTest, ACategoryListOfTheWrongKindEndsTheChain) {
    // An object where an array is expected. The chain must still announce its end and clear
    // isLoading, or the album would go on waiting.
    server.json("/medal/getMedalCategoryList.json", 200, {{"id", 3}});
    MedalControl::getInstance()->requestMedalList();
    ASSERT_TRUE(awaitChain());
    EXPECT_FALSE(MedalControl::getInstance()->isLoading);
    // The category request alone: no medals are asked for after a reply that can't be read.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(MedalTest, DetailIsPostedWithTheParsedMedal) {
    server.json("/medal/getMedalDetail.json", 200, {{"medalId", 42}, {"name", "Whale"}, {"ipCategoryId", 5}});
    int id = 0;
    std::string name;
    director()->getEventDispatcher()->addCustomEventListener("kRequestMedalDetailSuccess", [&](engine::EventCustom* e) {
        // The event carries a bare pointer to the parsed medal. The listener copies the fields it
        // needs at once and does not keep the pointer. The id also serves as the sign that the
        // event has arrived, as it starts at 0.
        auto* medal = static_cast<zuvo::MedalDetailVO*>(e->getUserData());
        id = medal->medalId;
        name = medal->name;
    });
    MedalControl::getInstance()->requestMedalDetail(42);
    // The tag contains the medal id, so details of different medals are told apart while they are
    // pending.
    EXPECT_TRUE(zuvo::NetworkManager::getInstance()->isPending("GetMedalDetailTag_42"));
    ASSERT_TRUE(waitUntil([&] { return id != 0; }));
    EXPECT_EQ(id, 42);
    EXPECT_EQ(name, "Whale");
    EXPECT_EQ(server.requests()[0].query, "medalId=42");
}

TEST_F(MedalTest, ExitMedalMakesNoSingletonAgain) {
    MedalDataFactory::getInstance()->setDefaultCategoryId(4);
    MedalControl::getInstance();
    // Purged before exitMedal() on purpose: if leaving the album reached for the network manager
    // through getInstance(), a new one would appear and the first check below would fail.
    zuvo::NetworkManager::purgeInstance();
    MedalControl::exitMedal();
    EXPECT_FALSE(zuvo::NetworkManager::hasInstance());
    EXPECT_FALSE(MedalControl::hasInstance());
    EXPECT_FALSE(MedalDataFactory::hasInstance());
}

TEST_F(MedalTest, AlbumMusicPausesAndResumes) {
    auto* audio = engine::SimpleAudioEngine::getInstance();
    MediaManager::playBackgroundMusic();
    EXPECT_TRUE(MediaManager::isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicPath(), MediaManager::kBackgroundMusic);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    MediaManager::pauseBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    MediaManager::resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPaused());
    // Lets time pass after the resume, so the check shows music that goes on playing and not just
    // a cleared pause flag.
    step(1.0f);
    EXPECT_TRUE(MediaManager::isBackgroundMusicPlaying());
    MediaManager::stopBackgroundMusic();
    EXPECT_FALSE(MediaManager::isBackgroundMusicPlaying());
}
