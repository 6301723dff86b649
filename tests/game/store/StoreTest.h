#pragma once
// Shared by the store suites: the game's layouts, a room whose first level has a skin in use,
// one owned and one for sale, skin pictures in the test's folder, and the sample server.
#include <string>

#include "Game/Data/GameWidgetControl.h"
#include "Main/ModuleTable.h"
#include "game/MascotTest.h"
#include "scene/Scene.h"

namespace storetest {

class StoreTest : public gametest::MascotTest {
protected:
    void SetUp() override {
        MascotTest::SetUp();
        writeSounds({"SOUND_USE_COIN", "SOUND_REPLACE_TIP", "SOUND_WELCOME", "SOUND_BUY_GUIDE", "SOUND_BUY_SUCCESS",
                     "SOUND_REPLACE_SUCCESS", "EFFECT_8", "NPC_CLICK_1"});
        ASSERT_TRUE(game()->parseGameSound("sound.xml"));
        game()->currentLevel = 3;
        game()->openedRoomId = 1;
        const std::string picture = testsupport::readFile(std::string(ZUVO_TEST_FIXTURES) + "/game/skin.png");
        for (unsigned id : {1011u, 1012u, 1013u, 1021u, 1022u, 1023u})
            testsupport::writeFile(folder + skinPath(id), picture);
        for (int index : {1, 2}) writeWidgetLayout(index);
    }
    // A widget of the room: a tap area, the panel with the finished picture, two slots and the
    // level-up arrow's place.
    void writeWidgetLayout(int index) {
        const nlohmann::json layout = {
            {"root",
             {{"type", "Node"}, {"name", "widget_" + std::to_string(index)}, {"size", {300, 300}}, {"anchor", {0.5, 0.5}},
              {"children",
               {{{"type", "Layout"}, {"name", "touchable_node"}, {"size", {300, 300}}},
                {{"type", "Layout"}, {"name", "piece_panel"}, {"size", {300, 300}}},
                {{"type", "Sprite"}, {"name", "piece_1"}, {"position", {80, 80}}, {"file", skinPath(1011)}},
                {{"type", "Sprite"}, {"name", "piece_2"}, {"position", {220, 220}}, {"file", skinPath(1011)}},
                {{"type", "Node"}, {"name", "arrow"}, {"position", {150, 320}}}}}}}};
        testsupport::writeFile(folder + "game_room_1/csb/widget_" + std::to_string(index) + ".csb", layout.dump());
    }
    void purgeMore() override {
        zuvo::GameManager::setSceneFactoryForTesting(nullptr);
        MascotTest::purgeMore();
    }

    // Rooms 1: two levels of three skins each (the first of each the puzzle widget).
    std::string widgetRows() override {
        std::string rows;
        for (unsigned id : {1011u, 1012u, 1013u, 1021u, 1022u, 1023u}) {
            const unsigned index = id / 10 % 10;
            rows += "<w id=\"" + std::to_string(id) + "\" level=\"" + std::to_string(index) +
                    "\" room_id=\"1\" index=\"" + std::to_string(index) + "\" scale=\"0.9\" piece_id_list=\"" +
                    (id % 10 == 1 ? "1,2" : "") + "\"/>\n";
        }
        return rows;
    }
    static std::string skinPath(unsigned id) {
        return "game_room_1/image/widget_" + std::to_string(id / 10 % 10) + "/widget_" + std::to_string(id) + ".png";
    }

    // Level 1: 1011 in use, 1012 owned (50 coins), 1013 for sale (80); level 2: 1021 in use,
    // 1022 for sale (60), 1023 without a picture row of its own.
    static nlohmann::json roomReply() {
        auto widget = [](unsigned id, unsigned gainType, unsigned price, unsigned status) {
            return nlohmann::json{{"widgetId", id}, {"gainType", gainType}, {"price", price}, {"status", status}};
        };
        return {{"plotId", 1},
                {"status", 2},
                {"levelList",
                 {{{"level", 1}, {"status", 1}, {"widgetList", {widget(1011, 1, 0, 1), widget(1012, 2, 50, 2), widget(1013, 2, 80, 0)}}},
                  {{"level", 2}, {"status", 1}, {"widgetList", {widget(1021, 1, 0, 1), widget(1022, 2, 60, 0), widget(1023, 2, 90, 0)}}}}}};
    }
    bool openRoom() {
        server.json("/game/plot/detail.json", 200, roomReply());
        int opened = 0;
        auto* listener = director()->getEventDispatcher()->addCustomEventListener(
            zuvo::GameWidgetControl::kRoomInfoTag, [&opened](engine::EventCustom*) { ++opened; });
        zuvo::GameWidgetControl::getInstance()->requestGameRoomInfo(1, nullptr);
        const bool done = waitUntil([&opened] { return opened > 0; });
        director()->getEventDispatcher()->removeEventListener(listener);
        return done;
    }
    zuvo::GameWidgetControl* room() { return zuvo::GameWidgetControl::getInstance(); }
    zuvo::GameWidgetModel model(unsigned id) { return *room()->getGameWidgetModelByWidgetId(id); }

    std::size_t requestsTo(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server.requests())
            if (r.path == path) ++n;
        return n;
    }
    // Swap replies: the widget put on (status 1) and the one put away (status 2).
    void answerSwaps(unsigned level, unsigned on, unsigned off) {
        server.json("/game/widget/use.json", 200,
                    {{"level", level}, {"widgetList", {{{"widgetId", off}, {"status", 2}}, {{"widgetId", on}, {"status", 1}}}}});
    }
};

} // namespace storetest
