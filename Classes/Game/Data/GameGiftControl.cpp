/*
 * Sends the box-opening requests and carries each reply into the game's state. Both requests go
 * through sendOpen with a count from the user record and come back to onOpened, which tells them
 * apart by tag. It has applyOpenedBox store the reply and then posts an event named after that
 * tag, so listeners find the pieces and the count already updated.
 */
#include "Game/Data/GameGiftControl.h"

#include <cstring>
#include <string>

#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Network/NetworkManager.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"

namespace zuvo {

namespace {

void post(const char* name, void* payload) {
    if (engine::Director::exists())
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

void sendOpen(const char* tag, unsigned boxCount, int boxType, ServerReplyCallback callback) {
    NetworkManager* network = NetworkManager::getInstance();
    network->showLoadingLayer(false);
    network->SendHttpRequest(tag,
                             "/game/box/open.json?boxCount=" + std::to_string(boxCount) +
                                 "&boxType=" + std::to_string(boxType),
                             callback, nullptr);
}

} // namespace

GameGiftControl::~GameGiftControl() = default;

void GameGiftControl::requestOpenGiftBox() {
    sendOpen(kOpenBoxTag, GameControl::getInstance()->userInfo.boxCount, 1, &GameGiftControl::onOpened);
}

void GameGiftControl::requestOpenGiftVipBox() {
    sendOpen(kOpenVipBoxTag, GameControl::getInstance()->userInfo.vipBoxCount, 2, &GameGiftControl::onOpened);
}

void GameGiftControl::onOpened(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    if (!ok || !hasInstance()) return;
    if (NetworkManager::hasInstance()) NetworkManager::getInstance()->hideLoadingLayer();
    if (!data.is_object()) return;
    // The tag is the only thing that tells the two kinds apart; a null or different tag counts as
    // a normal box.
    const bool vip = tag && std::strcmp(tag, kOpenVipBoxTag) == 0;
    getInstance()->applyOpenedBox(data, vip);
    post(vip ? kOpenVipBoxTag : kOpenBoxTag, userData);
}

void GameGiftControl::applyOpenedBox(const nlohmann::json& data, bool vip) {
    giftBoxModel = readGiftBox(data);
    // The ids must be split before the loop below: "12,15" at level 3 marks pieces 12 and 15 of
    // level 3 in the room.
    GameControl::parsePieceIdListProperty(giftBoxModel.pieceIds, giftBoxModel.pieceIdList);
    GameWidgetControl* room = GameWidgetControl::getInstance();
    for (unsigned pieceId : giftBoxModel.pieceIdList) room->updateOpenGiftBoxPieceData(giftBoxModel.level, pieceId);
    GameControl* game = GameControl::getInstance();
    // Only the count of the kind just opened is passed on to the user record.
    if (vip) game->updateVipBoxCount(giftBoxModel.vipBoxCount);
    else game->updateBoxCount(giftBoxModel.boxCount);
}

} // namespace zuvo
