/*
 * Draws one tray cell from its own copy of a piece record and answers taps on it. Whether the
 * piece is won decides both the picture with its lock and the reaction to a tap: a won piece drops
 * into place again, another one asks for a gift box. Record and picture change in separate calls,
 * updatePieceModel() and then updatePieceTexture(), so the tray can hold back the new look until a
 * flying piece lands.
 */
#include "Game/Puzzle/WidgetPuzzlePiece.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "App/Interface.h"
#include "Game/Puzzle/PuzzleRefs.h"
#include "Game/View/GameEvents.h"
#include "Main/GameManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

// Falls back to an empty sprite when the file cannot be loaded, so the children are there for the
// calls that use them unchecked.
engine::Sprite* spriteOrEmpty(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

void trackPiece(unsigned pieceId, const char* status) {
    char name[32];
    std::snprintf(name, sizeof name, "lv_%u", pieceId);
    Interface::getInstance()->track(name, {status});
}

} // namespace

WidgetPuzzlePiece* WidgetPuzzlePiece::create(const WidgetPuzzlePieceModel* model, const engine::Size& size) {
    auto* cell = new (std::nothrow) WidgetPuzzlePiece();
    if (cell && cell->initWithModel(model, size)) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

WidgetPuzzlePiece::~WidgetPuzzlePiece() { releaseTouchListener(); }

bool WidgetPuzzlePiece::initWithModel(const WidgetPuzzlePieceModel* record, const engine::Size& size) {
    if (!record || !Layout::init()) return false;
    // A copy, since the tray's records may be replaced while the cell lives on.
    model = shareRef(new WidgetPuzzlePieceModel(*record));
    cellSize = size;
    float scale = 1.0f;
    engine::Sprite* bg = engine::Sprite::create("game_room_ui/container/unused_bg.png");
    if (bg && GameManager::getInstance()->isPad && bg->getContentSize().width > 0)
        scale = 285.f / bg->getContentSize().width;
    const engine::Size own(size.width * scale, size.height * scale);
    setContentSize(own);
    const engine::Vec2 middle(own.width / 2, own.height / 2);
    if (bg) {
        bg->setName("bg");
        bg->setScale(scale);
        bg->setPosition(middle);
        addChild(bg);
    }
    pieceImage = spriteOrEmpty("game_room_ui/pic_default.png");
    pieceImage->setName("piece_img");
    pieceImage->setPosition(middle);
    addChild(pieceImage);
    lockIcon = spriteOrEmpty("game_room_ui/lock.png");
    lockIcon->setPosition(engine::Vec2(own.width * 0.9f, own.height * 0.9f));
    lockIcon->setVisible(false);
    lockIcon->setScale(0.7f);
    addChild(lockIcon);
    // Needs the content size and both children from above.
    updatePieceTexture();

    // Not swallowing, so that the tray still scrolls under a finger on a cell.
    setupTouchListener(false);
    setTouchEnabled(true);
    setSwallowTouches(false);
    addClickEventListener([this](engine::Ref*) { onClick(); });
    return true;
}

void WidgetPuzzlePiece::updatePieceTexture() {
    const bool won = model->isOwned;
    lockIcon->setVisible(!won);
    // The new picture may differ in size, so the scale is worked out again below.
    pieceImage->setTexture(won ? model->imagePath : model->grayImagePath);
    const engine::Size image = pieceImage->getContentSize();
    // An empty picture would divide by zero; the previous scale stays.
    if (image.width <= 0 || image.height <= 0) return;
    const engine::Size own = getContentSize();
    // Fits the picture into 60 percent of the cell without enlarging it beyond 1.5. In a cell of
    // 140 a picture of 200 by 100 gives min(0.42, 0.84, 1.5) = 0.42, while one of 20 by 20 would
    // give 4.2 and is held at 1.5.
    pieceImage->setScale(std::min({own.width * 0.6f / image.width, own.height * 0.6f / image.height, 1.5f}));
}

void WidgetPuzzlePiece::updatePieceModel(const WidgetPuzzlePieceModel& record) {
    // The cell lets go of the old record here, so a pointer from getPieceData() should not be kept
    // across this call.
    model = shareRef(new WidgetPuzzlePieceModel(record));
}

engine::Texture2D* WidgetPuzzlePiece::getPieceTexture() { return pieceImage->getTexture(); }

engine::Vec2 WidgetPuzzlePiece::getWorldPosition() {
    const engine::Size& own = getContentSize();
    return convertToWorldSpace(engine::Vec2(own.width / 2, own.height / 2));
}

engine::Node* WidgetPuzzlePiece::getPieceNode() { return pieceImage; }

void WidgetPuzzlePiece::onClick() {
    // Ignoring taps during an animation also ensures that the scale read further down is the
    // resting one, not a value halfway through a bounce.
    if (pieceImage->getNumberOfRunningActions() > 0) return;
    if (model->isOwned) {
        trackPiece(model->pieceId, "status=0");
        // A copy drops into the image from above, three parents up (the tray).
        engine::Node* tray = getParent() && getParent()->getParent() ? getParent()->getParent()->getParent() : nullptr;
        engine::Texture2D* texture = pieceImage->getTexture();
        if (tray && texture) {
            engine::Sprite* drop = engine::Sprite::createWithTexture(texture);
            drop->setScale(pieceImage->getScale());
            // The start point lies 200 above the image in the cell's space and goes through world
            // space into the tray's, where the copy is added.
            const engine::Vec2 at = tray->convertToNodeSpace(
                pieceImage->getParent()->convertToWorldSpace(pieceImage->getPosition() + engine::Vec2(0, 200)));
            drop->setPosition(at);
            tray->addChild(drop);
            drop->runAction(engine::Sequence::create(engine::MoveBy::create(0.2f, engine::Vec2(0, -200)),
                                                     engine::RemoveSelf::create()));
        }
        // The image is hidden for the same 0.2 seconds the copy takes to fall, then takes over in
        // its place.
        pieceImage->runAction(
            engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(0.2f), engine::Show::create()));
        return;
    }
    trackPiece(model->pieceId, "status=1");
    // Two taps in quick succession ask for one box.
    unschedule("delayAutoOpenGiftBox");
    scheduleOnce([](float) { postGameEvent(kAutoOpenGiftBoxEvent); }, 0.2f, "delayAutoOpenGiftBox");
    const float scale = pieceImage->getScale();
    // Both targets are absolute, so the bounce ends on the scale it started from.
    pieceImage->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, scale + 0.3f),
                                                   engine::ScaleTo::create(0.1f, scale)));
}

} // namespace zuvo
