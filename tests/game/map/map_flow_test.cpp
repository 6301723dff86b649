// The map's ways in and out: boxes earned since the last visit flying in, the activity picture
// downloaded from the server, the first guidance steps, and leaving through the curtain or the
// back key.
#include "MapTest.h"
#include "App/CommonFunction.h"
#include "Game/View/GameImageView.h"
#include "Game/View/GameMapRooms.h"
#include "Game/View/GameStoryLayer.h"
#include "Game/View/LevelupGuideLayer.h"
#include "Game/View/NewHandGuidanceLayer.h"
#include "Game/View/ZuvoNPCMap.h"
#include "Main/GameManager.h"
#include "base/Value.h"
#include "files/FileUtils.h"

using namespace maptest;
using zuvo::GameMapLayer;

namespace {

class MapFlowTest : public MapTest {
protected:
    // Page holders are numbered from 0 at the bottom, so holder 1 belongs to the second room, the
    // current one when the child is on level 7.
    std::size_t boxes(const char* name) { return named(map->getPageHolder(1), name).size(); }
    std::string scratchFile() { return writablePath() + "secret.png"; }
};

} // namespace

TEST_F(MapFlowTest, NewBoxesFlyInFiveOfEachKindAtMostAndClearTheCounters) {
    useMap({1, 2, 3}, 7);
    // Eight is over the limit of five and two is under it, so one run shows both the cut and the
    // full count.
    store("newMapBoxNum", 8);
    store("newMapVipBoxNum", 2);
    ASSERT_TRUE(openMap());
    EXPECT_EQ(boxes(GameMapLayer::kBoxName), 5u);
    EXPECT_EQ(boxes(GameMapLayer::kVipBoxName), 2u);
    // The counters drop to 0 as soon as the map opens, not when the boxes land. The three boxes
    // over the limit are thus not kept for a later visit.
    EXPECT_EQ(stored("newMapBoxNum"), 0);
    EXPECT_EQ(stored("newMapVipBoxNum"), 0);
    // One after another, the last (membership) box 6 x 0.25 s late, each gone 0.5 s after landing.
    engine::Node* first = named(map->getPageHolder(1), GameMapLayer::kBoxName).front();
    const engine::Vec2 start = first->getPosition();
    step(0.2f);
    EXPECT_EQ(first->getPosition(), start) << "the first waits no slot but has barely left";
    // Seven boxes start 0.25 s apart, so the last waits 6 x 0.25 = 1.5 s; the other 2 s cover its
    // flight and the 0.5 s it stays after landing.
    step(1.5f + 2.f);
    EXPECT_EQ(boxes(GameMapLayer::kBoxName) + boxes(GameMapLayer::kVipBoxName), 0u);
}

TEST_F(MapFlowTest, BoxCountersWaitForAVisitThatCanShowThem) {
    useMap({1, 2, 3}, 7);
    // Set after useMap, which would otherwise put the current room back to the one that holds
    // level 7.
    game()->currentRoomId = 7;  // a room the map does not have: no page to fly to
    store("newMapBoxNum", 3);
    ASSERT_TRUE(openMap());
    // With every page loaded, the untouched counter can't be put down to a page that was still on
    // its way.
    loadAll();
    EXPECT_EQ(stored("newMapBoxNum"), 3);
}

TEST_F(MapFlowTest, TheActivityPictureIsDownloadedUnderTheDigestOfItsAddress) {
    useMap({1, 2, 3}, 7);
    const std::string picture = std::string(ZUVO_RESOURCES_DIR) + "/game/game_room_ui/gift_box.png";
    server.on("GET", "/ad.png", zuvo_test::TestHttpServer::Reply::file(picture));
    const std::string url = server.url("/ad.png");
    // Replaces the empty activity list that useMap registered, so it has to come between useMap
    // and openMap.
    server.json("/popupActivity/getPopupActivityEntryList.json", 200,
                nlohmann::json::array({{{"id", 4}, {"imageUrl", url}, {"redirectUri", "zuvo://opentasklist"}},
                                       {{"id", 5}, {"imageUrl", server.url("/other.png")}}}));
    ASSERT_TRUE(openMap());
    // The digest is taken from the plain address. The resize parameters checked below are added to
    // the request only and don't change the file's name.
    const std::string local = engine::FileUtils::getInstance()->getWritablePath() + "AD/image_" +
                              zuvo::CommonFunction::MD5(url) + ".png";
    EXPECT_EQ(zuvo::maprooms::activityPictureFile(engine::FileUtils::getInstance()->getWritablePath(), url), local);
    engine::Node* entry = node(map, "ad_activity_layout");
    // Two waits, because the picture's node appears once the list has arrived and the file only
    // after a second request. The frames that follow let the node take up the finished file.
    ASSERT_TRUE(waitUntil([&] { return entry->getChildByName(GameMapLayer::kActivityName) != nullptr; }));
    auto* image = dynamic_cast<zuvo::GameImageView*>(entry->getChildByName(GameMapLayer::kActivityName));
    ASSERT_TRUE(image);
    ASSERT_TRUE(waitUntil([&] { return engine::FileUtils::getInstance()->isFileExist(local); }));
    frames(2);
    EXPECT_EQ(image->getLocalPath(), local);
    EXPECT_EQ(image->getContentSize(), entry->getContentSize()) << "stretched to the entry";
    EXPECT_EQ(requestsFor("/other.png"), 0u) << "only the first activity";
    bool resized = false;
    for (const auto& r : server.requests())
        if (r.path == "/ad.png") resized = r.query.find("x-oss-process=image//resize,m_fixed,h_128,w_126") != std::string::npos;
    EXPECT_TRUE(resized);

    // A tap leaves the game for the activity's page.
    tapOn(entry);
    EXPECT_FALSE(host.callsOf("finishActivity").empty());
    EXPECT_EQ(tracked().back(), "lv_level_operate");
    // An ASSERT, since the next line reads element 0 and would run past the end of an empty list.
    ASSERT_EQ(host.callsOf("openRedirectUri").size(), 1u);
    EXPECT_EQ(std::get<std::string>(host.callsOf("openRedirectUri")[0].args.at(0)), "zuvo://opentasklist");
}

TEST_F(MapFlowTest, LeavingThroughTheCurtainOrTheBackKey) {
    useMap({1, 2}, 3);
    ASSERT_TRUE(openMap());
    loadAll();
    tapOn(node(map, "return_btn"));
    ASSERT_TRUE(map->getChildByName(GameMapLayer::kExitName));
    EXPECT_EQ(map->getChildByName(GameMapLayer::kExitName)->getLocalZOrder(), 1000);
    // The curtain swallows keys: the back key does not start a second one.
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    // The curtain takes between 2.1 and 2.3 s to close, and only then is the activity finished. A
    // single call at the end also shows that the back key pressed meanwhile added no second exit.
    step(2.1f);
    EXPECT_EQ(host.callsOf("finishActivity").size(), 0u);
    step(0.2f);
    EXPECT_EQ(host.callsOf("finishActivity").size(), 1u);

    // The test host only records finishActivity, so the map lives on with its curtain, which has
    // to be taken away by hand before the next key can get through.
    map->removeChildByName(GameMapLayer::kExitName);
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_TRUE(map->getChildByName(GameMapLayer::kExitName)) << "the back key is the return button";
    map->removeChildByName(GameMapLayer::kExitName);

    // The HD build leaves at once.
    zuvo::GameManager::getInstance()->isAndroidHD = true;
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACKSPACE);
    EXPECT_FALSE(map->getChildByName(GameMapLayer::kExitName));
    // One call from the first curtain and one from this key. The second curtain was removed before
    // it had closed and so added none.
    EXPECT_EQ(host.callsOf("finishActivity").size(), 2u);
}

TEST_F(MapFlowTest, TheFirstVisitOpensOnTheTopRoomWithTheStoryAndNoBoxes) {
    useMap({1, 2, 3}, 1);
    // Overrides the finished step 17 stored by useMap; step 0 is what starts the story.
    store("NewHandGuidanceStep", 0);
    store("newMapBoxNum", 4);
    store("newMapVipBoxNum", 1);
    ASSERT_TRUE(openMap());
    EXPECT_TRUE(map->isGuided());
    // The child is on level 1 in the bottom room, yet the guided map opens at the top, because the
    // tour later scrolls down from there.
    EXPECT_EQ(map->getStartRoom(), 3);
    // The guided visit clears the counters without showing a box, unlike a visit whose current
    // room has no page, which keeps them.
    EXPECT_EQ(stored("newMapBoxNum"), 0);
    EXPECT_EQ(stored("newMapVipBoxNum"), 0);
    loadAll();
    EXPECT_EQ(boxes(GameMapLayer::kBoxName), 0u);
    ASSERT_TRUE(map->getStoryLayer());
    EXPECT_EQ(map->getStoryLayer()->getPage(), 1);
    auto* overlay = dynamic_cast<zuvo::NewHandGuidanceLayer*>(map->getChildByName(zuvo::NewHandGuidanceLayer::kName));
    ASSERT_TRUE(overlay);
    // The overlay passes touches to its target alone, so during the story only the story layer can
    // be tapped.
    EXPECT_EQ(overlay->getTarget(), map->getStoryLayer());

    // Page 1 for 30 s, page 2 for 38 s, then the tour of the map to its bottom for 16 s.
    step(30.1f);
    EXPECT_EQ(stored("NewHandGuidanceStep"), 1);
    EXPECT_EQ(map->getStoryLayer()->getPage(), 2);
    // The extra 1.2 s leave time for the story layer to close after page 2 has run its 38 s.
    step(38.f + 1.2f);
    EXPECT_EQ(stored("NewHandGuidanceStep"), 2);
    EXPECT_FALSE(map->getStoryLayer());
    step(16.1f);
    EXPECT_EQ(stored("NewHandGuidanceStep"), 3);
    // 100 percent is the bottom of the list and 0 the top, so the tour has ended at the child's
    // own room.
    EXPECT_NEAR(map->getMapList()->getScrolledPercentVertical(), 100.f, 0.01f);
    ASSERT_TRUE(map->getMascot());
    EXPECT_TRUE(map->getMascot()->getChildByName(GameMapLayer::kHandName));
    EXPECT_FALSE(map->getChildByName(zuvo::NewHandGuidanceLayer::kName));
}

TEST_F(MapFlowTest, StoredGuidanceStepsThatTheMapEnds) {
    struct Case {
        unsigned level;
        int stored;
        int after;
    } cases[] = {{1, 16, 17}, {3, 16, 17}, {2, 5, 17}, {2, 8, 17}, {2, 9, 9}, {2, 15, 15}, {1, 5, 5}};
    for (const Case& c : cases) {
        useMap({1, 2, 3}, c.level);
        store("NewHandGuidanceStep", c.stored);
        ASSERT_TRUE(openMap());
        EXPECT_EQ(stored("NewHandGuidanceStep"), c.after) << c.level << " " << c.stored;
        EXPECT_FALSE(map->isGuided());
        // Each round opens a new map under the same name, so the old one has to leave the scene
        // first.
        map->removeFromParent();
        frames(1);
    }
}

TEST_F(MapFlowTest, AtTheMascotStepATappedLevelOpensTheGuidedLevelUpGuideAndThenTheRoom) {
    useMap({1, 2, 3}, 1);
    store("NewHandGuidanceStep", 3);
    server.json("/game/plot/detail.json", 200, nlohmann::json::object());
    ASSERT_TRUE(openMap());
    loadAll();
    ASSERT_TRUE(map->getMascot());
    EXPECT_TRUE(map->getMascot()->getChildByName(GameMapLayer::kHandName));
    tapOn(page(1)->getSpriteByLevel(1));
    auto* guide = dynamic_cast<zuvo::LevelupGuideLayer*>(map->getChildByName(GameMapLayer::kLevelupGuideName));
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->guided);
    // Closing the guide is what moves step 3 to 4 and asks for the room. The request goes out in
    // the background, so it is waited for and not read at once.
    guide->dismiss();
    EXPECT_EQ(stored("NewHandGuidanceStep"), 4);
    EXPECT_TRUE(waitUntil([this] { return requestsFor("/game/plot/detail.json") == 1; }));
}

TEST_F(MapFlowTest, TheStoryButtonShowsBothPagesAndItsEventsTurnAndCloseThem) {
    useMap({1, 2, 3}, 7);
    ASSERT_TRUE(openMap());
    tapOn(node(map, "map_story_btn"));
    ASSERT_TRUE(map->getStoryLayer());
    EXPECT_EQ(map->getStoryLayer()->getPage(), 1);
    // The event counts pages from 0 and getPage() from 1, so the value 1 turns to page 2.
    director()->getEventDispatcher()->dispatchCustomEvent("kSwitchStoryLayer", engine::Integer::create(1));
    ASSERT_TRUE(map->getStoryLayer());
    EXPECT_EQ(map->getStoryLayer()->getPage(), 2);
    director()->getEventDispatcher()->dispatchCustomEvent("kCloseStoryLayer");
    step(1.1f);
    EXPECT_FALSE(map->getStoryLayer());
    EXPECT_FALSE(map->getChildByName(zuvo::GameStoryLayer::kName));
    // Nothing left to show page 2 later.
    step(40.f);
    EXPECT_FALSE(map->getStoryLayer());
}

TEST_F(MapFlowTest, AnActivityPictureThatIsNoWebAddressIsNotFetched) {
    useMap({1, 2, 3}, 7);
    // The file really exists, so a missing picture below comes from the kind of address and not
    // from a failed read.
    testsupport::writeFile(scratchFile(), "local secret");
    server.json("/popupActivity/getPopupActivityEntryList.json", 200,
                nlohmann::json::array({{{"id", 4}, {"imageUrl", "file://" + scratchFile()}}}));
    ASSERT_TRUE(openMap());
    settle(1);
    EXPECT_FALSE(node(map, "ad_activity_layout")->getChildByName(GameMapLayer::kActivityName));
    // The folder is expected only once a picture is downloaded, so its absence shows that nothing
    // was stored at all.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(engine::FileUtils::getInstance()->getWritablePath() + "AD"));
}
