/*
 * Keeps the model of the open room in step with the server. Each request shows the loading layer
 * and sends under its own tag; its static callback later finds the singleton again, applies the
 * reply to roomModel and then posts the tag, so listeners see the changed state. A room reply
 * replaces the whole model, while commit, purchase and swap replies edit it in place, so a room
 * must be loaded before those requests can name its levels. Objects passed as userData are held
 * until the reply and compared by address before use.
 */
#include "Game/Data/GameWidgetControl.h"

#include <cstdio>

#include "App/Interface.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameJsonRead.h"
#include "Network/NetworkManager.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"

namespace zuvo {

namespace {

// Without a director there is no dispatcher to reach, so the message is dropped.
void post(const char* name, void* payload = nullptr) {
    if (engine::Director::exists())
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

void hideOverlay() {
    if (NetworkManager::hasInstance()) NetworkManager::getInstance()->hideLoadingLayer();
}

// Without a network manager nothing counts as pending, so dropStaleRequests and isReplacePending
// then clear what they hold.
bool pending(const char* tag) { return NetworkManager::hasInstance() && NetworkManager::getInstance()->isPending(tag); }

// All three values are passed whatever the pattern uses; snprintf ignores the surplus, so callers
// fill unused places with 0. Text beyond 127 characters is cut off.
std::string format(const char* pattern, unsigned a, unsigned b, unsigned c) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// Hands back the client's result because callers record an object or a flag only when it is kSent.
int sendWithSpinner(const char* tag, const std::string& path, ServerReplyCallback callback, void* userData) {
    NetworkManager* network = NetworkManager::getInstance();
    network->showLoadingLayer(false);
    return network->SendHttpRequest(tag, path, callback, userData);
}

} // namespace

GameWidgetControl::~GameWidgetControl() {
    // A piece whose reply has not arrived is still retained and must be given back here.
    engine::safeRelease(committingPiece);
}

// Something held whose tag is no longer pending belongs to a request that ended without its
// callback taking it over. Clearing it before a new request keeps the old piece's reference from
// being lost when committingPiece is overwritten.
void GameWidgetControl::dropStaleRequests() {
    if (roomRequestRow && !pending(kRoomInfoTag)) roomRequestRow.reset();
    if (committingPiece && !pending(kPieceCommitTag)) engine::safeRelease(committingPiece);
}

std::string GameWidgetControl::widgetQuery(unsigned widgetId) const {
    // The level comes from the open room's widget lists, so a widget outside that room is sent as
    // level 0.
    return format("?plotId=%d&level=%d&widgetId=%d", roomModel.plotId, getLevelByPuzzleWidgetId(widgetId), widgetId);
}

void GameWidgetControl::requestGameRoomInfo(unsigned plotId, std::shared_ptr<GameWidgetProperty> focusRow) {
    dropStaleRequests();
    // For plotId 3 this gives "/game/plot/detail.json?plotId=3"; the two zeros go unused.
    const std::string path = "/game/plot/detail.json" + format("?plotId=%d", plotId, 0, 0);
    // The pointer sent as userData owns nothing; the move into roomRequestRow is what keeps the
    // row alive for the reply.
    if (sendWithSpinner(kRoomInfoTag, path, &GameWidgetControl::onRoomInfo, focusRow.get()) == NetworkManager::kSent)
        roomRequestRow = std::move(focusRow);
}

void GameWidgetControl::requestPuzzlePieceInfo(unsigned widgetId, unsigned pieceId, PuzzleGamePieceBase* piece) {
    dropStaleRequests();
    const std::string path = "/game/piece/commit.json" + format("?plotId=%d&level=%d&pieceId=%d", roomModel.plotId,
                                                                getLevelByPuzzleWidgetId(widgetId), pieceId);
    if (sendWithSpinner(kPieceCommitTag, path, &GameWidgetControl::onPieceCommit, piece) == NetworkManager::kSent) {
        // Balanced by the release in onPieceCommit, dropStaleRequests or the destructor.
        engine::safeRetain(piece);
        committingPiece = piece;
    }
}

void GameWidgetControl::requestBuyWidgetInfo(unsigned widgetId) {
    sendWithSpinner(kBuyWidgetTag, "/game/widget/gain.json" + widgetQuery(widgetId), &GameWidgetControl::onBuyWidget,
                    nullptr);
}

void GameWidgetControl::requestReplaceWidgetInfo(unsigned widgetId) {
    const int result = sendWithSpinner(kReplaceWidgetTag, "/game/widget/use.json" + widgetQuery(widgetId),
                                       &GameWidgetControl::onReplaceWidget, nullptr);
    if (result == NetworkManager::kSent) replacePending = true;
}

bool GameWidgetControl::isReplacePending() {
    // The request client forgets a tag whose request failed on the way without a reply.
    if (replacePending && !pending(kReplaceWidgetTag)) replacePending = false;
    return replacePending;
}

// Room reply.

void GameWidgetControl::onRoomInfo(const char*, bool ok, nlohmann::json& data, const char*, void* userData) {
    // The singleton may have gone while the request was under way, so it is looked up only after
    // this check.
    if (!ok || !hasInstance()) return;
    hideOverlay();
    GameWidgetControl* self = getInstance();
    // The row stays alive through the dispatch, whoever else lets go of it.
    std::shared_ptr<GameWidgetProperty> row;
    // userData is only compared, never dereferenced; on a mismatch the row, and with it the
    // payload, stays null. Moving the row out also frees roomRequestRow for a request that a
    // listener makes during the dispatch.
    if (self->roomRequestRow.get() == userData) row = std::move(self->roomRequestRow);
    // Opening the room without its data would show the previous room's.
    if (!data.is_object()) return;
    if (self->applyRoomInfo(data)) post(kRoomInfoTag, row.get());
}

bool GameWidgetControl::applyRoomInfo(const nlohmann::json& data) {
    // Replaced before the loops because getWidgetIdByLevel, used for the pieces, searches
    // roomModel.
    roomModel = readRoomModel(data);
    GameControl* game = GameControl::getInstance();
    char text[128];
    for (const auto& level : roomModel.levelList) {
        for (GameWidgetModel& widget : level->widgetList) {
            auto row = game->getWidgetPropertyByWidgetId(widget.widgetId);
            // One widget without a table row is enough to refuse the room: the false keeps
            // onRoomInfo from posting.
            if (!row) return false;
            widget.level = row->level;
            // A row with roomId 1 and index 2 gives widget 1011 the path
            // "game_room_1/image/widget_2/widget_1011.png".
            std::snprintf(text, sizeof text, "game_room_%d/image/widget_%d/widget_%d.png", row->roomId, row->index,
                          widget.widgetId);
            widget.imagePath = text;
            applyStatusFlags(widget.status, widget.isOwned, widget.isUsing);
        }
    }
    for (const auto& level : roomModel.levelList) {
        for (const auto& piece : level->pieceList) {
            // Pieces take the level's gain type 1 widget, whose row supplies their image folder. A
            // level that has pieces but no such widget yields id 0, and the room is refused unless
            // the table has a row for 0.
            piece->widgetId = getWidgetIdByLevel(level->level);
            auto row = game->getWidgetPropertyByWidgetId(piece->widgetId);
            if (!row) return false;
            std::snprintf(text, sizeof text, "game_room_%d/image/widget_%d/gray_piece_%d.png", row->roomId, row->index,
                          piece->pieceId);
            piece->grayImagePath = text;
            std::snprintf(text, sizeof text, "game_room_%d/image/widget_%d/piece_%d.png", row->roomId, row->index,
                          piece->pieceId);
            piece->imagePath = text;
            std::snprintf(text, sizeof text, "piece_%d", piece->pieceId);
            piece->slotName = text;
            applyStatusFlags(piece->status, piece->isOwned, piece->isPlaced);
        }
    }
    return true;
}

// Piece commit.

void GameWidgetControl::onPieceCommit(const char*, bool ok, nlohmann::json& data, const char*, void* userData) {
    if (!ok || !hasInstance()) return;
    hideOverlay();
    GameWidgetControl* self = getInstance();
    // Our reference keeps the piece alive through the dispatch.
    PuzzleGamePieceBase* piece = nullptr;
    if (self->committingPiece && self->committingPiece == userData) {
        piece = self->committingPiece;
        // The reference moves to the local and is released after the post. Emptying the member
        // first lets a listener start the next commit and store its own piece without disturbing
        // this one.
        self->committingPiece = nullptr;
    }
    // The tag is posted even when the reply is not an object; the room model is then unchanged.
    if (data.is_object()) self->applyPieceCommit(data, piece);
    post(kPieceCommitTag, piece);
    engine::safeRelease(piece);
}

void GameWidgetControl::applyPieceCommit(const nlohmann::json& data, PuzzleGamePieceBase* piece) {
    using namespace jsonread;
    unsigned plotId = 1, roomStatus = 0, level = 1, levelStatus = 0;
    // A reported plotId of 3 makes room 4 the next one; without the key the next room is 2.
    const unsigned nextRoom = read(data, "plotId", plotId) ? plotId + 1 : 2;
    // A missing status leaves the level and the room as they were.
    const bool hasRoomStatus = read(data, "plotStatus", roomStatus);
    const bool hasLevelStatus = read(data, "levelStatus", levelStatus);
    read(data, "level", level);

    GameControl* game = GameControl::getInstance();
    if (auto levelModel = getRoomLevelModelByLevel(level)) {
        PuzzleGamePieceDataBase* record = piece ? piece->getPieceData() : nullptr;
        // The committed piece is identified by its local record, so without one only the statuses
        // below are applied.
        if (record) {
            for (const auto& placed : levelModel->pieceList) {
                if (placed->pieceId != record->pieceId) continue;
                placed->status = 1;
                applyStatusFlags(placed->status, placed->isOwned, placed->isPlaced);
                break;
            }
        }
        if (hasLevelStatus) {
            levelModel->status = levelStatus;
            if (levelStatus == 1) {
                char name[32];
                // Finishing level 7 tracks "lv_up_8" and makes 8 the current level; if maxLevel is
                // 7, allLevelsDone is set as well.
                std::snprintf(name, sizeof name, "lv_up_%d", level + 1);
                Interface::getInstance()->track(name);
                game->currentLevel = level + 1;
                if (level == game->userInfo.maxLevel) game->allLevelsDone = true;
                if (!levelModel->widgetList.empty()) {
                    // Finishing a level puts the first widget of its list in use. Status and flags
                    // are set together, matching what applyStatusFlags gives for 1.
                    GameWidgetModel& first = levelModel->widgetList.front();
                    first.status = 1;
                    first.isOwned = true;
                    first.isUsing = true;
                }
            }
        }
    }
    if (hasRoomStatus) {
        roomModel.status = roomStatus;
        // Relies on the level part having run first: when the same reply finishes the last level,
        // allLevelsDone is already set and no further room is announced.
        if (roomStatus == 1 && !game->allLevelsDone) {
            game->newRoomUnlocked = true;
            game->currentRoomId = nextRoom;
        }
    }
}

// Purchase.

void GameWidgetControl::onBuyWidget(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    if (!ok || !hasInstance()) return;
    hideOverlay();
    if (!data.is_object()) return;
    unsigned widgetId = 0;
    getInstance()->applyBuyWidget(data, widgetId);
    // The id travels boxed because a payload is a pointer; it is 0 when the reply named no
    // readable id.
    post(kBuyWidgetTag, engine::Integer::create(static_cast<int>(widgetId)));
}

void GameWidgetControl::applyBuyWidget(const nlohmann::json& data, unsigned& widgetId) {
    unsigned coin = 0;
    widgetId = 0;
    jsonread::read(data, "widgetId", widgetId);
    jsonread::read(data, "coin", coin);
    GameControl::getInstance()->updateZuvoCoins(coin);
    updateBuyWidgetData(widgetId);
}

// Swap.

void GameWidgetControl::onReplaceWidget(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    // A failed reply does not end this callback here, since replacePending has to be cleared
    // either way.
    if (!hasInstance()) return;
    if (ok) {
        hideOverlay();
        const unsigned inUse = getInstance()->applyReplaceWidget(data);
        // A null payload means that no widget was reported in use; a boxed 0 is never sent.
        post(kReplaceWidgetTag, inUse ? engine::Integer::create(static_cast<int>(inUse)) : nullptr);
    }
    // The reply may have purged us.
    if (hasInstance()) getInstance()->replacePending = false;
}

unsigned GameWidgetControl::applyReplaceWidget(const nlohmann::json& data) {
    const nlohmann::json* list = jsonread::findArray(data, "widgetList");
    if (!list) return 0;
    unsigned level = 1;
    jsonread::read(data, "level", level);
    unsigned inUse = 0;
    for (const GameReplaceWidgetModel& entry : readReplaceWidgets(*list)) {
        updateReplaceWidgetData(level, entry);
        // With 1011 at status 2 and 1012 at status 1 the result is 1012. Should several entries
        // report 1, the last one wins.
        if (entry.status == 1) inUse = entry.widgetId;
    }
    return inUse;
}

// Lookups.

unsigned GameWidgetControl::getLevelByPuzzleWidgetId(unsigned widgetId) const {
    // Matches any widget in a level's list, not just its gain type 1 widget.
    for (const auto& level : roomModel.levelList)
        for (const GameWidgetModel& widget : level->widgetList)
            if (widget.widgetId == widgetId) return level->level;
    return 0;
}

unsigned GameWidgetControl::getWidgetIdByLevel(unsigned level) const {
    for (const auto& model : roomModel.levelList) {
        if (model->level != level) continue;
        for (const GameWidgetModel& widget : model->widgetList)
            if (widget.gainType == 1) return widget.widgetId;
    }
    return 0;
}

std::shared_ptr<GameRoomLevelModel> GameWidgetControl::getRoomLevelModelByLevel(unsigned level) const {
    for (const auto& model : roomModel.levelList)
        if (model->level == level) return model;
    return nullptr;
}

unsigned GameWidgetControl::levelOfWidgetRow(unsigned widgetId) const {
    // Goes by the widget table, not by the open room: a widget of another room still yields its
    // level, and the search of roomModel that follows then finds no such level.
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(widgetId);
    return row ? row->level : 0;
}

std::shared_ptr<std::vector<std::shared_ptr<WidgetPuzzlePieceModel>>>
GameWidgetControl::getWidgetPiecesModelByWidgetId(unsigned widgetId) const {
    auto level = getRoomLevelModelByLevel(levelOfWidgetRow(widgetId));
    if (!level) return nullptr;
    // Shares ownership of the whole level while pointing at its list, so the caller's pointer
    // stays valid even after a new room reply replaces roomModel. It then shows the old room's
    // data.
    return std::shared_ptr<std::vector<std::shared_ptr<WidgetPuzzlePieceModel>>>(level, &level->pieceList);
}

std::shared_ptr<std::vector<GameWidgetModel>> GameWidgetControl::getGameWidgetModelVecByWidgetId(
    unsigned widgetId) const {
    auto level = getRoomLevelModelByLevel(levelOfWidgetRow(widgetId));
    if (!level) return nullptr;
    return std::shared_ptr<std::vector<GameWidgetModel>>(level, &level->widgetList);
}

std::shared_ptr<GameWidgetModel> GameWidgetControl::getGameWidgetModelByWidgetId(unsigned widgetId) const {
    auto level = getRoomLevelModelByLevel(levelOfWidgetRow(widgetId));
    if (!level) return nullptr;
    // The list keeps its size once read, so the element stays where it is.
    for (GameWidgetModel& widget : level->widgetList)
        if (widget.widgetId == widgetId) return std::shared_ptr<GameWidgetModel>(level, &widget);
    return nullptr;
}

// The raw pointer is kept valid by roomModel's own hold on the level, not by the local one, so use
// it at once and do not keep it across applyRoomInfo. The same goes for findPiece.
GameWidgetModel* GameWidgetControl::findWidget(unsigned level, unsigned widgetId) const {
    auto model = getRoomLevelModelByLevel(level);
    if (!model) return nullptr;
    for (GameWidgetModel& widget : model->widgetList)
        if (widget.widgetId == widgetId) return &widget;
    return nullptr;
}

WidgetPuzzlePieceModel* GameWidgetControl::findPiece(unsigned level, unsigned pieceId) const {
    auto model = getRoomLevelModelByLevel(level);
    if (!model) return nullptr;
    for (const auto& piece : model->pieceList)
        if (piece->pieceId == pieceId) return piece.get();
    return nullptr;
}

// Updates.

void GameWidgetControl::updateBuyWidgetData(unsigned widgetId) {
    if (GameWidgetModel* widget = findWidget(levelOfWidgetRow(widgetId), widgetId)) {
        // A bought widget is owned but not worn; a swap reply is what puts it in use.
        widget->status = 2;
        widget->isOwned = true;
        widget->isUsing = false;
    }
}

void GameWidgetControl::updateReplaceWidgetData(unsigned level, const GameReplaceWidgetModel& replaceModel) {
    GameWidgetModel* widget = findWidget(level, replaceModel.widgetId);
    if (!widget) return;
    widget->status = replaceModel.status;
    // Other statuses leave the flags as they were.
    if (replaceModel.status <= 2) applyStatusFlags(replaceModel.status, widget->isOwned, widget->isUsing);
}

void GameWidgetControl::updateOpenGiftBoxPieceData(unsigned level, unsigned pieceId) {
    WidgetPuzzlePieceModel* piece = findPiece(level, pieceId);
    // Without the check on 1, a placed piece won again would drop back to 2, waiting in the tray.
    if (!piece || piece->status == 1) return;
    piece->status = 2;
    piece->isOwned = true;
}

void GameWidgetControl::updatePuzzlePieceData(const PuzzleGamePieceDataBase& record) {
    if (WidgetPuzzlePieceModel* piece = findPiece(levelOfWidgetRow(record.widgetId), record.pieceId))
        piece->isPlaced = true;
}

void GameWidgetControl::updateRoomLevelModelStatusData(const GameRoomLevelModel& levelModel) {
    if (auto model = getRoomLevelModelByLevel(levelModel.level)) model->status = levelModel.status;
}

bool GameWidgetControl::getIsPuzzlingWidgetNeedAllPieceHaveGained() const {
    auto level = getRoomLevelModelByLevel(GameControl::getInstance()->currentLevel);
    // A current level outside the open room gives false, while a level with an empty piece list
    // passes the loop and gives true.
    if (!level) return false;
    for (const auto& piece : level->pieceList)
        if (piece->status != 1 && piece->status != 2) return false;
    return true;
}

} // namespace zuvo
