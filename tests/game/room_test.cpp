// The open room against a real server: opening it, committing pieces, buying and swapping
// skins, and the puzzle notifications.
#include "RoomTest.h"

#include "Game/Data/PuzzleGameEventObserver.h"
#include "Network/NetworkLoadingLayer.h"
#include "scene/Scene.h"

using zuvo::GameWidgetControl;
using zuvo::PuzzleGameEventObserver;
using zuvo_test::TestHttpServer;
using namespace gametest;

namespace {

// The request returns before the reply is handled, so the spinner can be checked at once while the
// widgets, pieces and lookups must wait for the room info event.
TEST_F(RoomTest, ARoomOpensWithItsWidgetsAndPieces) {
    // The row is fetched first and handed to the request. The event's user data is later compared
    // with this same address, so it must be the identical object and not an equal copy.
    auto focus = game()->getWidgetPropertyByWidgetId(1011);
    focus->focusLevel = 1;
    server.json("/game/plot/detail.json", 200, fixture("room_1.json"));
    std::vector<void*> payloads;
    director()->getEventDispatcher()->addCustomEventListener(
        GameWidgetControl::kRoomInfoTag, [&](engine::EventCustom* e) { payloads.push_back(e->getUserData()); });
    room()->requestGameRoomInfo(1, focus);
    EXPECT_TRUE(scene()->getChildByName(zuvo::NetworkLoadingLayer::kName)) << "a visible spinner while it loads";
    ASSERT_TRUE(waitUntil([&] { return !payloads.empty(); }));
    EXPECT_EQ(payloads[0], focus.get()) << "the focus row comes back for the scene";
    EXPECT_EQ(lastQuery("/game/plot/detail.json"), "plotId=1");

    const zuvo::GameRoomModel& model = room()->getRoomModel();
    EXPECT_EQ(model.plotId, 1u);
    EXPECT_EQ(model.status, 2u);
    ASSERT_EQ(model.levelList.size(), 3u);
    auto level = room()->getRoomLevelModelByLevel(1);
    ASSERT_TRUE(level);
    ASSERT_EQ(level->widgetList.size(), 3u);
    const zuvo::GameWidgetModel& desk = level->widgetList[0];
    EXPECT_EQ(desk.level, 1u);
    EXPECT_EQ(desk.imagePath, "game_room_1/image/widget_1/widget_1011.png");
    // The price belongs to widget 1012, the second skin of level 1. The purchase test relies on
    // the same 50 when the balance goes from 300 to 250.
    EXPECT_EQ(level->widgetList[1].price, 50u);
    // Status 5 is no known status: neither owned nor in use.
    EXPECT_FALSE(level->widgetList[2].isOwned);
    EXPECT_FALSE(level->widgetList[2].isUsing);

    // One piece for each state a loaded piece can show here: 10113 is owned and waiting, 10114 is
    // owned and placed, 10111 is neither.
    auto waiting = piece(1, 10113), placed = piece(1, 10114), missing = piece(1, 10111);
    ASSERT_TRUE(waiting && placed && missing);
    EXPECT_EQ(waiting->widgetId, 1011u);
    EXPECT_EQ(waiting->imagePath, "game_room_1/image/widget_1/piece_10113.png");
    EXPECT_EQ(waiting->grayImagePath, "game_room_1/image/widget_1/gray_piece_10113.png");
    EXPECT_EQ(waiting->slotName, "piece_10113");
    EXPECT_TRUE(waiting->isOwned && !waiting->isPlaced);
    EXPECT_TRUE(placed->isOwned && placed->isPlaced);
    EXPECT_FALSE(missing->isOwned || missing->isPlaced);
    // The folder number differs between levels: pieces of level 1 sit under widget_1, this one of
    // level 2 under widget_2.
    EXPECT_EQ(piece(2, 10211)->imagePath, "game_room_1/image/widget_2/piece_10211.png");

    // Any skin leads to its level, not just the first one listed: 1012 is the second widget of
    // level 1. An unknown id gives 0, so 0 must not be taken for a real level.
    EXPECT_EQ(room()->getLevelByPuzzleWidgetId(1012), 1u);
    EXPECT_EQ(room()->getLevelByPuzzleWidgetId(9999), 0u);
    EXPECT_EQ(room()->getWidgetIdByLevel(1), 1011u);
    // Level 3 is in the room but has no widgets, so there is no first widget to name and the
    // answer is 0.
    EXPECT_EQ(room()->getWidgetIdByLevel(3), 0u);
    ASSERT_TRUE(room()->getWidgetPiecesModelByWidgetId(1011));
    EXPECT_EQ(room()->getWidgetPiecesModelByWidgetId(1011)->size(), 4u);
    // Asking with one skin's id returns the whole set of its level, here all three widgets, and
    // not only the skin asked for.
    EXPECT_EQ(room()->getGameWidgetModelVecByWidgetId(1012)->size(), 3u);
    EXPECT_EQ(room()->getGameWidgetModelByWidgetId(1012)->price, 50u);
    EXPECT_FALSE(room()->getGameWidgetModelByWidgetId(9999));
    EXPECT_FALSE(room()->getWidgetPiecesModelByWidgetId(5011)) << "a widget of a room that is not open";
}

TEST_F(RoomTest, RecordsStayWithTheirHoldersWhenTheNextRoomArrives) {
    ASSERT_TRUE(openRoom());
    // Both results are taken before the second room loads. Opening a room replaces the model, and
    // whoever still holds a record from the earlier one must be able to go on reading it.
    auto pieces = room()->getWidgetPiecesModelByWidgetId(1011);
    auto desk = room()->getGameWidgetModelByWidgetId(1011);
    ASSERT_TRUE(pieces && desk);
    // Room 2 arrives with an empty level list, so a level 1 found afterwards could only be a
    // leftover of room 1.
    server.json("/game/plot/detail.json", 200, {{"plotId", 2}, {"levelList", nlohmann::json::array()}});
    int opened = 0;
    countRoomOpenings(&opened);
    room()->requestGameRoomInfo(2, nullptr);
    ASSERT_TRUE(waitUntil([&opened] { return opened > 0; }));
    EXPECT_EQ(room()->getRoomModel().plotId, 2u);
    EXPECT_FALSE(room()->getRoomLevelModelByLevel(1));
    EXPECT_EQ(pieces->size(), 4u) << "the old room's records are still whole";
    EXPECT_EQ((*pieces)[0]->pieceId, 10111u);
    EXPECT_EQ(desk->widgetId, 1011u);
}

// One row of the failure table: the text printed when an expectation fails, the code the server
// answers with, and the data of the reply.
struct RoomFailure {
    const char* what;
    int code;
    nlohmann::json data;
};

TEST_F(RoomTest, ARoomThatCannotBeShownDoesNotOpen) {
    // A good room is opened first, so that a failed reply has a state it could wrongly overwrite.
    ASSERT_TRUE(openRoom());
    // The order matters for the last check. The first reply sets plotId 4 although the room does
    // not open; the array and the 500 reply carrying plotId 5 must then both leave that 4 in
    // place.
    const RoomFailure failures[] = {
        {"a widget missing from the table", 200,
         {{"plotId", 4}, {"levelList", {{{"level", 16}, {"widgetList", {{{"widgetId", 9999}}}}}}}}},
        {"data that is not an object", 200, nlohmann::json::array({1})},
        {"a server error", 500, {{"plotId", 5}}},
    };
    // Counted after room 1 has loaded, then raised by one for each failure, so settle gets the
    // running total and not the number of failures.
    std::size_t requests = server.requestCount();
    for (const RoomFailure& f : failures) {
        int opened = 0;
        // The listener writes into a counter that lives for one pass of the loop, so it has to be
        // removed before the pass ends.
        auto* listener = countRoomOpenings(&opened);
        server.json("/game/plot/detail.json", f.code, f.data);
        room()->requestGameRoomInfo(4, game()->getWidgetPropertyByWidgetId(4011));
        settle(++requests);
        EXPECT_EQ(opened, 0) << f.what;
        director()->getEventDispatcher()->removeEventListener(listener);
    }
    EXPECT_FALSE(scene()->getChildByName(zuvo::NetworkLoadingLayer::kName));
    // The non-object reply left the room as it was; only the reply naming an unknown widget replaced it.
    EXPECT_EQ(room()->getRoomModel().plotId, 4u);
}

// Fixture for commits: room 1 is open, the player stands at its level 1, and level 45 is the last
// of the game.
class CommitTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // A fatal failure here keeps the test body from running, so the commit tests can count on
        // an open room.
        ASSERT_TRUE(openRoom());
        game()->currentLevel = 1;
        game()->currentRoomId = 1;
        // Finishing level 45 therefore ends the game instead of leading to another level.
        game()->userInfo.maxLevel = 45;
    }

    // Commits a piece with this reply; the payload of the commit's tag.
    void* commit(unsigned widgetId, unsigned pieceId, const nlohmann::json& reply) {
        server.json("/game/piece/commit.json", 200, reply);
        // The address 1 marks that no event has come yet. A null payload would also be a valid
        // answer, so null cannot serve as the marker. If the wait runs out, the caller gets this 1
        // back and its comparison with the piece fails.
        void* payload = reinterpret_cast<void*>(1);
        auto listener = director()->getEventDispatcher()->addCustomEventListener(
            GameWidgetControl::kPieceCommitTag, [&](engine::EventCustom* e) { payload = e->getUserData(); });
        // A new piece starts with one reference, held by this method. The request adds its own,
        // which is why the release below does not destroy the piece while the commit is under way.
        auto* board = new BoardPiece(pieceId);
        room()->requestPuzzlePieceInfo(widgetId, pieceId, board);
        // The caller may let go at once: the commit keeps the piece for its reply.
        board->release();
        // Kept only to compare addresses. This method has given up its reference, so the piece may
        // be gone once the reply is handled and must not be read through this pointer.
        lastPiece = board;
        waitUntil([&] { return payload != reinterpret_cast<void*>(1); });
        // The listener captures the local payload by reference, so it must not outlive this call.
        director()->getEventDispatcher()->removeEventListener(listener);
        return payload;
    }
    zuvo::PuzzleGamePieceBase* lastPiece = nullptr;
};

TEST_F(CommitTest, PlacedPiecesAreCommittedAndTheLastFinishesTheLevel) {
    // A levelStatus of 2 means the level is still open: the piece is placed, but the level number
    // stays at 1 and the desk is not yet owned.
    void* payload = commit(1011, 10111, {{"plotId", 1}, {"plotStatus", 2}, {"level", 1}, {"levelStatus", 2}});
    EXPECT_EQ(payload, lastPiece);
    EXPECT_EQ(lastQuery("/game/piece/commit.json"), "plotId=1&level=1&pieceId=10111");
    EXPECT_TRUE(piece(1, 10111)->isPlaced);
    EXPECT_EQ(piece(1, 10111)->status, 1u);
    EXPECT_EQ(room()->getRoomLevelModelByLevel(1)->status, 2u);
    EXPECT_EQ(game()->currentLevel, 1u);
    EXPECT_FALSE(room()->getGameWidgetModelByWidgetId(1011)->isOwned);

    // A levelStatus of 1 finishes the level. The current level goes from 1 to 2 and the level's
    // first widget, 1011, becomes owned and in use with status 1.
    commit(1011, 10112, {{"plotId", 1}, {"plotStatus", 2}, {"level", 1}, {"levelStatus", 1}});
    EXPECT_TRUE(piece(1, 10112)->isPlaced);
    EXPECT_EQ(room()->getRoomLevelModelByLevel(1)->status, 1u);
    EXPECT_EQ(game()->currentLevel, 2u);
    auto desk = room()->getGameWidgetModelByWidgetId(1011);
    EXPECT_EQ(desk->status, 1u);
    EXPECT_TRUE(desk->isOwned && desk->isUsing);
    // The host records other calls too, so the list is searched. The number in the tracked name is
    // the level just reached, 2, and not the finished level 1. Arguments can hold several types;
    // get_if gives null for a non-string, so the check comes before the comparison.
    bool tracked = false;
    for (const auto& call : host.callsOf("trackHabit"))
        if (!call.args.empty() && std::get_if<std::string>(&call.args[0]) &&
            *std::get_if<std::string>(&call.args[0]) == "lv_up_2")
            tracked = true;
    EXPECT_TRUE(tracked);
    EXPECT_FALSE(game()->newRoomUnlocked);
    EXPECT_EQ(room()->getRoomModel().status, 2u);
}

TEST_F(CommitTest, AReplyWithoutStatusesFinishesNothing) {
    // The level alone is enough to place the piece. A missing status must not be read as 0 or as
    // finished, or a sparse reply would move the player on.
    commit(1011, 10111, {{"level", 1}});
    EXPECT_TRUE(piece(1, 10111)->isPlaced);
    EXPECT_EQ(room()->getRoomLevelModelByLevel(1)->status, 2u) << "absent means unchanged";
    EXPECT_EQ(game()->currentLevel, 1u);
    EXPECT_EQ(room()->getRoomModel().status, 2u);
    EXPECT_FALSE(game()->newRoomUnlocked);
    EXPECT_EQ(game()->currentRoomId, 1u);
}

TEST_F(CommitTest, AFinishedRoomUnlocksTheNextOne) {
    // The room's status counts on its own: plotStatus 1 unlocks the next room even though this
    // level's status is still 2.
    commit(1011, 10111, {{"plotStatus", 1}, {"level", 1}, {"levelStatus", 2}});
    EXPECT_TRUE(game()->newRoomUnlocked);
    EXPECT_EQ(game()->currentRoomId, 2u) << "room 2 when the reply names no room";
    EXPECT_EQ(room()->getRoomModel().status, 1u);
}

TEST_F(CommitTest, TheLastLevelEndsTheGameWithoutUnlocking) {
    // The reply's level, not the widget that was sent, decides where the result is written. Level
    // 45 is not found in room 1, so piece 10111 of level 1 stays unplaced.
    commit(1011, 10111, {{"plotId", 9}, {"plotStatus", 1}, {"level", 45}, {"levelStatus", 1}});
    // Level 45 is not in this room: nothing in it changes, the game's state does.
    EXPECT_FALSE(piece(1, 10111)->isPlaced);
    // The first commit has already changed the game's state, so the level is put back to 45 before
    // the real last level is played.
    game()->currentLevel = 45;
    ASSERT_TRUE(openRoom());
    // A room with a single level 45, one widget and one piece, so that this time the reply's level
    // is found in the open room.
    server.json("/game/plot/detail.json", 200,
                {{"plotId", 9}, {"levelList", {{{"level", 45}, {"status", 2}, {"widgetList", {{{"widgetId", 9051}, {"gainType", 1}}}},
                                                {"pieceList", {{{"pieceId", 90511}}}}}}}});
    int opened = 0;
    countRoomOpenings(&opened);
    room()->requestGameRoomInfo(9, nullptr);
    ASSERT_TRUE(waitUntil([&opened] { return opened > 0; }));
    // Both flags may still be set from the first commit. Clearing them makes the checks below
    // speak for the second commit alone.
    game()->newRoomUnlocked = false;
    game()->allLevelsDone = false;
    game()->currentRoomId = 9;
    commit(9051, 90511, {{"plotId", 9}, {"plotStatus", 1}, {"level", 45}, {"levelStatus", 1}});
    EXPECT_EQ(lastQuery("/game/piece/commit.json"), "plotId=9&level=45&pieceId=90511");
    EXPECT_TRUE(game()->allLevelsDone);
    // The number still advances, 45 to 46, and so passes maxLevel. Code that looks up the current
    // level must expect a number beyond the last level.
    EXPECT_EQ(game()->currentLevel, 46u);
    // plotStatus 1 would normally unlock a room, as in the test above. With the last level
    // finished that step is skipped, and the current room stays 9.
    EXPECT_FALSE(game()->newRoomUnlocked);
    EXPECT_EQ(game()->currentRoomId, 9u);
}

TEST_F(CommitTest, ALevelWithoutWidgetsIsNeverIndexed) {
    // Finishing a level normally puts its first widget in use, and level 3 has none to take. The
    // next level is counted from the reply: 3 gives 4, although the player stood at level 1.
    commit(1011, 10111, {{"level", 3}, {"levelStatus", 1}});
    EXPECT_EQ(room()->getRoomLevelModelByLevel(3)->status, 1u);
    EXPECT_EQ(game()->currentLevel, 4u);
}

TEST_F(CommitTest, AReplyOfTheWrongKindStillHandsBackThePiece) {
    // The array holds nothing to apply, yet the event must still carry the piece, since the board
    // waits for it to come back.
    void* payload = commit(1011, 10111, nlohmann::json::array());
    EXPECT_EQ(payload, lastPiece);
    EXPECT_FALSE(piece(1, 10111)->isPlaced);
}

TEST_F(RoomTest, APurchaseSpendsCoinsAndOwnsTheSkin) {
    ASSERT_TRUE(openRoom());
    // The new balance is read from the reply and not worked out here; 250 fits the start of 300
    // less the price of 50.
    game()->userInfo.coin = 300;
    Heard bought;
    listen(GameWidgetControl::kBuyWidgetTag, &bought);
    server.json("/game/widget/gain.json", 200, {{"widgetId", 1012}, {"coin", 250}, {"plotId", 1}});
    room()->requestBuyWidgetInfo(1012);
    ASSERT_TRUE(heard(bought));
    EXPECT_EQ(lastQuery("/game/widget/gain.json"), "plotId=1&level=1&widgetId=1012") << "plot and level as a commit";
    EXPECT_EQ(bought.ints, (std::vector<int>{1012}));
    EXPECT_EQ(game()->userInfo.coin, 250u);
    auto skin = room()->getGameWidgetModelByWidgetId(1012);
    // Status 2 means owned but put away: buying a skin does not put it on.
    EXPECT_EQ(skin->status, 2u);
    EXPECT_TRUE(skin->isOwned && !skin->isUsing);

    server.json("/game/widget/gain.json", 200, {{"widgetId", 1022}});
    // Widget 1022 belongs to level 2, and the query says level=2, so the level follows from the
    // widget being bought.
    room()->requestBuyWidgetInfo(1022);
    ASSERT_TRUE(heard(bought, 2));
    EXPECT_EQ(lastQuery("/game/widget/gain.json"), "plotId=1&level=2&widgetId=1022");
    EXPECT_EQ(game()->userInfo.coin, 0u) << "a reply without coins sets the balance to 0";

    server.json("/game/widget/gain.json", 200, nlohmann::json::array());
    room()->requestBuyWidgetInfo(1013);
    // Four requests in total: opening the room and three purchases. The last reply is an array, so
    // the count of purchase events stays at 2 and the spinner still has to go.
    settle(4);
    EXPECT_EQ(bought.count, 2);
    EXPECT_FALSE(scene()->getChildByName(zuvo::NetworkLoadingLayer::kName));
}

TEST_F(RoomTest, ASwapPutsOnTheSkinInUse) {
    ASSERT_TRUE(openRoom());
    Heard swapped;
    listen(GameWidgetControl::kReplaceWidgetTag, &swapped);
    // The delay holds the reply back, so the pending flag can be seen set before the answer clears
    // it.
    server.on("GET", "/game/widget/use.json",
              TestHttpServer::Reply::text(TestHttpServer::envelope(
                  200, {{"level", 1}, {"plotId", 1}, {"widgetList", {{{"widgetId", 1011}, {"status", 2}}, {{"widgetId", 1012}, {"status", 1}}}}}))
                  .withDelay(100));
    room()->requestReplaceWidgetInfo(1012);
    EXPECT_TRUE(room()->isReplacePending());
    ASSERT_TRUE(heard(swapped));
    EXPECT_FALSE(room()->isReplacePending());
    EXPECT_EQ(lastQuery("/game/widget/use.json"), "plotId=1&level=1&widgetId=1012");
    // The event names the skin with status 1. The reply lists 1011 first, but with status 2, so
    // its position in the list does not matter.
    EXPECT_EQ(swapped.ints, (std::vector<int>{1012}));
    // One reply updates both sides of the swap: the desk is put away but stays owned, and the skin
    // is put on.
    auto desk = room()->getGameWidgetModelByWidgetId(1011), skin = room()->getGameWidgetModelByWidgetId(1012);
    EXPECT_TRUE(desk->isOwned && !desk->isUsing);
    EXPECT_TRUE(skin->isOwned && skin->isUsing);

    // Only skins put away: the tag comes without a payload.
    std::vector<void*> payloads;
    // A second listener on the same tag keeps the raw pointer, so that a null payload can be told
    // from a missing event.
    director()->getEventDispatcher()->addCustomEventListener(
        GameWidgetControl::kReplaceWidgetTag, [&](engine::EventCustom* e) { payloads.push_back(e->getUserData()); });
    server.json("/game/widget/use.json", 200, {{"widgetList", {{{"widgetId", 1012}, {"status", 2}}}}});
    room()->requestReplaceWidgetInfo(1012);
    ASSERT_TRUE(heard(swapped, 2));
    EXPECT_EQ(payloads, (std::vector<void*>{nullptr}));
    EXPECT_EQ(room()->getGameWidgetModelByWidgetId(1012)->status, 2u);
}

TEST_F(RoomTest, AFailedSwapUnlocksTheStore) {
    ASSERT_TRUE(openRoom());
    Heard swapped, errors;
    listen(GameWidgetControl::kReplaceWidgetTag, &swapped);
    errorCodes(&errors);
    server.json("/game/widget/use.json", 403, nullptr);
    // A refused swap sends no swap event. The error code is the only signal, and the pending flag
    // must be cleared on that path too.
    room()->requestReplaceWidgetInfo(1012);
    EXPECT_TRUE(room()->isReplacePending());
    settle(2);
    EXPECT_EQ(swapped.count, 0);
    EXPECT_EQ(errors.ints, (std::vector<int>{403}));
    EXPECT_FALSE(room()->isReplacePending());
}

TEST_F(RoomTest, ASwapLostOnTheWayDoesNotLockTheStore) {
    ASSERT_TRUE(openRoom());
    Heard swapped, errors;
    listen(GameWidgetControl::kReplaceWidgetTag, &swapped);
    errorCodes(&errors);
    // Nothing listens there: the request fails in transport and its reply never comes.
    values.server = "http://127.0.0.1:1";
    room()->requestReplaceWidgetInfo(1012);
    ASSERT_TRUE(heard(errors));
    EXPECT_EQ(errors.ints, (std::vector<int>{-1}));
    EXPECT_FALSE(room()->isReplacePending());

    // With the real server back, a second swap must be accepted, set the flag again and finish. A
    // flag left over from the lost request would block it.
    values.server = server.url("");
    server.json("/game/widget/use.json", 200, {{"level", 1}, {"widgetList", {{{"widgetId", 1012}, {"status", 1}}}}});
    room()->requestReplaceWidgetInfo(1012);
    EXPECT_TRUE(room()->isReplacePending());
    ASSERT_TRUE(heard(swapped));
    EXPECT_EQ(swapped.ints, (std::vector<int>{1012}));
}

TEST_F(RoomTest, ACommitLostOnTheWayLetsGoOfItsPiece) {
    ASSERT_TRUE(openRoom());
    values.server = "http://127.0.0.1:1";
    Heard errors;
    errorCodes(&errors);
    auto* first = new BoardPiece(10111);
    room()->requestPuzzlePieceInfo(1011, 10111, first);
    // Two references: one from creating the piece here and one held by the commit until it is
    // settled.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    ASSERT_TRUE(heard(errors));
    values.server = server.url("");
    server.json("/game/piece/commit.json", 200, {{"level", 1}});
    auto* second = new BoardPiece(10112);
    room()->requestPuzzlePieceInfo(1011, 10112, second);
    // Looked at only after the next commit has been requested, so the failed one must have dropped
    // its reference by then at the latest. The count of 1 is this test's own.
    EXPECT_EQ(first->getReferenceCount(), 1u) << "the failed commit's piece is let go";
    first->release();
    Heard done;
    listen(GameWidgetControl::kPieceCommitTag, &done);
    ASSERT_TRUE(heard(done));
    // A commit that succeeds also gives back its reference, so only the creator's is left to
    // release.
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
}

// Records what the observer base hands to its handlers.
class RecordingObserver : public PuzzleGameEventObserver {
public:
    void handleNotifyWidgetPuzzleCompleted(unsigned widgetId) override { completed.push_back(widgetId); }
    // The three piece handlers share one list, each with its own word, so the order among them is
    // recorded as well as the record passed.
    void handleNotifyPiecePuzzledDone(zuvo::PuzzleGamePieceDataBase* p) override { pieces.push_back({"done", p}); }
    void handleNotifyPiecePuzzledRevoke(zuvo::PuzzleGamePieceDataBase* p) override { pieces.push_back({"revoke", p}); }
    void handleNotifyPiecePuzzledCancel(zuvo::PuzzleGamePieceDataBase* p) override { pieces.push_back({"cancel", p}); }
    void handleNotifyWidgetReplaced(unsigned widgetId, const zuvo::GameWidgetModel& model) override {
        // Keeps both ids, the widget that was replaced and the one in the model, so that a mix-up
        // of the two would show.
        replaced.push_back({widgetId, model.widgetId});
    }
    void handleNotifyPuzzleGiftOpened(const zuvo::PuzzleGiftBoxModel& box) override { gifts.push_back(box.level); }

    std::vector<unsigned> completed;
    std::vector<std::pair<std::string, zuvo::PuzzleGamePieceDataBase*>> pieces;
    std::vector<std::pair<unsigned, unsigned>> replaced;
    std::vector<unsigned> gifts;
};

TEST_F(RoomTest, ObserversHearTheSixNotifications) {
    // Held by pointer so that it can be destroyed in the middle of the test, before the last event
    // is fired.
    auto observer = std::make_unique<RecordingObserver>();
    auto* record = new zuvo::PuzzleGamePieceDataBase();
    PuzzleGameEventObserver::fireEventDone(record);
    PuzzleGameEventObserver::fireEventRevoke(record);
    PuzzleGameEventObserver::fireEventCancel(record);
    PuzzleGameEventObserver::fireWidgetPuzzleCompleted(1011);
    zuvo::GameWidgetModel model;
    model.widgetId = 1012;
    PuzzleGameEventObserver::fireEventReplaced(1011, model);
    zuvo::PuzzleGiftBoxModel box;
    box.level = 7;
    PuzzleGameEventObserver::fireEventOpened(box);

    using Piece = std::pair<std::string, zuvo::PuzzleGamePieceDataBase*>;
    EXPECT_EQ(observer->pieces, (std::vector<Piece>{{"done", record}, {"revoke", record}, {"cancel", record}}));
    EXPECT_EQ(observer->completed, (std::vector<unsigned>{1011}));
    EXPECT_EQ(observer->replaced, (std::vector<std::pair<unsigned, unsigned>>{{1011, 1012}}));
    EXPECT_EQ(observer->gifts, (std::vector<unsigned>{7}));

    // Payloads that are missing or of another kind reach no handler.
    auto* dispatcher = director()->getEventDispatcher();
    dispatcher->dispatchCustomEvent(zuvo::kGameNotifyWidgetPuzzleCompleted, nullptr);
    // A string that reads like a widget id is still the wrong kind of object. The handler must
    // check the type and not only for null.
    dispatcher->dispatchCustomEvent(zuvo::kGameNotifyWidgetPuzzleCompleted, engine::String::create("1011"));
    dispatcher->dispatchCustomEvent(zuvo::kGameNotifyWidgetReplaced, nullptr);
    dispatcher->dispatchCustomEvent(zuvo::kGameNotifyPuzzleGiftBoxOpened, nullptr);
    EXPECT_EQ(observer->completed.size(), 1u);
    EXPECT_EQ(observer->replaced.size(), 1u);
    EXPECT_EQ(observer->gifts.size(), 1u);
    // The event's text says Puzzled where the constant's name says Puzzle. The exact text is
    // pinned here, so changing it to match the name fails this test.
    EXPECT_STREQ(zuvo::kGameNotifyWidgetPuzzleCompleted, "kGameNotifyWidgetPuzzledCompleted");

    // From here on the observer must no longer be registered, or the next event would reach a
    // destroyed object.
    observer.reset();
    PuzzleGameEventObserver::fireWidgetPuzzleCompleted(1021);  // nobody left to hear it
    record->release();
}

TEST_F(RoomTest, AClonedPieceIsAPlainRecord) {
    ASSERT_TRUE(openRoom());
    auto original = piece(1, 10113);
    zuvo::PuzzleGamePieceDataBase* copy = original->clone();
    // The copy has only the base type, so the state kept in the room's own piece type, such as
    // being placed, is not available through it.
    EXPECT_EQ(dynamic_cast<zuvo::WidgetPuzzlePieceModel*>(copy), nullptr);
    EXPECT_EQ(copy->pieceId, 10113u);
    EXPECT_EQ(copy->widgetId, 1011u);
    EXPECT_EQ(copy->imagePath, original->imagePath);
    EXPECT_EQ(copy->slotName, "piece_10113");
    // The caller owns the copy's single reference and has to release it.
    EXPECT_EQ(copy->getReferenceCount(), 1u);
    copy->release();
}

TEST_F(RoomTest, RoomUpdatesWithoutAReply) {
    ASSERT_TRUE(openRoom());
    // The same model is sent three times with status 1, 7 and 0. Status 1 puts the skin on, 7 is
    // stored but leaves it on, and 0 takes ownership away. A skin loaded with an unknown status
    // differs: it starts with neither flag.
    zuvo::GameReplaceWidgetModel put;
    put.widgetId = 1012;
    put.status = 1;
    room()->updateReplaceWidgetData(1, put);
    EXPECT_TRUE(room()->getGameWidgetModelByWidgetId(1012)->isUsing);
    put.status = 7;
    room()->updateReplaceWidgetData(1, put);
    EXPECT_EQ(room()->getGameWidgetModelByWidgetId(1012)->status, 7u);
    EXPECT_TRUE(room()->getGameWidgetModelByWidgetId(1012)->isUsing) << "an unknown status leaves the flags";
    put.status = 0;
    room()->updateReplaceWidgetData(1, put);
    EXPECT_FALSE(room()->getGameWidgetModelByWidgetId(1012)->isOwned);

    room()->updateBuyWidgetData(9999);  // no row: nothing
    // Only the two ids are filled in, and they are enough to find the piece in the room and mark
    // it placed.
    zuvo::PuzzleGamePieceDataBase record;
    record.pieceId = 10111;
    record.widgetId = 1011;
    room()->updatePuzzlePieceData(record);
    EXPECT_TRUE(piece(1, 10111)->isPlaced);
    zuvo::GameRoomLevelModel level;
    level.level = 2;
    level.status = 2;
    room()->updateRoomLevelModelStatusData(level);
    EXPECT_EQ(room()->getRoomLevelModelByLevel(2)->status, 2u);
}

} // namespace
