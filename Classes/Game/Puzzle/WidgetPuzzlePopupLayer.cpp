/*
 * Runs the puzzle pop-up of one widget, with its tray of pieces, either opened directly or at the
 * end of a gift box. Opened directly, the tray slides in from init(). For a gift, board and tray
 * wait for the event that the box has opened: giftShow() shows the book, pieceFlight() sends the
 * won pieces to their tray cells, and the first landing opens the rest through
 * startWidgetAnimationImpl(). giftModel carries the gift from present() to that event, and
 * widgetShown makes the opening happen once. On the guided first level, events swap a hand overlay
 * that hangs on the parent.
 */
#include "Game/Puzzle/WidgetPuzzlePopupLayer.h"

#include <cstdio>
#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/VisibleRect.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Puzzle/PuzzleGamePiece.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Puzzle/PuzzleRefs.h"
#include "Game/Puzzle/WidgetPuzzleContainer.h"
#include "Game/Puzzle/WidgetPuzzlePiece.h"
#include "Game/View/GameEvents.h"
#include "Game/View/GameImageView.h"
#include "Game/View/NewHandGuidanceLayer.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "effects/ParticleSystem.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

namespace zuvo {

// The pop-up now alive, not retained: the constructor sets it and the destructor clears it.
WidgetPuzzlePopupLayer* WidgetPuzzlePopupLayer::m_popupLayer = nullptr;

namespace {

constexpr const char* kLevelButtonsZEvent = "kSetLevelBtnGlobalZoder";
constexpr const char* kGuideClickPiece = "kGuidanceClickPieceToOpenBox";
constexpr const char* kGuidePuzzling = "kGuidancePuzzlingPiece";
constexpr const char* kGuideHide = "kGuidanceDraggingHideLayer";
// The requested height of 346 is the one giftShow() scales the cover to.
constexpr const char* kCoverResize = "?x-oss-process=image//resize,m_fixed,h_346,w_272/rounded-corners,r_15/format,png";

// A layout played once from its first frame; null when the file is missing.
engine::Node* playedOnce(const std::string& file) {
    engine::Node* node = engine::LayoutLoader::createNode(file);
    if (!node) return nullptr;
    // Without a timeline the layout is still returned and simply stands still.
    if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(file)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    }
    return node;
}

engine::Vec2 centreOf(engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

bool guidedFirstLevel() {
    GameControl* game = GameControl::getInstance();
    return game->currentLevel == 1 && game->getIsPlayingGuidance();
}

std::vector<unsigned> giftPieceIds(const PuzzleGiftBoxModel& gift) {
    // The parsed list wins; the comma-separated text is read only when that list is empty, and
    // blank items in it are dropped, so "12,,15" gives 12 and 15.
    if (!gift.pieceIdList.empty()) return gift.pieceIdList;
    std::vector<unsigned> ids;
    for (const std::string& item : CommonFunction::stringSplit(gift.pieceIds, ","))
        if (!item.empty()) ids.push_back(static_cast<unsigned>(CommonFunction::str2i(item)));
    return ids;
}

} // namespace

// Opening.

bool WidgetPuzzlePopupLayer::present(engine::Node* parent, engine::Ref* widget, DismissCallback dismissCallback) {
    auto* board = dynamic_cast<PuzzleGameWidget*>(widget);
    if (!board) return false;
    // A pop-up already open counts as success, but it keeps its own board and callback; the ones
    // passed here are dropped.
    if (m_popupLayer) return true;
    auto* popup = new (std::nothrow) WidgetPuzzlePopupLayer(board, board->getWidgetId(), std::move(dismissCallback), false);
    if (!popup) return false;
    if (!popup->init()) {
        // The destructor also clears m_popupLayer, which the constructor had set, so a later
        // present() can try again.
        delete popup;
        return false;
    }
    popup->autorelease();
    if (parent) parent->addChild(popup, kZOrder, kName);
    return true;
}

bool WidgetPuzzlePopupLayer::present(engine::Node* parent, const PuzzleGiftBoxModel& giftModel, engine::Ref* widget,
                                     DismissCallback dismissCallback, OpenCallback openCallback) {
    if (!parent) return false;
    if (m_popupLayer) {
        // An open pop-up only takes over the new gift. giftShow() and pieceFlight() read it when
        // they run, so a flight already started is not changed.
        m_popupLayer->giftModel = giftModel;
        return true;
    }
    auto* board = dynamic_cast<PuzzleGameWidget*>(widget);
    // A gift can come without a board on screen; the widget is then looked up by the gift's level,
    // and the tray works while the board steps are skipped.
    const unsigned widgetId =
        board ? board->getWidgetId() : GameWidgetControl::getInstance()->getWidgetIdByLevel(giftModel.level);
    auto* popup = new (std::nothrow) WidgetPuzzlePopupLayer(board, widgetId, std::move(dismissCallback), true);
    if (!popup) return false;
    popup->openCallback = std::move(openCallback);
    popup->giftModel = giftModel;
    if (!popup->init()) {
        delete popup;
        return false;
    }
    popup->autorelease();
    parent->addChild(popup, kZOrder, kName);
    return true;
}

WidgetPuzzlePopupLayer::WidgetPuzzlePopupLayer(PuzzleGameWidget* widget, unsigned id, DismissCallback callback,
                                               bool gift)
    : PuzzleGamePopupLayer(widget, 1, std::move(callback)), fromGift(gift) {
    widgetId = id;
    // Set before init(), so present() already finds this pop-up while it is being built.
    m_popupLayer = this;
}

WidgetPuzzlePopupLayer::~WidgetPuzzlePopupLayer() {
    // The tray may be held by someone else for longer, and its pointer to this delegate is not a
    // reference.
    if (tray) tray->setDelegate(nullptr);
    // Compared first, so that destroying one pop-up does not unregister another.
    if (m_popupLayer == this) m_popupLayer = nullptr;
}

bool WidgetPuzzlePopupLayer::init() {
    if (!PuzzleGamePopupLayer::init()) return false;
    tray = WidgetPuzzleContainer::create(widgetId);
    if (!tray) return false;
    tray->setDelegate(this);
    const float height = tray->getContentSize().height;
    // Starts just below the screen and rises by its own height to y = 0: a tray 160 high goes from
    // -160 to 0. For a gift the same move waits in startWidgetAnimationImpl().
    tray->setPosition(engine::Vec2(engine::Director::getInstance()->getWinSize().width / 2, -height));
    addChild(tray);
    if (fromGift) {
        tray->setVisible(false);
    } else {
        tray->runAction(engine::EaseBackOut::create(engine::MoveBy::create(kFlySeconds, engine::Vec2(0, height))));
    }
    if (board) {
        // A touch that ends on the board points the player to the tray by shaking the first piece
        // still to be placed.
        board->setTouchEndEventCallback([this](engine::Ref*) {
            SoundManager::playEffect("EFFECT_12");
            tray->showFirstPieceShake();
            char name[32];
            std::snprintf(name, sizeof name, "lv_%u", widgetId);
            Interface::getInstance()->track(name, {"status=2"});
        });
    }
    return true;
}

void WidgetPuzzlePopupLayer::startWidgetAnimation() {
    // A gift holds the opening back here; startWidgetAnimationImpl() runs the base version once
    // the pieces have arrived.
    if (fromGift) return;
    PuzzleGamePopupLayer::startWidgetAnimation();
    widgetShown = true;
}

void WidgetPuzzlePopupLayer::startWidgetAnimationImpl() {
    // Each landing piece calls this, as do the paths where nothing flies; only the first call has
    // an effect.
    if (widgetShown) return;
    if (openCallback) openCallback(this);
    if (tray) tray->setVisible(true);
    // The base version is named explicitly, because the override in this class returns at once for
    // a gift.
    PuzzleGamePopupLayer::startWidgetAnimation();
    widgetShown = true;
    if (tray)
        tray->runAction(engine::EaseBackOut::create(
            engine::MoveBy::create(kFlySeconds, engine::Vec2(0, tray->getContentSize().height))));
}

void WidgetPuzzlePopupLayer::onEnter() {
    PuzzleGamePopupLayer::onEnter();
    listenOnNode(this, "kOpenGiftBoxAniComplete", [this](engine::EventCustom*) { giftShow(); });
    listenOnNode(this, "kNoGiftBoxOpenBookListView", [this](engine::EventCustom*) { dismiss(); });
    listenOnNode(this, "kShowBuyVipLayer", [this](engine::EventCustom*) { dismiss(); });
    listenOnNode(this, "kOpenGiftBoxAniStart", [this](engine::EventCustom*) {
        // Hidden while the box opens. The landing of a piece shows the board again, and so do the
        // two fallbacks in giftShow().
        if (board && board->getWidgetNode()) board->getWidgetNode()->setVisible(false);
    });
    postGameEvent(kLevelButtonsZEvent, engine::Integer::create(1));
    // The listeners above serve every level; those below and the first hint belong to the guided
    // first level alone.
    if (!guidedFirstLevel()) return;
    listenOnNode(this, kGuideClickPiece, [this](engine::EventCustom*) { onGuidanceClickPiece(); });
    listenOnNode(this, kGuidePuzzling, [this](engine::EventCustom*) { onGuidancePuzzling(); });
    listenOnNode(this, kGuideHide, [this](engine::EventCustom*) { removeGuidance(); });
    scheduleOnce(
        [](float) {
            // The step is read when the timer fires, not when it is set. Steps 5 and 7 ask for the
            // tap hint and 6 and 8 for the drag hint, through the listeners registered just above.
            const int step = GameControl::getInstance()->getGuidanceStep();
            if (step == 5 || step == 7) postGameEvent(kGuideClickPiece);
            if (step == 6 || step == 8) postGameEvent(kGuidePuzzling);
        },
        0.1f, "delayStartGuidance");
}

void WidgetPuzzlePopupLayer::onExit() {
    // Our listeners hang on this node and pause with it.
    unschedule("delayRemove");
    unschedule("delayTipsToOpenBox");
    unschedule("delayShowHand");
    PuzzleGamePopupLayer::onExit();
}

PuzzleGamePieceContainerBase* WidgetPuzzlePopupLayer::getPieceContainer() { return tray; }

engine::Vec2 WidgetPuzzlePopupLayer::getPiecePositionByPieceId(unsigned pieceId) {
    char name[32];
    // Slots are named after the piece id, so piece 12 belongs on "piece_12".
    std::snprintf(name, sizeof name, "piece_%u", pieceId);
    engine::Node* slot = board ? board->getSlot(name) : nullptr;
    if (!slot || !slot->getParent()) return engine::Vec2();
    // The slot's position is in its parent's space, hence the parent converts it. Without a board
    // or slot the answer is the zero point.
    return slot->getParent()->convertToWorldSpace(slot->getPosition());
}

bool WidgetPuzzlePopupLayer::dragHintStart(unsigned pieceId, engine::Vec2& from) {
    if (!tray) return false;
    // True means only that there is a tray: a piece without a cell leaves the zero point here.
    from = tray->getPiecePosWorld(pieceId);
    return true;
}

// A piece done.

void WidgetPuzzlePopupLayer::onPiecePuzzledDone(PuzzleGamePieceSprite* piece) {
    engine::Node* node = piece ? piece->getPieceNode() : nullptr;
    if (engine::Node* sparkle = node ? engine::LayoutLoader::createNode("addlevels_7.csb") : nullptr) {
        // The piece lives in another node tree, so its centre goes through world space into the
        // pop-up's.
        sparkle->setPosition(convertToNodeSpace(centreOf(node)));
        sparkle->setScale(0.75f);
        addChild(sparkle);
        if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline("addlevels_7.csb")) {
            sparkle->runAction(timeline);
            // Loops, since the sequence below ends it by removing the node after 0.6 + 0.3 = 0.9
            // seconds.
            timeline->gotoFrameAndPlay(0, true);
        }
        sparkle->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.6f), engine::CallFuncN::create([](engine::Node* n) {
                // The trail is a child of the sparkle, so it follows the move to the corner and
                // disappears with it.
                if (auto* particle = engine::ParticleSystem::create("particle/unlockprompt_10.plist")) {
                    particle->setPosition(engine::Vec2());
                    n->addChild(particle);
                }
            }),
            engine::MoveTo::create(0.3f, convertToNodeSpace(VisibleRect::rightTop() - engine::Vec2(50, 50))),
            engine::RemoveSelf::create()));
    }
    SoundManager::playEffect("EFFECT_5");
    // The delay leaves time to see the finished board; onExit() cancels the timer if the pop-up
    // leaves the scene earlier.
    if (board && board->puzzleGameIsCompleted()) scheduleOnce([this](float) { dismiss(); }, kCloseDelay, "delayRemove");
}

// Guidance.

void WidgetPuzzlePopupLayer::removeGuidance() {
    // The overlay is a sibling of the pop-up, not a child, so it is found by name on the common
    // parent.
    if (getParent()) getParent()->removeChildByName(NewHandGuidanceLayer::kName);
}

engine::Node* WidgetPuzzlePopupLayer::addGuidance(engine::Node* target) {
    if (!getParent()) return nullptr;
    // May be null, in which case no overlay is added and the callers' timers find none.
    NewHandGuidanceLayer* overlay = NewHandGuidanceLayer::create(target, kGuidanceTapHand, kHandRightBelow, 0);
    if (overlay) getParent()->addChild(overlay, NewHandGuidanceLayer::kZOrder, NewHandGuidanceLayer::kName);
    return overlay;
}

void WidgetPuzzlePopupLayer::onGuidanceClickPiece() {
    removeGuidance();
    WidgetPuzzlePiece* first = tray ? tray->getFirstPieceNode() : nullptr;
    // With no piece left to point at, the guidance jumps to step 9, where neither the tray nor the
    // start timer reacts any more.
    if (!first) {
        GameControl::getInstance()->setGuidanceStep(9);
        Interface::getInstance()->track("lv_guide1_1011_succeed__10102");
        return;
    }
    addGuidance(first);
    // Both hints share this timer name, so a new hint cancels the hand of the one before it.
    unschedule("delayShowHand");
    scheduleOnce(
        [this](float) {
            // Overlay and cell are looked up again here, because within the 0.6 seconds the
            // overlay may be removed or the list rebuilt, which would leave captured pointers
            // dangling.
            auto* overlay = getParent() ? getParent()->getChildByName<NewHandGuidanceLayer*>(NewHandGuidanceLayer::kName)
                                        : nullptr;
            WidgetPuzzlePiece* cell = tray ? tray->getFirstPieceNode() : nullptr;
            if (overlay && cell) overlay->displayHand(cell->getWorldPosition());
            // From step 7 on the hand is shown without this sound.
            if (GameControl::getInstance()->getGuidanceStep() < 7) SoundManager::playEffect("SOUND_CLICK_GUIDE");
        },
        0.6f, "delayShowHand");
}

// Works like onGuidanceClickPiece(), but gives the hand two points, the cell and the slot where
// the piece belongs, and leaves the guidance step alone when no piece is left.
void WidgetPuzzlePopupLayer::onGuidancePuzzling() {
    removeGuidance();
    WidgetPuzzlePiece* first = tray ? tray->getFirstPieceNode() : nullptr;
    if (!first) return;
    addGuidance(first);
    unschedule("delayShowHand");
    scheduleOnce(
        [this](float) {
            auto* overlay = getParent() ? getParent()->getChildByName<NewHandGuidanceLayer*>(NewHandGuidanceLayer::kName)
                                        : nullptr;
            WidgetPuzzlePiece* cell = tray ? tray->getFirstPieceNode() : nullptr;
            if (overlay && cell)
                overlay->displayHand(cell->getWorldPosition(),
                                     getPiecePositionByPieceId(static_cast<unsigned>(cell->getTag())));
            SoundManager::playEffect("SOUND_PIECE_SLIDE_GUIDE");
        },
        0.6f, "delayShowHand");
}

// The gift show.

void WidgetPuzzlePopupLayer::giftShow() {
    // Started by the event that the box has opened. The book fades in for 0.2 seconds, the pieces
    // set off, and after another 1.8 seconds the book rises and fades out.
    const std::vector<unsigned> ids = giftPieceIds(giftModel);
    if (ids.empty()) {
        // Nothing to fly: the board and tray show at once rather than never.
        startWidgetAnimationImpl();
        if (board && board->getWidgetNode()) board->getWidgetNode()->setVisible(true);
        return;
    }
    const engine::Size size = getContentSize();
    engine::Node* book = engine::Sprite::create("game_room_ui/book_back.png");
    // An empty node keeps the sequence below running even without the picture, and it is this
    // sequence that launches the pieces.
    if (!book) book = engine::Node::create();
    bookBack = holdRef(book);
    book->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 at(size.width * 0.5f, size.height * 0.65f);
    book->setPosition(at);
    const engine::Size bookSize = book->getContentSize();
    GameImageView* cover = GameImageView::create("game_room_ui/cover.png");
    if (cover) {
        cover->ignoreContentAdaptWithSize(false);
        cover->setPosition(engine::Vec2(bookSize.width * 0.525f, bookSize.height * 0.535f));
        // The path depends on the source id, so each book has its own cover file. A file found
        // there is used directly; otherwise the download is given the same path.
        const std::string local = engine::FileUtils::getInstance()->getWritablePath() + "book/" +
                                  std::to_string(giftModel.sourceInfo.sourceId) + "/cover.jpg";
        if (engine::FileUtils::getInstance()->isFileExist(local)) {
            cover->loadTexture(local);
        } else if (!giftModel.sourceInfo.coverUrl.empty()) {
            char event[48];
            std::snprintf(event, sizeof event, "book_cover_%u", giftModel.sourceInfo.sourceId);
            cover->downloadImage(giftModel.sourceInfo.coverUrl + kCoverResize, local, event, nullptr);
        }
        // Brings any cover to a height of 346: one 692 high gets 0.5. A height of zero is left
        // alone, as it would divide by zero.
        if (cover->getContentSize().height > 0) cover->setScale(346.f / cover->getContentSize().height);
        book->addChild(cover);
    }
    // Lets the cover, a child of the book, fade along with it.
    book->setCascadeOpacityEnabled(true);
    book->setOpacity(0);
    // One star layout is added before the book and the other after it. With equal z-orders the
    // order of adding decides, so the book is drawn between them.
    if (engine::Node* behind = playedOnce("bookstar_4_2.csb")) {
        behind->setScale(2);
        behind->setPosition(at);
        addChild(behind);
    }
    addChild(book);
    if (engine::Node* front = playedOnce("bookstar_4_1.csb")) {
        front->setScale(2);
        front->setPosition(at);
        addChild(front);
    }
    CommonFunction::AdaptiveUI(book);
    book->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, book->getScaleX(), book->getScaleY()),
                              engine::FadeIn::create(0.2f)),
        engine::CallFunc::create([this] {
            // When nothing takes off, no landing will ever open the board, so it is done here.
            if (!pieceFlight()) {
                // No piece matched a tray cell: still show the board.
                startWidgetAnimationImpl();
                if (board && board->getWidgetNode()) board->getWidgetNode()->setVisible(true);
            }
        }),
        engine::DelayTime::create(1.8f),
        engine::EaseOut::create(engine::MoveBy::create(0.4f, engine::Vec2(0, 1000)), 0.5f),
        engine::FadeOut::create(0.5f)));
}

bool WidgetPuzzlePopupLayer::pieceFlight() {
    const std::vector<unsigned> ids = giftPieceIds(giftModel);
    const unsigned n = static_cast<unsigned>(ids.size());
    if (!tray) return false;
    // Scrolls before the loop asks for cell positions, since these are world points and a later
    // scroll would leave the pieces flying to the wrong place.
    tray->arrangePieces(n);
    const engine::Size size = getContentSize();
    if (n > 1) {
        if (engine::Sprite* perfect = engine::Sprite::create("game_room_ui/perfect.png")) {
            // The outer node takes the screen adaption, so the picture inside can scale between 0
            // and 1 on its own.
            engine::Node* badge = engine::Node::create();
            badge->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.3f));
            addChild(badge, 1000);
            CommonFunction::AdaptiveUI(badge);
            perfect->setScale(0);
            badge->addChild(perfect);
            perfect->runAction(engine::Sequence::create(
                engine::DelayTime::create(n * 0.3f), engine::EaseElasticOut::create(engine::ScaleTo::create(0.6f, 1), 0.4f),
                engine::CallFunc::create([] { SoundManager::playEffect("SOUND_PERFECT"); }),
                engine::DelayTime::create(0.8f),
                engine::Spawn::create(engine::FadeOut::create(0.6f), engine::ScaleTo::create(0.6f, 0)),
                engine::CallFuncN::create([](engine::Node* p) {
                    // Removing the outer node takes the picture with it.
                    if (p->getParent()) p->getParent()->removeFromParent();
                })));
        }
    }
    GameControl* game = GameControl::getInstance();
    const unsigned level = giftModel.level;
    auto row = game->getPuzzlingWidgetPtrByLevel(level);
    bool flew = false;
    for (unsigned k = 1; k <= n; ++k) {
        const unsigned pieceId = ids[k - 1];
        // The record is put together from the gift alone: won, not placed, and with a status other
        // than the 1 that marks pieces the tray leaves out. Without a row, room and index are 0 in
        // the paths.
        WidgetPuzzlePieceModel model;
        model.pieceId = pieceId;
        model.widgetId = GameWidgetControl::getInstance()->getWidgetIdByLevel(level);
        char text[96];
        const unsigned roomId = row ? row->roomId : 0, index = row ? row->index : 0;
        std::snprintf(text, sizeof text, "game_room_%u/image/widget_%u/gray_piece_%u.png", roomId, index, pieceId);
        model.grayImagePath = text;
        std::snprintf(text, sizeof text, "game_room_%u/image/widget_%u/piece_%u.png", roomId, index, pieceId);
        model.imagePath = text;
        std::snprintf(text, sizeof text, "piece_%u", pieceId);
        model.slotName = text;
        model.isOwned = true;
        model.isPlaced = false;
        model.status = 2;
        engine::Vec2 target;
        engine::Size cellSize;
        // A piece with no cell in the tray is skipped. For the others the cell gets its record now
        // but keeps its old picture until the landing.
        if (!tray->notifyPieceUpdate(model, target, cellSize)) continue;
        WidgetPuzzlePiece* flying = WidgetPuzzlePiece::create(&model, cellSize);
        if (!flying) continue;
        flew = true;
        // Only the picture flies; the cell in the tray has its own background.
        if (engine::Node* bg = flying->getChildByName("bg")) bg->setVisible(false);
        flying->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Spreads the pieces evenly, counting from 1 so that none sits on the edge: three pieces
        // on a width of 800 start at 200, 400 and 600.
        const engine::Vec2 start(size.width * k / (n + 1), size.height * 0.4f);
        flying->setPosition(start);
        CommonFunction::AdaptiveUI(flying);
        // Read after the adaption and before the shrinking, because the pop-up animation has to
        // return to this value.
        const float scale = flying->getScaleX();
        flying->setScale(0.01f);
        addChild(flying);
        const engine::Vec2 end = convertToNodeSpace(target);
        engine::BezierConfig curve;
        // Rises first and then drops straight down into the cell: from (200, 400) to (600, 80) the
        // control points are (400, 500) and (600, 400).
        curve.controlPoint_1 = engine::Vec2((start.x + end.x) / 2, start.y + 100);
        curve.controlPoint_2 = engine::Vec2(end.x, start.y);
        curve.endPosition = end;
        flying->runAction(engine::Sequence::create(
            engine::DelayTime::create(k * 0.3f), engine::CallFuncN::create([this](engine::Node* cell) {
                const engine::Vec2 middle = cell->getPosition();
                if (engine::Node* behind = playedOnce("bookstar_4_2.csb")) {
                    behind->setPosition(middle);
                    // One layer below the piece, with its counterpart one layer above, so the
                    // stars surround it.
                    addChild(behind, cell->getLocalZOrder() - 1);
                }
                if (engine::Node* front = playedOnce("bookstar_4_1.csb")) {
                    front->setPosition(middle);
                    addChild(front, cell->getLocalZOrder() + 1);
                }
                SoundManager::playEffect("EFFECT_13");
            }),
            engine::ScaleTo::create(0.1f, scale), engine::DelayTime::create(1.8f - k * 0.3f),
            engine::BezierTo::create(0.4f, curve), engine::CallFuncN::create([this, pieceId](engine::Node* cell) {
                // The tray cell shows its new picture before the flying copy is removed, so the
                // piece does not blink out between the two.
                if (tray) tray->notifyPieceAnimationDone(pieceId);
                startWidgetAnimationImpl();
                cell->removeFromParent();
                if (board && board->getWidgetNode()) board->getWidgetNode()->setVisible(true);
            })));
    }
    if (n == 1 && game->currentLevel > 1) SoundManager::playEffect("SOUND_TIPS_3");
    // True once at least one piece took off, which is enough, since a single landing opens the
    // board.
    return flew;
}

} // namespace zuvo
