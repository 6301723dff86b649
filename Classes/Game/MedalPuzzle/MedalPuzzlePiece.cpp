/*
 * Shows a medal picture that can be pulled upwards, and swaps in its downloaded image once the
 * file is there. onEnter registers the touch listener; onExit drops it together with the event
 * listeners bound to the piece.
 */
#include "Game/MedalPuzzle/MedalPuzzlePiece.h"

#include <new>

#include "Game/View/GameEvents.h"
#include "Network/ImageDownLoad.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "visual/Sprite.h"

namespace zuvo {

MedalPuzzlePiece* MedalPuzzlePiece::create(const std::string& imagePath, TextureResType textureKind) {
    auto* piece = new (std::nothrow) MedalPuzzlePiece();
    if (piece && piece->init(imagePath, textureKind)) {
        piece->autorelease();
        return piece;
    }
    delete piece;
    return nullptr;
}

void MedalPuzzlePiece::onEnter() {
    ImageView::onEnter();
    // The list behind still scrolls.
    setupTouchListener(false);
}

void MedalPuzzlePiece::onExit() {
    cancelTouchListener();
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    ImageView::onExit();
}

engine::Texture2D* MedalPuzzlePiece::getPieceTexture() {
    engine::Sprite* renderer = getImageRenderer();
    return renderer ? renderer->getTexture() : nullptr;
}

// The anchor point in world points, so with an anchor of (0.5, 0.5) a 100 by 80 picture gives the
// spot of its local (50, 40).
engine::Vec2 MedalPuzzlePiece::getWorldPosition() { return convertToWorldSpace(getAnchorPointInPoints()); }

void MedalPuzzlePiece::downloadImage(const std::string& url, const std::string& localPath, const std::string& key) {
    localImagePath = localPath;
    // Listens before the download starts, so an event posted straight away is not missed.
    listenOnNode(this, key, [this](engine::EventCustom*) {
        if (engine::FileUtils::getInstance()->isFileExist(localImagePath)) loadTexture(localImagePath);
    });
    ImageDownLoad::getInstance()->downloadImage(url, localPath, key);
}

} // namespace zuvo
