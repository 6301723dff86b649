/*
 * Loads the XML tables, keeps what the server reports about the player, the map and the
 * activities, and answers look-ups on both. The handlers for these three replies pass the JSON to
 * an apply method and then post an event under the request's tag, so listeners find the new state
 * in place. The tables have to be loaded before replies are applied, because the number of room
 * rows goes into reading the profile and caps the map. Earned box counts and the guidance step are
 * kept per user in the settings, the rest in memory.
 */
#include "Game/Data/GameControl.h"

#include <algorithm>
#include <climits>

#include "App/CommonFunction.h"
#include "Main/GameManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Data/GameBookControl.h"
#include "Game/Data/GameGiftControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Data/GamePropertyReaders.h"
#include "Game/ResourcesManager.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/UserDefault.h"
#include "scene/Director.h"

namespace zuvo {

namespace {

// Per-user counts of boxes earned and not yet shown on the map and in the room.
constexpr const char* kMapBoxKey = "newMapBoxNum";
constexpr const char* kMapVipBoxKey = "newMapVipBoxNum";
constexpr const char* kRoomBoxKey = "newRoomGiftBoxNum";
constexpr const char* kRoomVipBoxKey = "newRoomGiftVipBoxNum";
constexpr const char* kGuidanceKey = "NewHandGuidanceStep";

std::string userKey(const char* name) { return std::string(name) + Interface::getInstance()->getUserId(); }

void post(const char* name, void* payload = nullptr) {
    if (engine::Director::exists())
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

// Asks hasInstance() first so that hiding an overlay does not create a network manager just for
// that.
void hideOverlay() {
    if (NetworkManager::hasInstance()) NetworkManager::getInstance()->hideLoadingLayer();
}

// A reply accepted by the server but holding data of the wrong kind: reported like any other
// failed reply, so that a screen waiting for the tag is not left waiting.
void postBadReply() { post(NetworkManager::kErrorEvent, engine::Integer::create(200)); }

// Server counts are added to the stored ones without overflowing.
void addToStoredCount(const char* name, unsigned count) {
    // Nothing is flushed here; applyUserInfo() changes several counts and flushes once at its end.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::string key = userKey(name);
    // The sum is taken in 64 bits and then capped: 3 stored plus 2 gives 5, while INT_MAX plus 1
    // stays INT_MAX instead of turning negative.
    const long long sum = static_cast<long long>(store->getIntegerForKey(key.c_str(), 0)) + count;
    store->setIntegerForKey(key.c_str(), static_cast<int>(std::min<long long>(sum, INT_MAX)));
}

void zeroStoredCount(const char* name) {
    engine::UserDefault::getInstance()->setIntegerForKey(userKey(name).c_str(), 0);
}

// Gathers the device facts that the row readers are given. Without a Director the visible size
// keeps the defaults of TableContext.
TableContext tableContext() {
    TableContext context;
    context.isPad = GameManager::getInstance()->isPad;
    if (engine::Director::exists()) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        context.visibleWidth = visible.width;
        context.visibleHeight = visible.height;
    }
    return context;
}

// Map tables keep the first row of a duplicate id.
template <typename Row>
bool loadMapTable(const std::string& file, std::map<unsigned, std::shared_ptr<Row>>& table) {
    const TableContext context = tableContext();
    return walkTableRows(
        file, [&table] { table.clear(); },
        [&table, &context](tinyxml2::XMLElement* element) {
            auto row = std::make_shared<Row>();
            readRow(element, context, *row);
            // The id is known only after readRow(), and emplace() does not replace an existing
            // entry, which is what makes the first of two equal ids win.
            table.emplace(row->id, row);
        });
}

// List tables keep file order and duplicates, so a look-up can return several rows of one type or
// room.
template <typename Row>
bool loadListTable(const std::string& file, std::vector<std::shared_ptr<Row>>& table) {
    const TableContext context = tableContext();
    return walkTableRows(
        file, [&table] { table.clear(); },
        [&table, &context](tinyxml2::XMLElement* element) {
            auto row = std::make_shared<Row>();
            readRow(element, context, *row);
            table.push_back(row);
        });
}

// Null for an unknown id, so callers have to check. The result is the table's own row, not a copy,
// and it outlives a reload of the table for as long as the caller holds it.
template <typename Row>
std::shared_ptr<Row> findById(const std::map<unsigned, std::shared_ptr<Row>>& table, unsigned id) {
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

} // namespace

GameControl::~GameControl() {
    // The sound table goes with us.
    SoundManager::setSoundLookup(nullptr);
}

void GameControl::exitGame() {
    Interface::getInstance()->updateUserDetail();
    // Requests are cancelled before the singletons are purged, since their handlers work on that
    // data. This object goes last, and nothing after that touches it.
    if (NetworkManager::hasInstance()) NetworkManager::getInstance()->CancelAllHttpRequest();
    GameBookControl::purgeInstance();
    GameGiftControl::purgeInstance();
    GameWidgetControl::purgeInstance();
    ResourcesManager::purgeInstance();
    ResDownLoadManager::purgeInstance();
    purgeInstance();
}

// The && chain stops at the first failure. Tables read before it stay filled, and if it comes at
// or before sound.xml, the sound look-up is not installed by this call.
bool GameControl::initStaticData() {
    return parseGameWidgetProperty("widget_property.xml") && parseGameMapProperty("map_property.xml") &&
           parseGameMedalProperty("medal_property.xml") && parseRoomAnimation("scene_room_animation.xml") &&
           parseGameSound("sound.xml") && parseGameNPC("NPC.xml") &&
           parseWidgetMoveAni("widget_move_animation.xml");
}

bool GameControl::parseGameWidgetProperty(const std::string& file) { return loadMapTable(file, widgetProperties); }

bool GameControl::parseGameMapProperty(const std::string& file) { return loadMapTable(file, roomProperties); }

bool GameControl::parseGameMedalProperty(const std::string& file) { return loadMapTable(file, medalProperties); }

bool GameControl::parseRoomAnimation(const std::string& file) { return loadListTable(file, roomAnimations); }

bool GameControl::parseGameSound(const std::string& file) {
    if (!loadListTable(file, gameSounds)) return false;
    // Named sounds of the sound layer come from this table from now on.
    SoundManager::setSoundLookup([](const std::string& name) -> std::shared_ptr<GameSoundModel> {
        // The instance is looked up at each call instead of being captured, so the function gives
        // null, not a dangling pointer, when no GameControl exists.
        return hasInstance() ? getInstance()->getGameSoundBySoundName(name) : nullptr;
    });
    return true;
}

bool GameControl::parseGameNPC(const std::string& file) { return loadListTable(file, npcModels); }

bool GameControl::parseWidgetMoveAni(const std::string& file) { return loadMapTable(file, widgetMoveAnimations); }

std::shared_ptr<GameWidgetProperty> GameControl::getWidgetPropertyByWidgetId(unsigned id) const {
    return findById(widgetProperties, id);
}

std::shared_ptr<GameRoomProperty> GameControl::getRoomPropertyByRoomId(unsigned id) const {
    return findById(roomProperties, id);
}

std::shared_ptr<GameMedalProperty> GameControl::getMedalPropertyByMedalId(unsigned id) const {
    return findById(medalProperties, id);
}

std::shared_ptr<WidgetMoveAnimation> GameControl::getWidgetMoveAniById(unsigned id) const {
    return findById(widgetMoveAnimations, id);
}

std::shared_ptr<GameSoundModel> GameControl::getGameSoundBySoundName(const std::string& name) const {
    for (const auto& sound : gameSounds)
        if (sound->name == name) return sound;
    return nullptr;
}

std::vector<std::shared_ptr<GameNPCModel>> GameControl::getNpcAnisByType(unsigned type) const {
    std::vector<std::shared_ptr<GameNPCModel>> rows;
    for (const auto& row : npcModels)
        if (row->type == type) rows.push_back(row);
    return rows;
}

std::vector<std::shared_ptr<RoomAnimation>> GameControl::getRoomAnimationByRoomId(unsigned roomId) const {
    std::vector<std::shared_ptr<RoomAnimation>> rows;
    for (const auto& row : roomAnimations)
        if (row->roomId == roomId) rows.push_back(row);
    return rows;
}

std::vector<unsigned> GameControl::getWidgetsIdByRoomId(unsigned roomId) const {
    std::vector<unsigned> ids;
    for (const auto& entry : widgetProperties)
        if (entry.second->roomId == roomId && !entry.second->pieceIdList.empty()) ids.push_back(entry.first);
    return ids;
}

std::vector<unsigned> GameControl::getWidgetsIdByLevel(unsigned level) const {
    std::vector<unsigned> ids;
    for (const auto& entry : widgetProperties)
        if (entry.second->level == level) ids.push_back(entry.first);
    return ids;
}

// The map runs through its keys in ascending order, so the first match is the one with the lowest
// id. Null when the level has no widget with pieces.
std::shared_ptr<GameWidgetProperty> GameControl::getPuzzlingWidgetPtrByLevel(unsigned level) const {
    for (const auto& entry : widgetProperties)
        if (entry.second->level == level && !entry.second->pieceIdList.empty()) return entry.second;
    return nullptr;
}

// There is no index by piece: this goes through the pieces of one widget after another, and costs
// most when the piece is unknown.
std::shared_ptr<GameWidgetProperty> GameControl::getWidgetPropertyByPieceId(const std::string& pieceId) const {
    for (const auto& entry : widgetProperties) {
        const auto& pieces = entry.second->pieceIdList;
        if (std::find(pieces.begin(), pieces.end(), pieceId) != pieces.end()) return entry.second;
    }
    return nullptr;
}

// out is not cleared first: "3,5" added to a list holding 1 gives 1, 3, 5.
void GameControl::parsePieceIdListProperty(const std::string& text, std::vector<unsigned>& out) {
    for (const std::string& item : CommonFunction::stringSplit(text, ","))
        out.push_back(static_cast<unsigned>(CommonFunction::str2i(item)));
}

void GameControl::requestGameUserInfo() {
    NetworkManager* network = NetworkManager::getInstance();
    // The overlay goes up before the request is sent, and onUserInfo() takes it down whatever the
    // outcome.
    network->showLoadingLayer(true);
    network->SendHttpRequest(kUserInfoTag, "/game/user/info.json", &GameControl::onUserInfo, nullptr);
}

void GameControl::requestGameMapInfo() {
    NetworkManager::getInstance()->SendHttpRequest(kMapInfoTag, "/game/plot/profile.json", &GameControl::onMapInfo,
                                                   nullptr);
}

void GameControl::requestAdActivity() {
    NetworkManager::getInstance()->SendHttpRequest(
        kAdActivityTag, std::string("/popupActivity/getPopupActivityEntryList.json") + "?type=3",
        &GameControl::onAdActivity, nullptr);
}

void GameControl::requestTestGiftBox() {
    NetworkManager* network = NetworkManager::getInstance();
    network->showLoadingLayer(false);
    network->SendHttpRequest(kTestGiftBoxTag, "/game/resources/initBoxCount.json?initBoxCount=5",
                             &GameControl::onTestGiftBox, nullptr);
}

void GameControl::onUserInfo(const char*, bool ok, nlohmann::json& data, const char*, void* userData) {
    // Comes before the checks so that a failed reply also removes the overlay. The hasInstance()
    // test below covers a reply that arrives when the game has already been left.
    hideOverlay();
    if (!ok || !hasInstance()) return;
    if (!data.is_object()) {
        postBadReply();
        return;
    }
    getInstance()->applyUserInfo(data);
    post(kUserInfoTag, userData);
}

void GameControl::applyUserInfo(const nlohmann::json& data) {
    // Room n ends at level 5n, so 9 room rows pass 45 as the last level. With no map table loaded
    // this would be 0.
    userInfo = readUserInfo(data, 5 * getRoomCount());
    // The same new boxes go into two counters because the map and the room each show them
    // separately: 2 new boxes add 2 to both.
    addToStoredCount(kMapBoxKey, userInfo.newBoxCount);
    addToStoredCount(kRoomBoxKey, userInfo.newBoxCount);
    addToStoredCount(kMapVipBoxKey, userInfo.newVIPBoxCount);
    addToStoredCount(kRoomVipBoxKey, userInfo.newVIPBoxCount);
    currentLevel = userInfo.level;
    // A level past the last one means that everything is finished. The counts added just above are
    // then dropped together with older ones.
    if (currentLevel > userInfo.maxLevel) {
        allLevelsDone = true;
        for (const char* key : {kMapBoxKey, kRoomBoxKey, kMapVipBoxKey, kRoomVipBoxKey}) zeroStoredCount(key);
    }
    engine::UserDefault::getInstance()->flush();
}

void GameControl::onMapInfo(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    hideOverlay();
    if (!ok || !hasInstance()) return;
    if (!data.is_array()) {
        postBadReply();
        return;
    }
    getInstance()->applyMapInfo(data);
    // Progress and the tag event follow applyMapInfo(), so a screen that reacts to either can
    // already read the rooms.
    post(kProgressEvent, engine::Float::create(100.0f));
    post(kMapInfoTag);
}

void GameControl::applyMapInfo(const nlohmann::json& data) {
    mapModels.clear();
    std::vector<GameMapModel> rooms = readMapModels(data);
    // Rooms beyond the number of table rows are dropped: 12 rooms in the reply and 9 rows keep the
    // first 9. An empty reply leaves the map empty, as it was cleared above.
    const std::size_t count = std::min<std::size_t>(rooms.size(), roomProperties.size());
    for (std::size_t i = 0; i < count; ++i) {
        auto room = std::make_shared<GameMapModel>(std::move(rooms[i]));
        // Status 2 picks the current room, and the last such room wins. Within it the first level
        // of status 2 wins, because the break ends the level loop, and it replaces the level that
        // applyUserInfo() set. If no level matches, currentLevel stays as it was.
        if (room->status == 2) {
            currentRoomId = room->plotId;
            for (const GameMapLevelModel& level : room->levelList) {
                if (level.status == 2) {
                    currentLevel = level.level;
                    break;
                }
            }
        }
        mapModels.push_back(std::move(room));
    }
}

void GameControl::onAdActivity(const char*, bool ok, nlohmann::json& data, const char*, void* userData) {
    // Unlike the user and map replies, a bad one here is dropped without an error event, and the
    // previous activities stay.
    if (!ok || !data.is_array() || !hasInstance()) return;
    getInstance()->applyAdActivities(data);
    post(kAdActivityTag, userData);
}

void GameControl::applyAdActivities(const nlohmann::json& data) { adActivities = readAdActivities(data); }

void GameControl::onTestGiftBox(const char*, bool ok, nlohmann::json&, const char*, void*) {
    hideOverlay();
    // The profile is requested again to fetch the changed box counts, which also puts the overlay
    // back up until that reply arrives.
    if (ok && hasInstance()) getInstance()->requestGameUserInfo();
}

std::shared_ptr<const std::vector<GameMapLevelModel>> GameControl::getLevelModelVecByRoomId(unsigned roomId) const {
    // The returned pointer addresses the level list but shares ownership of the whole room, so the
    // list stays valid for its holder even after applyMapInfo() clears the map.
    for (const auto& room : mapModels)
        if (room->plotId == roomId) return std::shared_ptr<const std::vector<GameMapLevelModel>>(room, &room->levelList);
    return nullptr;
}

bool GameControl::isCurUnlockRoom() const {
    // Level 0 belongs to no room (the unsigned step below would wrap).
    if (currentLevel == 0) return false;
    // Past the last level the formula below would name a room that does not exist: level 46 of 45
    // gives room 10. The current room from the map reply counts instead.
    if (currentLevel > userInfo.maxLevel && openedRoomId == currentRoomId) return true;
    // Integer division maps five levels to a room: level 5 gives 4 / 5 + 1 = 1, level 6 gives 5 /
    // 5 + 1 = 2.
    return openedRoomId == (currentLevel - 1) / 5 + 1;
}

// Clears only the counts in memory; the stored per-user counters for map and room are not touched.
void GameControl::updateDropGiftBoxSuccess() {
    userInfo.newBoxCount = 0;
    userInfo.newVIPBoxCount = 0;
}

bool GameControl::getIsPlayingGuidance() const { return getGuidanceStep() < kGuidanceDoneStep; }

int GameControl::getGuidanceStep() const {
    // A user with no stored step starts at 0, so guidance runs for them; it still runs at step 16
    // and is over at 17.
    return engine::UserDefault::getInstance()->getIntegerForKey(userKey(kGuidanceKey).c_str(), 0);
}

void GameControl::setGuidanceStep(int step) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(userKey(kGuidanceKey).c_str(), step);
    // Flushed at once so that a restart resumes at this step.
    store->flush();
}

} // namespace zuvo
