#pragma once
// Shared by the puzzle suites: the shipped tables, a room opened from a reply written here, and
// a widget layout with its piece pictures in a resource folder of the test's own.
#include <filesystem>
#include <string>

#include "../RoomTest.h"
#include "Game/Puzzle/PuzzleGamePiece.h"
#include "Game/Puzzle/PuzzleGamePieceDragging.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace puzzletest {

// Widget 1011 of room 1 has the pieces 10111..10114; each slot is 200 x 100 points.
constexpr unsigned kWidget = 1011;
constexpr float kSlotW = 200, kSlotH = 100;

class PuzzleTest : public gametest::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        resources = writablePath() + "res/";
        engine::FileUtils::getInstance()->addSearchPath(resources, true);
        writeWidgetLayout();
        const std::string picture = std::string(ZUVO_RESOURCES_DIR) + "/game/game_general/image/jzq.png";
        for (unsigned id = 10111; id <= 10114; ++id)
            for (const char* kind : {"piece", "gray_piece"}) copyPicture(picture, pieceFile(kind, id));
        copyPicture(picture, resources + "game_room_1/image/widget_1/widget_1011.png");
        copyPicture(picture, resources + "game_room_1/image/widget_1/widget_1012.png");
    }

    static std::string pieceFile(const std::string& kind, unsigned id) {
        return "game_room_1/image/widget_1/" + kind + "_" + std::to_string(id) + ".png";
    }
    void copyPicture(const std::string& from, const std::string& to) {
        const std::string target = to.front() == '/' ? to : resources + to;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        std::filesystem::copy_file(from, target, std::filesystem::copy_options::overwrite_existing);
    }

    // Slots in two rows of two, 250 points apart, inside a 600 x 420 widget.
    void writeWidgetLayout() {
        std::string slots;
        for (unsigned i = 0; i < 4; ++i) {
            const unsigned id = 10111 + i;
            slots += std::string(i ? ",\n" : "") + "{\"type\": \"Sprite\", \"name\": \"piece_" + std::to_string(id) +
                     "\", \"file\": \"" + pieceFile("gray_piece", id) + "\", \"size\": [200, 100], \"position\": [" +
                     std::to_string(150 + 300 * (i % 2)) + ", " + std::to_string(80 + 250 * (i / 2)) + "]}";
        }
        testsupport::writeFile(resources + "game_room_1/csb/widget_1.csb",
                               "{\"root\": {\"type\": \"Node\", \"name\": \"widget_1011\", \"size\": [600, 420], "
                               "\"children\": [\n"
                               "{\"type\": \"Layout\", \"name\": \"touchable_node\", \"size\": [600, 420], "
                               "\"touchEnabled\": true},\n"
                               "{\"type\": \"Layout\", \"name\": \"piece_panel\", \"size\": [600, 420]},\n"
                               "{\"type\": \"Node\", \"name\": \"arrow\"},\n"
                               "{\"type\": \"Node\", \"name\": \"out_light\"},\n" +
                                   slots + "]}}");
    }

    // Room 1 with widget 1011 in the given status and its pieces in theirs (10111..10114).
    void openRoomWith(unsigned widgetStatus, const std::vector<unsigned>& pieceStatus,
                      unsigned skinStatus = 0) {
        nlohmann::json pieces = nlohmann::json::array();
        for (std::size_t i = 0; i < pieceStatus.size(); ++i)
            pieces.push_back({{"pieceId", 10111 + i}, {"ind", i + 1}, {"status", pieceStatus[i]}});
        nlohmann::json data = {
            {"plotId", 1},
            {"status", 2},
            {"levelList",
             {{{"level", 1},
               {"status", 2},
               {"widgetList",
                {{{"widgetId", 1011}, {"gainType", 1}, {"status", widgetStatus}},
                 {{"widgetId", 1012}, {"gainType", 2}, {"status", skinStatus}}}},
               {"pieceList", pieces}}}}};
        ASSERT_TRUE(room()->applyRoomInfo(data));
    }

    std::shared_ptr<zuvo::WidgetPuzzlePieceModel> record(unsigned pieceId) { return piece(1, pieceId); }

    // The board's widget node on the running scene at the origin, unscaled.
    zuvo::PuzzleGameWidget* showBoard(unsigned snapMode = 1, bool interactive = true) {
        zuvo::PuzzleGameWidget* board = zuvo::PuzzleGameWidget::create(kWidget, snapMode, interactive);
        if (board) {
            board->retain();
            boards.push_back(board);
            scene()->addChild(board->getWidgetNode());
        }
        return board;
    }
    void TearDown() override {
        for (auto* b : boards) b->release();
        boards.clear();
        RoomTest::TearDown();
    }

    // World centre of a node.
    static engine::Vec2 centre(engine::Node* node) {
        const engine::Size& s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

    // A floating copy of a record, added to the scene with its centre at the point.
    zuvo::PuzzleGamePieceDragging* copyAt(const zuvo::PuzzleGamePieceDataBase* data, const engine::Vec2& at,
                                          bool fromTray = true) {
        engine::Texture2D* texture = engine::Sprite::create(pieceFile("piece", data->pieceId))->getTexture();
        auto* copy = zuvo::PuzzleGamePieceDragging::create(texture, at, engine::Size(50, 50), data, fromTray);
        scene()->addChild(copy);
        return copy;
    }

    std::string resources;
    std::vector<zuvo::PuzzleGameWidget*> boards;
};

} // namespace puzzletest
