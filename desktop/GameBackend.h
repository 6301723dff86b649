#pragma once
// The game's part of the sample back-end: the resource version with a patch to the build's
// game package, the package and the patch themselves, and the game's requests answered from
// samples/server/game/ and the game's widget table, with a little state kept for one run
// (the level, coins, pieces committed, boxes opened, widgets gained).
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib { class Server; }

namespace desktop {

class GameBackend {
public:
    // samples: the samples/ folder; packages: the build's folder holding game/game_v1.zip,
    // game/game_v2.zip and game/game_1_2_patch.zip; widgets: the game's widget table.
    // `purse`: the child's balance, shared with the coin centre's back-end; it starts at the profile's.
    GameBackend(std::string samples, std::string packages, std::string widgetTable, std::atomic<unsigned>& purse);
    // base() gives the server's own address for the patch link.
    void addRoutes(httplib::Server& server, std::function<std::string()> base);
    // The package version the back-end serves (2), and the installed one it patches (1).
    static constexpr int kLatestVersion = 2;

private:
    struct Widget {
        unsigned id = 0, level = 0, room = 0, index = 0, price = 0;
        bool puzzle = false;
        std::vector<unsigned> pieces;
    };
    bool load();
    nlohmann::json versionReply(int clientVersion, const std::string& base) const;
    nlohmann::json userInfo();
    nlohmann::json mapProfile() const;
    nlohmann::json roomDetail(unsigned room) const;
    nlohmann::json commitPiece(unsigned room, unsigned level, unsigned piece);
    nlohmann::json openBox(int type);
    nlohmann::json gainWidget(unsigned room, unsigned level, unsigned widget);
    nlohmann::json useWidget(unsigned level, unsigned widget);
    const Widget* puzzleOf(unsigned level) const;
    bool levelDone(unsigned level) const;

    std::string _samples, _packages, _widgetTable;
    std::vector<Widget> _widgets;
    mutable std::mutex _mutex;
    nlohmann::json _profile;
    unsigned _level = 1, _boxes = 0, _vipBoxes = 0;
    std::atomic<unsigned>& _coin;
    bool _newBoxesTold = false;
    std::set<unsigned> _committed, _owned, _inUse;
    // Pieces the child has won and not placed yet (the profile's "wonPieces").
    std::set<unsigned> _won;
    int _boxesOpened = 0;
};

} // namespace desktop
