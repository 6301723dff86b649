// The medal puzzle, reached from the test (nothing in the program opens it): its tray before
// and after the medal data, its tabs, and gained medals dragged onto the board until the
// puzzle is complete.
#include "StoreTest.h"

#include "App/CommonFunction.h"
#include "Game/Data/GameMedalControl.h"
#include "Game/MedalPuzzle/MedalPuzzleContainer.h"
#include "Game/MedalPuzzle/MedalPuzzlePiece.h"
#include "Game/MedalPuzzle/MedalPuzzlePopupLayer.h"
#include "Game/Puzzle/PuzzleGamePieceDragging.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Network/ImageDownLoad.h"
#include "ui/ScrollView.h"

using namespace storetest;
using zuvo::GameMedalControl;
using zuvo::MedalPuzzleContainer;
using zuvo::MedalPuzzlePiece;
using zuvo::MedalPuzzlePopupLayer;

namespace {

// Fixture for the medal puzzle. SetUp loads a room in which widget 1011 is still unfinished, and
// the medal data come separately through medalsArrive(), so a test can look at the tray before,
// during and after their arrival.
class MedalPuzzleTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The medal cache is placed under the test's writable path, and the answer is ready before
        // a medal path is first asked for.
        host.answer(zuvo::javaclass::kMedalActivity, "getMedalCachePath", engine::JavaValue(writablePath() + "medal"));
        host.answer(zuvo::javaclass::kMedalActivity, "getDownloadMedalImageSuffixStr", engine::JavaValue(std::string("")));
        // Widget 1011 unfinished with two empty slots.
        server.json("/game/plot/detail.json", 200,
                    {{"plotId", 1},
                     {"levelList",
                      {{{"level", 1},
                        {"status", 2},
                        {"widgetList", {{{"widgetId", 1011}, {"gainType", 1}, {"status", 0}}}},
                        {"pieceList", {{{"pieceId", 1}, {"status", 0}}, {{"pieceId", 2}, {"status", 0}}}}}}}});
        int opened = 0;
        director()->getEventDispatcher()->addCustomEventListener(zuvo::GameWidgetControl::kRoomInfoTag,
                                                                 [&opened](engine::EventCustom*) { ++opened; });
        room()->requestGameRoomInfo(1, nullptr);
        ASSERT_TRUE(waitUntil([&opened] { return opened > 0; }));
        // The listener refers to the local counter opened, so it has to be removed before SetUp
        // returns; a later room event would otherwise write to a variable that is gone.
        director()->getEventDispatcher()->removeCustomEventListeners(zuvo::GameWidgetControl::kRoomInfoTag);
    }
    // The medal data and the downloader are dropped before the base clean-up, so one test's medals
    // and downloads do not carry over into the next.
    void purgeMore() override {
        GameMedalControl::purgeInstance();
        zuvo::ImageDownLoad::purgeInstance();
        StoreTest::purgeMore();
    }

    // The picture paths are relative to the server here; medalsArrive() turns them into full
    // addresses.
    static nlohmann::json medal(unsigned id, unsigned gained) {
        return {{"medalId", id}, {"isGain", gained}, {"gainImg", "/img/" + std::to_string(id) + "_on.png"},
                {"unGainImg", "/img/" + std::to_string(id) + "_off.png"}};
    }
    // Table 1: 11 and 12 gained, 13 not; table 4: 51 gained, whose picture is downloaded.
    nlohmann::json medalList() {
        // Categories are not the tray's tables: categories 1 and 2 together fill table 1 with 11,
        // 12 and 13, while category 5 is shown in table 4.
        return nlohmann::json::array({{{"categoryId", 1}, {"medalExtendVOList", {medal(11, 1), medal(12, 1)}}},
                                      {{"categoryId", 2}, {"medalExtendVOList", {medal(13, 0)}}},
                                      {{"categoryId", 5}, {"medalExtendVOList", {medal(51, 1)}}}});
    }
    // The medal data arrive, with the pictures of table 1 already in the cache.
    void medalsArrive() {
        nlohmann::json list = medalList();
        for (auto& entry : list)
            for (auto& m : entry["medalExtendVOList"])
                for (const char* key : {"gainImg", "unGainImg"}) m[key] = server.url(m[key].get<std::string>());
        server.json("/medal/getMedalListByCategoryIdList.json", 200, list);
        server.on("GET", "/img/51_on.png", zuvo_test::TestHttpServer::Reply::file(std::string(ZUVO_TEST_FIXTURES) + "/game/skin.png"));
        // Registered only while no event has been counted. A second listener on the same counter
        // would count each arrival twice and upset the waits for an exact number.
        if (ready.count == 0) listen(GameMedalControl::kMedalsReadyEvent, &ready);
        // Waiting for one more than the present count lets the helper be called again in the same
        // test.
        const int before = ready.count;
        GameMedalControl::getInstance()->requestMedalInfoByIdList({1, 2, 5});
        ASSERT_TRUE(heard(ready, before + 1));
        const std::string picture = testsupport::readFile(std::string(ZUVO_TEST_FIXTURES) + "/game/skin.png");
        // Medal 51 is left out on purpose, so its picture has to come from the server.
        for (unsigned id : {11u, 12u, 13u}) testsupport::writeFile(GameMedalControl::getInstance()->getMedalPath(id), picture);
    }
    // present() is used only as a yes or no, so the pop-up is then picked out of the scene's
    // children by its type. Null if none is there.
    MedalPuzzlePopupLayer* open() {
        EXPECT_TRUE(MedalPuzzlePopupLayer::present(scene(), 1011));
        frames(1);
        for (engine::Node* child : scene()->getChildren())
            if (auto* popup = dynamic_cast<MedalPuzzlePopupLayer*>(child)) return popup;
        return nullptr;
    }
    // The tags are the medal ids in the list's child order, so comparing them checks both which
    // medals are shown and their sequence.
    std::vector<int> cellTags(MedalPuzzleContainer* tray) {
        std::vector<int> tags;
        for (engine::Node* cell : tray->getMedalList()->getInnerContainer()->getChildren()) tags.push_back(cell->getTag());
        return tags;
    }
    Heard ready;
    engine::Vec2 centre(engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    // Pulls a cell upwards until its copy floats, then carries the copy onto the slot.
    void dragOnto(MedalPuzzlePopupLayer* popup, engine::Node* cell, const char* slot) {
        // The first upward move of 20 lifts the medal out of the list, and the frame after it lets
        // the floating copy appear before it is carried on.
        const engine::Vec2 start = centre(cell);
        touchBegan(start);
        touchMoved(start + engine::Vec2(0, 20));
        frames(1);
        // The copy floats 150 above the finger, so the finger aims that much below the slot. For a
        // slot centred at y 800 the touch ends at 650 and the copy is at 800.
        const engine::Vec2 to = centre(popup->getBoard()->getSlot(slot)) - engine::Vec2(0, 150);
        // A stop about halfway makes the carry more than one jump, so the copy has to follow the
        // finger.
        touchMoved(start + engine::Vec2(0, 20) + (to - start) * 0.5f);
        touchMoved(to);
        touchEnded(to);
    }
};

TEST_F(MedalPuzzleTest, WithoutTheMedalDataTheTrayShowsOnlyItsTwoSamples) {
    MedalPuzzlePopupLayer* popup = open();
    ASSERT_NE(popup, nullptr);
    MedalPuzzleContainer* tray = popup->getTray();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->getPosition(), engine::Vec2(0, 100));
    EXPECT_EQ(tray->getContentSize(), engine::Size(750, 160));
    EXPECT_EQ(tray->getSamplePiece(1)->getContentSize(), engine::Size(180, 180));
    EXPECT_EQ(tray->getSamplePiece(2)->getPosition(), engine::Vec2(380, 100));
    EXPECT_TRUE(tray->getTableButtons().empty());
    // The list does not exist until the data arrive, so code that uses the tray has to expect null
    // here.
    EXPECT_EQ(tray->getMedalList(), nullptr);
}

TEST_F(MedalPuzzleTest, TheTabsShowTheMedalsOfTheirTable) {
    // The pop-up is opened before the data arrive, so the tray has to fill itself when the event
    // comes.
    MedalPuzzlePopupLayer* popup = open();
    medalsArrive();
    MedalPuzzleContainer* tray = popup->getTray();
    ASSERT_EQ(tray->getTableButtons().size(), 6u);
    EXPECT_EQ(tray->getTableButtons()[0]->getLocalZOrder(), 7) << "the tab shown is on top";
    EXPECT_EQ(tray->getTableButtons()[1]->getLocalZOrder(), 5);
    EXPECT_EQ(cellTags(tray), (std::vector<int>{11, 12, 13}));
    MedalPuzzlePiece* first = tray->getMedalCell(11);
    const float w = first->getContentSize().width;
    // Cells start 10 from the edge and are 30 apart. With w = 100 the first centre is at 60 and
    // the second at 60 + 130 = 190. Three cells then need 130 * 3 + 10 = 400, unless the visible
    // list is wider.
    EXPECT_FLOAT_EQ(tray->getMedalCell(12)->getPositionX(), w * 0.5f + 10 + (w + 30));
    EXPECT_FLOAT_EQ(tray->getMedalList()->getInnerContainerSize().width,
                    std::max(tray->getMedalList()->getContentSize().width, (w + 30) * 3 + 10));

    // Tables are numbered from 1 but the buttons from 0, so table 1 belongs to
    // getTableButtons()[0]. Getting the same cell pointer back shows that the list was not
    // rebuilt.
    tray->selectTable(1);
    EXPECT_EQ(tray->getMedalCell(11), first) << "the tab shown only pulses";
    step(0.1f);
    EXPECT_GT(tray->getTableButtons()[0]->getScale(), 1.0f);

    tray->selectTable(4);
    EXPECT_EQ(cellTags(tray), std::vector<int>{51});
    MedalPuzzlePiece* downloaded = tray->getMedalCell(51);
    EXPECT_EQ(downloaded->getLocalImagePath(), GameMedalControl::getInstance()->getMedalPath(51));
    // The cell shows something else until its file is there, so the test waits for the switch to
    // the local path.
    ASSERT_TRUE(waitUntil([&] { return downloaded->getRenderFile() == downloaded->getLocalImagePath(); }))
        << "the picture shows once downloaded";
    tray->selectTable(3);
    EXPECT_TRUE(cellTags(tray).empty()) << "a table without medals";

    // The data arriving again builds the tray afresh.
    GameMedalControl::getInstance()->requestMedalInfoByIdList({1, 2, 5});
    ASSERT_TRUE(heard(ready, 2));
    int layouts = 0;
    // Counts the tray's children that hold a medal list. Two would mean that the earlier layout
    // was left in place beneath the new one.
    for (engine::Node* child : tray->getChildren()) layouts += zuvo::CommonFunction::TLSeekNodeByName(child, "medal_listview") ? 1 : 0;
    EXPECT_EQ(layouts, 1);
}

TEST_F(MedalPuzzleTest, GainedMedalsDraggedOntoTheBoardCompleteThePuzzle) {
    server.json("/game/piece/commit.json", 200, {{"plotId", 1}, {"level", 1}, {"levelStatus", 2}, {"plotStatus", 2}});
    MedalPuzzlePopupLayer* popup = open();
    medalsArrive();
    MedalPuzzleContainer* tray = popup->getTray();
    Events done, completed;
    // Both recorders are set before the first drag, so the number of placements and of completions
    // is known from the start.
    record(zuvo::kGameNotifyPiecePuzzledDone, &done);
    record(zuvo::kGameNotifyWidgetPuzzleCompleted, &completed);

    // Medal 13 was sent with isGain 0. The commit count of 2 further down also shows that this
    // attempt sent nothing to the server.
    dragOnto(popup, tray->getMedalCell(13), "piece_1");
    EXPECT_EQ(popup->getBoard()->getPlacedCount(), 0u) << "a medal not gained stays in the tray";
    EXPECT_FALSE(popup->getDraggedPiece());

    dragOnto(popup, tray->getMedalCell(11), "piece_1");
    // The piece is reported done only after a request to the server, so the test waits for the
    // event before it looks at the tray.
    ASSERT_TRUE(waitUntil([&] { return done.count >= 1; }));
    EXPECT_EQ(tray->getMedalCell(11)->getOpacity(), 100) << "a placed medal fades in the tray";

    // The commit reply is replaced before the second drag: the level status changes from 2 to 1
    // with the last piece, as the puzzle is then complete.
    server.json("/game/piece/commit.json", 200, {{"plotId", 1}, {"level", 1}, {"levelStatus", 1}, {"plotStatus", 2}});
    dragOnto(popup, tray->getMedalCell(12), "piece_2");
    ASSERT_TRUE(waitUntil([&] { return done.count >= 2; }));
    EXPECT_EQ(tray->getMedalCell(12)->getOpacity(), 100);
    EXPECT_EQ(popup->getBoard()->getPlacedCount(), 2u);
    EXPECT_EQ(requestsTo("/game/piece/commit.json"), 2u);
    EXPECT_TRUE(popup->getBoard()->puzzleGameIsCompleted());

    // The completion is counted after the pop-up has closed, and it must be announced once, not
    // once for each piece.
    tap(engine::Vec2(40, 1300));
    frames(2);
    EXPECT_EQ(completed.count, 1) << "closing a complete puzzle announces it";
}

TEST_F(MedalPuzzleTest, ASamplePieceLetGoOverTheTrayFliesBackToItsPlace) {
    const std::string picture = testsupport::readFile(std::string(ZUVO_TEST_FIXTURES) + "/game/skin.png");
    // The picture is written before the pop-up opens, so it is there when the tray makes its
    // sample pieces.
    testsupport::writeFile(folder + "game_room_1/image/pic_cj1.png", picture);
    MedalPuzzlePopupLayer* popup = open();
    MedalPuzzlePiece* sample = popup->getTray()->getSamplePiece(1);
    std::vector<unsigned> cancelled;
    // The event carries a pointer to the piece's data. Only the id is copied out, so nothing
    // depends on how long that data lives.
    director()->getEventDispatcher()->addCustomEventListener(zuvo::kGameNotifyPiecePuzzledCancel, [&](engine::EventCustom* e) {
        cancelled.push_back(static_cast<zuvo::PuzzleGamePieceDataBase*>(e->getUserData())->pieceId);
    });
    const engine::Vec2 start = centre(sample);
    touchBegan(start);
    touchMoved(start + engine::Vec2(0, 20));
    frames(1);
    ASSERT_TRUE(popup->getDraggedPiece()) << "a sample piece is dragged as piece 1";
    // The copy floats 150 above the finger: the finger goes down so that it is over the tray.
    touchMoved(start + engine::Vec2(40, 20));
    // With the finger at y 60 the copy is at 60 + 150 = 210, level with the tray, which is placed
    // at y 100 and is 160 high.
    touchMoved(engine::Vec2(start.x + 60, 60));
    touchEnded(engine::Vec2(start.x + 60, 60));
    // Gives the piece time to fly back; only then is the dragged piece expected to be gone.
    step(0.3f);
    EXPECT_FALSE(popup->getDraggedPiece());
    EXPECT_EQ(cancelled, std::vector<unsigned>{1});
    EXPECT_EQ(popup->getBoard()->getPlacedCount(), 0u);
}

TEST_F(MedalPuzzleTest, AMedalWhoseRecordIsGoneIsNotDragged) {
    MedalPuzzlePopupLayer* popup = open();
    medalsArrive();
    MedalPuzzleContainer* tray = popup->getTray();
    // The data change under the shown list without telling it.
    GameMedalControl::getInstance()->applyMedalList(
        nlohmann::json::array({{{"categoryId", 5}, {"medalExtendVOList", {medal(51, 1)}}}}));
    // The tray still has its cell for 11, but the record behind it no longer exists. The drag
    // therefore has to look the medal up when it starts and give up if nothing is found.
    const engine::Vec2 start = centre(tray->getMedalCell(11));
    touchBegan(start);
    touchMoved(start + engine::Vec2(0, 20));
    frames(1);
    EXPECT_FALSE(popup->getDraggedPiece());
    // Full opacity shows that the refused drag left the cell as it was; a placed medal would be at
    // 100.
    EXPECT_EQ(tray->getMedalCell(11)->getOpacity(), 255);
    touchEnded(start + engine::Vec2(0, 20));
}

} // namespace
