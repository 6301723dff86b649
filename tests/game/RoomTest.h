#pragma once
// Shared by the room, gift-box and medal suites: the shipped tables loaded, the room fixture
// served, and a piece standing on a board for commits.
#include "Game/Data/GameGiftControl.h"
#include "Game/Data/GameMedalControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "GameTest.h"

namespace gametest {

// A piece on a board, holding its own record as the puzzle screens' pieces do.
class BoardPiece : public zuvo::PuzzleGamePieceBase {
public:
    explicit BoardPiece(unsigned pieceId) {
        _data = new zuvo::PuzzleGamePieceDataBase();
        _data->pieceId = pieceId;
    }
    ~BoardPiece() override { _data->release(); }
    zuvo::PuzzleGamePieceDataBase* getPieceData() override { return _data; }

private:
    zuvo::PuzzleGamePieceDataBase* _data;
};

class RoomTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        useShippedTables();
        ASSERT_TRUE(zuvo::GameControl::getInstance()->initStaticData());
    }
    void purgeMore() override {
        zuvo::GameWidgetControl::purgeInstance();
        zuvo::GameGiftControl::purgeInstance();
        zuvo::GameMedalControl::purgeInstance();
    }

    zuvo::GameWidgetControl* room() { return zuvo::GameWidgetControl::getInstance(); }
    zuvo::GameControl* game() { return zuvo::GameControl::getInstance(); }

    static nlohmann::json fixture(const std::string& name) {
        return nlohmann::json::parse(testsupport::readFile(std::string(ZUVO_TEST_FIXTURES) + "/game/" + name));
    }

    // Opens room 1 from the fixture; true when the room's tag was posted.
    bool openRoom() {
        server.json("/game/plot/detail.json", 200, fixture("room_1.json"));
        int opened = 0;
        auto* listener = countRoomOpenings(&opened);
        room()->requestGameRoomInfo(1, game()->getWidgetPropertyByWidgetId(1011));
        const bool done = waitUntil([&opened] { return opened > 0; });
        director()->getEventDispatcher()->removeEventListener(listener);
        return done;
    }

    // The room's tag carries a table row, not an engine object: counted without a look inside.
    engine::EventListenerCustom* countRoomOpenings(int* count) {
        return director()->getEventDispatcher()->addCustomEventListener(zuvo::GameWidgetControl::kRoomInfoTag,
                                                                         [count](engine::EventCustom*) { ++*count; });
    }

    // The request's query as the server saw it, the last one for that path.
    std::string lastQuery(const std::string& path) {
        std::string query;
        for (const auto& r : server.requests())
            if (r.path == path) query = r.query;
        return query;
    }

    std::shared_ptr<zuvo::WidgetPuzzlePieceModel> piece(unsigned level, unsigned pieceId) {
        auto model = room()->getRoomLevelModelByLevel(level);
        if (!model) return nullptr;
        for (const auto& p : model->pieceList)
            if (p->pieceId == pieceId) return p;
        return nullptr;
    }
};

} // namespace gametest
