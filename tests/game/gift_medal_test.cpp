// Gift-box openings and the medal puzzle's data against a real server.
#include "App/CommonFunction.h"
#include "RoomTest.h"

using zuvo::GameGiftControl;
using zuvo::GameMedalControl;
using namespace gametest;

namespace {

class GiftTest : public RoomTest {
protected:
    GameGiftControl* gifts() { return GameGiftControl::getInstance(); }
};

TEST_F(GiftTest, AnOpenedBoxHandsOverItsPieces) {
    ASSERT_TRUE(openRoom());
    game()->userInfo.boxCount = 3;
    game()->currentLevel = 1;
    // Asked before and after the opening: the answer turns from false to true, so the two pieces
    // in the reply are the ones that were still lacking.
    EXPECT_FALSE(room()->getIsPuzzlingWidgetNeedAllPieceHaveGained());
    // Listening begins before the request, so the event cannot be missed.
    Heard opened;
    listen(GameGiftControl::kOpenBoxTag, &opened);
    server.json("/game/box/open.json", 200,
                {{"plotId", 1}, {"level", 1}, {"boxCount", 2}, {"vipBoxCount", 9}, {"pieceIds", "10111,10112"},
                 {"sourceInfo", {{"sourceType", 1}, {"sourceId", 1001}, {"coverUrl", "http://c/1001.png"}}}});
    gifts()->requestOpenGiftBox();
    ASSERT_TRUE(heard(opened));
    // The request tells the server the count before the opening, 3. The new count, 2, is taken
    // from the reply and not worked out here.
    EXPECT_EQ(lastQuery("/game/box/open.json"), "boxCount=3&boxType=1");

    const zuvo::PuzzleGiftBoxModel& box = gifts()->getGiftBoxModel();
    EXPECT_EQ(box.pieceIdList, (std::vector<unsigned>{10111, 10112}));
    EXPECT_EQ(box.sourceInfo.sourceId, 1001u);
    EXPECT_EQ(box.sourceInfo.sourceType, 1u);
    EXPECT_EQ(box.sourceInfo.coverUrl, "http://c/1001.png");
    EXPECT_EQ(box.plotId, 1u);
    for (unsigned id : {10111u, 10112u}) {
        // Status 2 goes with a piece that is owned but not placed; a placed one has status 1, as
        // the next test shows.
        EXPECT_EQ(piece(1, id)->status, 2u);
        EXPECT_TRUE(piece(1, id)->isOwned && !piece(1, id)->isPlaced);
    }
    EXPECT_EQ(game()->userInfo.boxCount, 2u);
    EXPECT_EQ(game()->userInfo.vipBoxCount, 0u) << "a normal box leaves the membership count alone";
    EXPECT_TRUE(room()->getIsPuzzlingWidgetNeedAllPieceHaveGained());
}

TEST_F(GiftTest, APlacedPieceWonAgainStaysPlaced) {
    ASSERT_TRUE(openRoom());
    Heard opened;
    listen(GameGiftControl::kOpenBoxTag, &opened);
    // The stray commas stand for empty entries, which must be skipped and not read as piece 0. The
    // reply also leaves out boxCount on purpose.
    server.json("/game/box/open.json", 200, {{"level", 1}, {"pieceIds", ",10114,,99999,"}});
    gifts()->requestOpenGiftBox();
    ASSERT_TRUE(heard(opened));
    // The list keeps the ids as the server sent them, including one that was already placed.
    EXPECT_EQ(gifts()->getGiftBoxModel().pieceIdList, (std::vector<unsigned>{10114, 99999}));
    // Winning the piece again must not set it back to status 2, which would take it off the
    // puzzle.
    EXPECT_EQ(piece(1, 10114)->status, 1u);
    EXPECT_TRUE(piece(1, 10114)->isPlaced);
    EXPECT_EQ(game()->userInfo.boxCount, 0u) << "a reply without a count leaves no boxes";
}

TEST_F(GiftTest, MembershipBoxesCountApart) {
    ASSERT_TRUE(openRoom());
    game()->userInfo.boxCount = 4;
    game()->userInfo.vipBoxCount = 2;
    Heard opened, normal;
    listen(GameGiftControl::kOpenVipBoxTag, &opened);
    listen(GameGiftControl::kOpenBoxTag, &normal);
    // boxCount is 0 in this reply, yet the ordinary count has to stay at 4: only the count of the
    // kind that was opened is taken over.
    server.json("/game/box/open.json", 200, {{"level", 2}, {"vipBoxCount", 1}, {"boxCount", 0}, {"pieceIds", "10211"}});
    gifts()->requestOpenGiftVipBox();
    ASSERT_TRUE(heard(opened));
    EXPECT_EQ(normal.count, 0);
    // The count sent is that of the membership boxes, 2, and not the 4 ordinary ones; boxType 2
    // stands for this kind.
    EXPECT_EQ(lastQuery("/game/box/open.json"), "boxCount=2&boxType=2");
    EXPECT_EQ(game()->userInfo.vipBoxCount, 1u);
    EXPECT_EQ(game()->userInfo.boxCount, 4u);
    EXPECT_TRUE(piece(2, 10211)->isOwned);
}

TEST_F(GiftTest, RepliesThatOpenNothing) {
    ASSERT_TRUE(openRoom());
    game()->userInfo.boxCount = 3;
    Heard opened;
    listen(GameGiftControl::kOpenBoxTag, &opened);
    // The piece id itself is valid, but it is wrapped in a list where a single object is expected,
    // so the whole reply has to be dropped.
    server.json("/game/box/open.json", 200, nlohmann::json::array({{{"pieceIds", "10111"}}}));
    gifts()->requestOpenGiftBox();
    // The first request is settled before the server's answer is changed, since both go to the
    // same path.
    settle(2);
    server.json("/game/box/open.json", 500, {{"pieceIds", "10111"}});
    gifts()->requestOpenGiftBox();
    settle(3);
    EXPECT_EQ(opened.count, 0);
    EXPECT_FALSE(piece(1, 10111)->isOwned);
    EXPECT_EQ(game()->userInfo.boxCount, 3u);
}

class MedalTest : public RoomTest {
protected:
    // The cache folder and the picture suffix come from the host. Both strings are repeated in
    // cached, so a change here has to be made there too.
    void SetUp() override {
        RoomTest::SetUp();
        host.answer(zuvo::javaclass::kMedalActivity, "getMedalCachePath", engine::JavaValue(std::string("/cache/medal")));
        host.answer(zuvo::javaclass::kMedalActivity, "getDownloadMedalImageSuffixStr",
                    engine::JavaValue(std::string("?x-oss-process=style/w320")));
    }
    GameMedalControl* medals() { return GameMedalControl::getInstance(); }

    // The two pictures get different addresses, so the path of a piece shows which of them was
    // chosen.
    static nlohmann::json medal(unsigned id, unsigned gained) {
        return {{"medalId", id}, {"name", "m" + std::to_string(id)}, {"isGain", gained},
                {"gainImg", "http://img/" + std::to_string(id) + "_on.png"},
                {"unGainImg", "http://img/" + std::to_string(id) + "_off.png"}};
    }
    // Builds the path a picture is expected at: the cache folder, the medal's id, then the MD5 of
    // the address with the suffix already added. Hashing the address without the suffix would give
    // another file name.
    static std::string cached(unsigned id, const std::string& url) {
        return "/cache/medal/" + std::to_string(id) + "/" + zuvo::CommonFunction::MD5(url + "?x-oss-process=style/w320");
    }
    // Medal 11 is listed twice, under categories 1 and 5. Only the first entry follows the
    // argument; the second is always not gained, so a mix-up between them shows.
    nlohmann::json list(unsigned gainedOf11) {
        return nlohmann::json::array({
            {{"categoryId", 1}, {"medalExtendVOList", {medal(11, gainedOf11), medal(12, 0)}}},
            {{"categoryId", 2}, {"medalExtendVOList", {medal(21, 0)}}},
            {{"categoryId", 5}, {"medalExtendVOList", {medal(51, 1), medal(11, 0)}}},
        });
    }
};

TEST_F(MedalTest, CategoriesThenMedalsMakeTablesAndPieces) {
    Heard ready;
    listen(GameMedalControl::kMedalsReadyEvent, &ready);
    server.json("/medal/getMedalCategoryList.json", 200,
                nlohmann::json::array({{{"id", 1}, {"name", "a"}}, {{"id", 2}, {"name", "b"}}, {{"id", 5}, {"name", "e"}}}));
    // Both answers are in place before the call, because the request for the medals follows from
    // the category reply without another call from the test.
    server.json("/medal/getMedalListByCategoryIdList.json", 200, list(1));
    medals()->requestMedalList();
    ASSERT_TRUE(heard(ready));
    // This is the list [1,2,5] with its brackets and commas percent-encoded.
    EXPECT_EQ(lastQuery("/medal/getMedalListByCategoryIdList.json"), "categoryIds=%5B1%2C2%2C5%5D");
    ASSERT_EQ(medals()->getCategories().size(), 3u);
    EXPECT_EQ(medals()->getCategories()[2]->name, "e");

    const auto& tables = medals()->getMedalTables();
    // Three categories make two tables: 1 and 2 share table 1, and 5 moves down by one to table 4.
    ASSERT_EQ(tables.size(), 2u);
    std::vector<unsigned> first;
    for (const auto& m : *tables.at(1)) first.push_back(m.medalId);
    EXPECT_EQ(first, (std::vector<unsigned>{11, 12, 21})) << "categories 1 and 2 in reply order";
    ASSERT_TRUE(tables.count(4));
    EXPECT_EQ(tables.at(4)->size(), 2u);
    EXPECT_EQ(medals()->getMedalTableIdByMedalId(51), 4u);
    // Zero is the answer for a medal that is in no table.
    EXPECT_EQ(medals()->getMedalTableIdByMedalId(99), 0u);

    const auto& pieces = medals()->getMedalPieces();
    // The reply has five entries but only four different medals: 11, 12, 21 and 51. The repeated
    // one gets a single piece, though it stays in both tables.
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces.at(11)->imagePath, cached(11, "http://img/11_on.png")) << "a gained medal shows its gained picture";
    EXPECT_EQ(pieces.at(12)->imagePath, cached(12, "http://img/12_off.png"));
    EXPECT_EQ(pieces.at(11)->pieceName, "medal");
    EXPECT_EQ(pieces.at(11)->medalId, 11u);
    EXPECT_EQ(pieces.at(11)->widgetId, 0u);
    EXPECT_EQ(medals()->getMedalPath(99), "");
    EXPECT_EQ(medals()->getMedalItemInfoByMedalId(11)->isGain, 1u) << "the first of a medal listed twice";
}

TEST_F(MedalTest, AMedalGainedSinceTheLastListGetsItsNewPicture) {
    Heard ready;
    listen(GameMedalControl::kMedalsReadyEvent, &ready);
    server.json("/medal/getMedalListByCategoryIdList.json", 200, list(0));
    medals()->requestMedalInfoByIdList({1, 2, 5});
    ASSERT_TRUE(heard(ready));
    // The record is held across the second list to see what happens to it.
    auto before = medals()->getMedalPieces().at(11);
    EXPECT_EQ(before->imagePath, cached(11, "http://img/11_off.png"));

    server.json("/medal/getMedalListByCategoryIdList.json", 200, list(1));
    medals()->requestMedalInfoByIdList({1, 2, 5});
    // Waits for the second event; the first has already been counted.
    ASSERT_TRUE(heard(ready, 2));
    // The map gets a new record for the medal and the old one is not rewritten, so a view still
    // using the old record does not see its picture path change.
    EXPECT_EQ(medals()->getMedalPieces().at(11)->imagePath, cached(11, "http://img/11_on.png"));
    EXPECT_EQ(before->imagePath, cached(11, "http://img/11_off.png")) << "a holder keeps the record it had";
}

TEST_F(MedalTest, RepliesOfTheWrongKindChangeNothing) {
    Heard ready;
    listen(GameMedalControl::kMedalsReadyEvent, &ready);
    server.json("/medal/getMedalListByCategoryIdList.json", 200, list(1));
    medals()->requestMedalInfoByIdList({1});
    ASSERT_TRUE(heard(ready));
    // An object stands where a list is expected. The tables from the good reply before it must
    // survive.
    server.json("/medal/getMedalListByCategoryIdList.json", 200, {{"categoryId", 1}});
    medals()->requestMedalInfoByIdList({1});
    server.json("/medal/getMedalCategoryList.json", 200, {{"id", 1}});
    medals()->requestMedalList();
    settle(3);
    EXPECT_EQ(ready.count, 1);
    EXPECT_EQ(medals()->getMedalTables().size(), 2u);
    // The three are the good list, the bad list and the category request. A fourth would mean that
    // the bad category reply had been followed up.
    EXPECT_EQ(server.requestCount(), 3u) << "a category reply that is not a list asks for no medals";
}

TEST_F(MedalTest, OneCategoryFillsItsOwnTable) {
    // This reply is a plain list of medals with no category around them, so the table's number can
    // only come from the id that was asked for.
    server.json("/medal/getMedalListByCategoryId.json", 200, nlohmann::json::array({medal(31, 0)}));
    Heard ready;
    listen(GameMedalControl::kMedalsReadyEvent, &ready);
    medals()->requestMedalInfoById(3);
    // This path sends no ready event, so the test waits for the request itself.
    settle(1);
    EXPECT_EQ(lastQuery("/medal/getMedalListByCategoryId.json"), "categoryId=3");
    // In a list of several categories, number 5 goes to table 4. A category asked for alone keeps
    // its own number, so 3 stays 3.
    ASSERT_TRUE(medals()->getMedalTables().count(3)) << "not shifted";
    EXPECT_EQ(medals()->getMedalTables().at(3)->at(0).medalId, 31u);
    EXPECT_EQ(ready.count, 0);
}

} // namespace
