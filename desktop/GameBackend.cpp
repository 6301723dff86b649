/*
 * Plays the game's server from memory: the child's level, boxes, pieces and widgets start from a
 * profile and a widget table and change as requests come in. addRoutes() loads both and then
 * registers the handlers, which turn query parameters into calls and wrap the results in a common
 * envelope. Handlers that touch the child's progress hold one mutex for the whole call, and the
 * methods they call rely on that and do not lock themselves. Nothing is written back to disk, so
 * each run starts from the same profile.
 */
#include "GameBackend.h"

#include <httplib.h>
#include <tinyxml2.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Trace.h"
#include "base/Utils.h"

namespace desktop {

namespace {

constexpr unsigned kLevelsPerRoom = 5;

// A file that cannot be opened reads as an empty string, which callers treat as absent.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replies share this shape: a code of 200 with the payload under data.
std::string envelope(const nlohmann::json& data) { return nlohmann::json{{"code", 200}, {"data", data}}.dump(); }

// Accepts digits only, and at most nine of them, so the conversion cannot throw and 999999999
// still fits an unsigned. Anything else, a missing parameter included, reads as 0.
unsigned param(const httplib::Request& req, const char* name) {
    const std::string text = req.get_param_value(name);
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return static_cast<unsigned>(std::stoul(text));
}

// Levels count from 1: level 5 gives 4 / 5 + 1 = 1 and level 6 gives 5 / 5 + 1 = 2. Level 0 is
// handled apart, because subtracting 1 from it would wrap round.
unsigned roomOf(unsigned level) { return level == 0 ? 0 : (level - 1) / kLevelsPerRoom + 1; }

// Splits at commas and drops entries that are empty or not plain digits: "3,,x7,12" gives 3 and
// 12. A null list gives an empty vector.
std::vector<unsigned> numbers(const char* list) {
    std::vector<unsigned> out;
    std::stringstream s(list ? list : "");
    std::string item;
    while (std::getline(s, item, ','))
        if (!item.empty() && item.find_first_not_of("0123456789") == std::string::npos) out.push_back(std::stoul(item));
    return out;
}

} // namespace

// The purse is kept by reference: the caller's counter has to outlive this object, and load()
// overwrites its value.
GameBackend::GameBackend(std::string samples, std::string packages, std::string widgetTable,
                         std::atomic<unsigned>& purse)
    : _samples(std::move(samples)), _packages(std::move(packages)), _widgetTable(std::move(widgetTable)), _coin(purse) {}

bool GameBackend::load() {
    // Parses without exceptions: a missing or broken profile becomes an empty object, and the
    // defaults below apply, level 1 with no coins and no boxes.
    _profile = nlohmann::json::parse(readAll(_samples + "/server/game/profile.json"), nullptr, false);
    if (!_profile.is_object()) _profile = nlohmann::json::object();
    _level = _profile.value("level", 1u);
    _coin = _profile.value("coin", 0u);
    _boxes = _profile.value("boxCount", 0u);
    if (_profile.contains("wonPieces") && _profile["wonPieces"].is_array())
        for (const auto& p : _profile["wonPieces"])
            if (p.is_number_unsigned()) _won.insert(p.get<unsigned>());
    _vipBoxes = _profile.value("vipBoxCount", 0u);

    tinyxml2::XMLDocument doc;
    // Only the widget table decides the result; by this point the profile's values are already in
    // place.
    if (doc.LoadFile(_widgetTable.c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return false;
    for (auto* row = doc.RootElement()->FirstChildElement(); row; row = row->NextSiblingElement()) {
        Widget w;
        w.id = row->UnsignedAttribute("id");
        w.level = row->UnsignedAttribute("level");
        w.room = row->UnsignedAttribute("room_id");
        w.index = row->UnsignedAttribute("index");
        w.price = row->UnsignedAttribute("buy_coins");
        w.pieces = numbers(row->Attribute("piece_id_list"));
        // A row that lists pieces is a puzzle; a row without them is bought with coins.
        w.puzzle = !w.pieces.empty();
        _widgets.push_back(w);
    }
    // The levels before the child's are done: their puzzles and pieces are the child's.
    for (const Widget& w : _widgets) {
        if (!w.puzzle || w.level >= _level) continue;
        _committed.insert(w.pieces.begin(), w.pieces.end());
        _owned.insert(w.id);
        _inUse.insert(w.id);
    }
    return true;
}

// The first puzzle row of the level, or null. It points into _widgets, which only load() adds to.
const GameBackend::Widget* GameBackend::puzzleOf(unsigned level) const {
    for (const Widget& w : _widgets)
        if (w.level == level && w.puzzle) return &w;
    return nullptr;
}

// A puzzle level is done when its pieces are all placed, whatever the child's level; a level
// without a puzzle is done once the child is past it.
bool GameBackend::levelDone(unsigned level) const {
    const Widget* puzzle = puzzleOf(level);
    if (!puzzle) return level < _level;
    return std::all_of(puzzle->pieces.begin(), puzzle->pieces.end(), [this](unsigned p) { return _committed.count(p) > 0; });
}

nlohmann::json GameBackend::versionReply(int clientVersion, const std::string& base) const {
    nlohmann::json reply = {{"currentVersion", clientVersion}, {"newVersion", clientVersion}};
    // Only the installed package the build made has a patch to the latest one.
    if (clientVersion != 1) return reply;
    const std::string latest = readAll(_packages + "/game/game_v2.zip");
    // Without the latest package the client is told that its own version is the newest.
    if (latest.empty()) return reply;
    reply["newVersion"] = kLatestVersion;
    reply["patchFile"] = base + "/game/resources/game_1_2_patch.zip";
    // The checksum is taken over the full latest package, not over the patch file.
    reply["md5Sum"] = engine::utils::getDataMD5Hash(reinterpret_cast<const uint8_t*>(latest.data()), latest.size());
    return reply;
}

// Not const, because it marks the new boxes as told: a second call reports 0 for both kinds.
nlohmann::json GameBackend::userInfo() {
    nlohmann::json info = {{"coin", _coin.load()},         {"level", _level},         {"maxLevel", _profile.value("maxLevel", 50u)},
                           {"boxCount", _boxes},    {"vipBoxCount", _vipBoxes}, {"currentVIPBoxCount", _vipBoxes},
                           {"introduction", _profile.value("introduction", "")}};
    // Boxes earned since the last visit are told once per run.
    info["newBoxCount"] = _newBoxesTold ? 0u : _profile.value("newBoxCount", 0u);
    info["newVIPBoxCount"] = _newBoxesTold ? 0u : _profile.value("newVIPBoxCount", 0u);
    _newBoxesTold = true;
    return info;
}

nlohmann::json GameBackend::mapProfile() const {
    unsigned rooms = 0;
    // The highest room number in the table sets how many rooms are listed, from 1 without gaps.
    for (const Widget& w : _widgets) rooms = std::max(rooms, w.room);
    nlohmann::json list = nlohmann::json::array();
    for (unsigned room = 1; room <= rooms; ++room) {
        nlohmann::json levels = nlohmann::json::array();
        for (unsigned l = (room - 1) * kLevelsPerRoom + 1; l <= room * kLevelsPerRoom; ++l)
            levels.push_back({{"level", l}, {"status", l < _level ? 1 : l == _level ? 2 : 0}});
        // Statuses are 1 for passed, 2 for current and 0 for ahead. At level 7 the current room is
        // 2: room 1 has status 1, and within room 2 level 6 has 1, level 7 has 2 and levels 8 to
        // 10 have 0.
        const unsigned current = roomOf(_level);
        list.push_back({{"plotId", room}, {"name", "room " + std::to_string(room)},
                        {"status", room < current ? 1 : room == current ? 2 : 0}, {"levelList", levels}});
    }
    return list;
}

// The room has to be at least 1, since room - 1 is unsigned; the route sees to that. Room 2 covers
// levels 6 to 10.
nlohmann::json GameBackend::roomDetail(unsigned room) const {
    nlohmann::json levels = nlohmann::json::array();
    bool allDone = true;
    for (unsigned l = (room - 1) * kLevelsPerRoom + 1; l <= room * kLevelsPerRoom; ++l) {
        nlohmann::json widgets = nlohmann::json::array(), pieces = nlohmann::json::array();
        for (const Widget& w : _widgets) {
            if (w.level != l) continue;
            // 1 is in use, 2 is owned but not in use, 0 is not owned yet.
            const int status = _inUse.count(w.id) ? 1 : _owned.count(w.id) ? 2 : 0;
            widgets.push_back({{"widgetId", w.id}, {"ind", w.index}, {"gainType", w.puzzle ? 1 : 2},
                               {"price", w.price}, {"status", status}, {"name", ""}});
            // Only puzzles add to the piece list, where 1 is placed, 2 is won but not placed and 0
            // is neither.
            if (!w.puzzle) continue;
            for (std::size_t i = 0; i < w.pieces.size(); ++i)
                pieces.push_back({{"pieceId", w.pieces[i]}, {"status", _committed.count(w.pieces[i]) ? 1 : _won.count(w.pieces[i]) ? 2 : 0}, {"ind", i + 1}});
        }
        const bool done = levelDone(l);
        allDone = allDone && done;
        levels.push_back({{"level", l}, {"ind", l - (room - 1) * kLevelsPerRoom}, {"status", done ? 1 : l == _level ? 2 : 0},
                          {"widgetList", widgets}, {"pieceList", pieces}});
    }
    return {{"plotId", room}, {"name", "room " + std::to_string(room)}, {"status", allDone ? 1 : 0}, {"levelList", levels}};
}

// Placed pieces are a set, so sending the same piece twice changes nothing the second time.
nlohmann::json GameBackend::commitPiece(unsigned room, unsigned level, unsigned piece) {
    _committed.insert(piece);
    const bool done = levelDone(level);
    if (done) {
        // Finishing a puzzle gives the child its widget and puts it to use at once.
        if (const Widget* puzzle = puzzleOf(level)) {
            _owned.insert(puzzle->id);
            _inUse.insert(puzzle->id);
        }
        // Only the child's current level moves the child on, so a repeated commit for a finished
        // earlier level does not skip one.
        if (level == _level) ++_level;
    }
    bool roomDone = true;
    for (unsigned l = (room - 1) * kLevelsPerRoom + 1; l <= room * kLevelsPerRoom; ++l) roomDone = roomDone && levelDone(l);
    return {{"plotId", room}, {"plotStatus", roomDone ? 1 : 2}, {"level", level}, {"levelStatus", done ? 1 : 2}};
}

nlohmann::json GameBackend::openBox(int type) {
    // A reference, so the decrement below reaches the chosen counter, and the reply built at the
    // end already shows the new count. Type 2 draws on the VIP boxes, other types on the ordinary
    // ones.
    unsigned& count = type == 2 ? _vipBoxes : _boxes;
    std::string pieceIds;
    if (count > 0) {
        --count;
        ++_boxesOpened;
        // A box holds the next two pieces of the child's level that are not placed yet.
        int given = 0;
        // With pieces 11, 12, 13 and 14 and 11 already placed, the box gives "12,13". They are not
        // marked here; a piece counts as placed only after commitPiece(). With no box left the
        // list stays empty.
        if (const Widget* puzzle = puzzleOf(_level))
            for (unsigned p : puzzle->pieces)
                if (!_committed.count(p) && given < 2) {
                    pieceIds += (pieceIds.empty() ? "" : ",") + std::to_string(p);
                    ++given;
                }
    }
    return {{"boxCount", _boxes}, {"vipBoxCount", _vipBoxes}, {"plotId", roomOf(_level)}, {"level", _level},
            {"pieceIds", pieceIds}, {"sourceInfo", {{"sourceType", 1}, {"sourceId", 1001}, {"coverUrl", ""}}}};
}

nlohmann::json GameBackend::gainWidget(unsigned room, unsigned level, unsigned widget) {
    for (const Widget& w : _widgets) {
        // A purchase that cannot go through is passed over and the reply keeps its shape with the
        // coins unchanged. A price equal to the purse is accepted: 30 coins buy a widget of 30 and
        // leave 0.
        if (w.id != widget || w.level != level || _owned.count(w.id) || w.price > _coin) continue;
        _coin -= w.price;
        _owned.insert(w.id);
    }
    return {{"widgetId", widget}, {"coin", _coin.load()}, {"plotId", room}};
}

// Puts one owned widget to use and takes the level's other owned widgets out of use. The reply
// lists only the owned ones, 1 for the chosen and 2 for the rest; for a widget that is not owned
// the list is empty and nothing changes.
nlohmann::json GameBackend::useWidget(unsigned level, unsigned widget) {
    nlohmann::json list = nlohmann::json::array();
    if (_owned.count(widget)) {
        for (const Widget& w : _widgets) {
            if (w.level != level || !_owned.count(w.id)) continue;
            if (w.id == widget) _inUse.insert(w.id);
            else _inUse.erase(w.id);
            list.push_back({{"widgetId", w.id}, {"status", w.id == widget ? 1 : 2}});
        }
    }
    return {{"plotId", roomOf(level)}, {"level", level}, {"widgetList", list}};
}

// The handlers capture this, so the back-end has to outlive the server. base is called at each
// request and not here, so the address need not be known yet when the routes are added.
void GameBackend::addRoutes(httplib::Server& s, std::function<std::string()> base) {
    // A failed load is traced and the routes are added all the same; they then answer from an
    // empty widget list.
    if (!load()) Trace::line("server", "game back-end: no widget table at %s", _widgetTable.c_str());
    auto json = [this](httplib::Response& res, const nlohmann::json& data) {
        res.set_content(envelope(data), "application/json");
    };
    // An empty or missing file is answered with 404 instead of an empty archive.
    auto file = [](httplib::Response& res, const std::string& path) {
        std::string body = readAll(path);
        if (body.empty()) {
            res.status = 404;
            return;
        }
        res.set_content(body, "application/zip");
    };
    // Takes no lock: the reply depends on the client's version and the package files, not on the
    // child's progress.
    s.Get("/game/resources/init.json", [this, json, base](const httplib::Request& req, httplib::Response& res) {
        json(res, versionReply(static_cast<int>(param(req, "version")), base()));
    });
    s.Get("/game/resources/game_1_2_patch.zip", [this, file](const httplib::Request&, httplib::Response& res) {
        file(res, _packages + "/game/game_1_2_patch.zip");
    });
    s.Get("/game/resources/game.zip", [this, file](const httplib::Request&, httplib::Response& res) {
        file(res, _packages + "/game/game_v2.zip");
    });
    s.Get("/game/resources/initBoxCount.json", [this, json](const httplib::Request& req, httplib::Response& res) {
        // The server library handles requests on several threads, so changes to the child's state
        // are serialised here and in the routes below.
        std::lock_guard<std::mutex> lock(_mutex);
        // One call adds at most 100 boxes, and a missing or malformed count adds none.
        _boxes += std::min(param(req, "initBoxCount"), 100u);
        json(res, nlohmann::json::object());
    });
    s.Get("/game/user/info.json", [this, json](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        json(res, userInfo());
    });
    s.Get("/game/plot/profile.json", [this, json](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        json(res, mapProfile());
    });
    s.Get("/game/plot/detail.json", [this, json](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        // A missing or malformed plotId reads as 0 and is raised to 1, the lowest room
        // roomDetail() can work with.
        json(res, roomDetail(std::max(param(req, "plotId"), 1u)));
    });
    s.Get("/game/piece/commit.json", [this, json](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        json(res, commitPiece(param(req, "plotId"), param(req, "level"), param(req, "pieceId")));
    });
    s.Get("/game/box/open.json", [this, json](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        json(res, openBox(static_cast<int>(param(req, "boxType"))));
    });
    s.Get("/game/widget/gain.json", [this, json](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        json(res, gainWidget(param(req, "plotId"), param(req, "level"), param(req, "widgetId")));
    });
    s.Get("/game/widget/use.json", [this, json](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(_mutex);
        json(res, useWidget(param(req, "level"), param(req, "widgetId")));
    });
    s.Get("/popupActivity/getPopupActivityEntryList.json", [this, json, base](const httplib::Request&, httplib::Response& res) {
        std::string text = readAll(_samples + "/server/game/activities.json");
        // Each "{server}" mark, 8 characters long, is replaced by the current base address, and
        // the search goes on from the same position.
        for (auto at = text.find("{server}"); at != std::string::npos; at = text.find("{server}", at))
            text.replace(at, 8, base());
        // A sample that is missing, broken or not an array is answered with an empty list.
        auto list = nlohmann::json::parse(text, nullptr, false);
        json(res, list.is_array() ? list : nlohmann::json::array());
    });
}

} // namespace desktop
