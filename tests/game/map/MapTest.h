/*
 * Builds a small game state and opens the map screen on it. useMap writes and parses the tables,
 * applies the level states and marks the guidance as done, and openMap then creates the screen
 * from that state. A test changes steps, counters or replies between the two calls, since useMap
 * would overwrite earlier ones. Pages load over several frames, so loadAll comes before lookups in
 * pages far from the current one. The lookups go through the map pointer and need a successful
 * openMap.
 */
#pragma once
// Shared by the map suites: the game's map layouts, tables written for a map of any rooms (the
// room at position i holds levels 5i+1..5i+5 and one puzzle widget per level), the server's map
// reply for them, and the map screen on the fixture's scene.
#include <string>
#include <vector>

#include "Game/Data/GameGiftControl.h"
#include "Game/View/GameMapItem.h"
#include "Game/View/GameMapLayer.h"
#include "Network/ImageDownLoad.h"
#include "game/MascotTest.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace maptest {

class MapTest : public gametest::MascotTest {
protected:
    void purgeMore() override {
        zuvo::ImageDownLoad::purgeInstance();
        zuvo::GameGiftControl::purgeInstance();
        MascotTest::purgeMore();
    }
    // Covers 60 levels, enough for twelve rooms. Level 7 gives widget 1007 with piece 71, and
    // levels beyond the map get room 0.
    std::string widgetRows() override {
        std::string rows;
        for (unsigned level = 1; level <= 60; ++level)
            rows += "<w id=\"" + std::to_string(1000 + level) + "\" level=\"" + std::to_string(level) +
                    "\" room_id=\"" + std::to_string(roomOfLevel(level)) + "\" index=\"1\" piece_id_list=\"" +
                    std::to_string(level) + "1\"/>\n";
        return rows;
    }

    // The rooms by id, bottom first; the child plays the level-th level (counted over the map).
    void useMap(const std::vector<unsigned>& roomIds, unsigned level) {
        // Must come first, because widgetRows() finds each level's room through ids.
        ids = roomIds;
        std::string rows;
        for (std::size_t i = 0; i < ids.size(); ++i)
            rows += "<room id=\"" + std::to_string(ids[i]) + "\" level=\"" + std::to_string(5 * i + 1) + "\"/>\n";
        writeTable(folder, "map_property.xml", rows);
        writeTable(folder, "widget_property.xml", widgetRows());
        // A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(game()->parseGameMapProperty("map_property.xml"));
        ASSERT_TRUE(game()->parseGameWidgetProperty("widget_property.xml"));
        nlohmann::json rooms = nlohmann::json::array();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Level states are 1 for passed, 2 for current and 0 for locked. For level 7, the room
            // at position 1 has 6 passed, 7 current and 8 to 10 locked, and only that room gets
            // status 2.
            nlohmann::json levels = nlohmann::json::array();
            for (unsigned l = 5 * i + 1; l <= 5 * i + 5; ++l)
                levels.push_back({{"level", l}, {"status", l < level ? 1 : l == level ? 2 : 0}});
            const bool current = level >= 5 * i + 1 && level <= 5 * i + 5;
            rooms.push_back({{"plotId", ids[i]}, {"status", current ? 2 : 0}, {"levelList", levels}});
        }
        game()->applyMapInfo(rooms);
        game()->currentLevel = level;
        // Keeps the guided opening out of ordinary tests; a guidance test stores its own step
        // after this call.
        store("NewHandGuidanceStep", 17);
        server.json("/popupActivity/getPopupActivityEntryList.json", 200, nlohmann::json::array());
    }
    unsigned roomOfLevel(unsigned level) const {
        // Level 7 gives (7 - 1) / 5 = 1, the second room. Level 0 wraps round to a huge position
        // and so gives 0, like levels past the last room.
        const std::size_t position = (level - 1) / 5;
        return position < ids.size() ? ids[position] : 0;
    }

    zuvo::GameMapLayer* openMap() {
        map = zuvo::GameMapLayer::create();
        if (map) scene()->addChild(map, 0, zuvo::GameMapLayer::kName);
        frames(1);
        return map;
    }
    // Steps until every page is loaded.
    void loadAll() { frames(static_cast<int>(ids.size()) + 2); }

    // Takes a room id, whatever the called method's name suggests, and gives null for a page not
    // loaded yet, which button() allows for.
    zuvo::GameMapItem* page(unsigned roomId) { return map->getMapItemByLevel(roomId); }
    engine::ui::Button* button(unsigned roomId, unsigned level) {
        zuvo::GameMapItem* p = page(roomId);
        return p ? p->getSpriteByLevel(level) : nullptr;
    }
    engine::Vec2 centreOf(engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    // Walks the tree with a stack, root included, so later siblings are found before earlier ones.
    std::vector<engine::Node*> named(engine::Node* root, const std::string& name) {
        std::vector<engine::Node*> found;
        std::vector<engine::Node*> queue{root};
        while (!queue.empty()) {
            engine::Node* n = queue.back();
            queue.pop_back();
            if (n->getName() == name) found.push_back(n);
            for (engine::Node* c : n->getChildren()) queue.push_back(c);
        }
        return found;
    }
    std::size_t requestsFor(const std::string& path) {
        std::size_t count = 0;
        // The query is kept apart from the path, so requests with parameters count too.
        for (const auto& r : server.requests())
            if (r.path == path) ++count;
        return count;
    }

    std::vector<unsigned> ids;
    zuvo::GameMapLayer* map = nullptr;
};

} // namespace maptest
