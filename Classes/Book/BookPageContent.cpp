/*
 * Shows one page of a book as a picture with sprites on it, and turns touches into zoom, pan and
 * page turns. init builds the picture, hangs the sprites on it as children so that they move with
 * it, then registers one listener for several fingers and one for a single finger. Both share the
 * zoom: zooming scales the whole layer, while panning moves the picture inside it. The pinch flag
 * keeps the single-finger handlers quiet until a new touch begins.
 */
#include "Book/BookPageContent.h"

#include <cmath>
#include <string>
#include <new>

#include "Book/BookLoadControl.h"
#include "Book/BookPageSprite.h"
#include "Book/BookPlayControl.h"
#include "Book/BookPlayLayer.h"
#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

namespace zuvo {

namespace {

// Pinch zoom range and step; the zoom eases back inside [1, 2] when the fingers lift.
constexpr float kZoomMax = 2.5f;
constexpr float kZoomMin = 0.9f;
constexpr float kZoomStep = 0.05f;
constexpr float kSwipe = 50;
// Up to this zoom one finger swipes between pages; above it the finger pans, and a swipe turns the
// page only once the pan has met its sideways limit.
constexpr float kPanZoom = 1.2f;
constexpr float kDoubleTapSeconds = 0.25f;
constexpr float kEaseSeconds = 0.2f;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

engine::Vec2 winCentre() {
    engine::Size w = winSize();
    return engine::Vec2(w.width / 2, w.height / 2);
}

} // namespace

// The page record is copied because the sprites are given pointers into its animation groups.
BookPageContent::BookPageContent(int bookId, const BookPageInfo& page, BookPlayLayer* readingLayer)
    : _readingLayer(readingLayer), _bookId(bookId), _page(page) {}

BookPageContent* BookPageContent::create(int bookId, const BookPageInfo& page, BookPlayLayer* readingLayer) {
    auto* p = new (std::nothrow) BookPageContent(bookId, page, readingLayer);
    if (p && p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool BookPageContent::init() {
    if (!engine::Layer::init()) return false;
    displayPage();

    auto* multi = engine::EventListenerTouchAllAtOnce::create();
    multi->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event*) { onTouchesBegan(t); };
    multi->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event*) { onTouchesMoved(t); };
    multi->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event*) { onTouchesEnded(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(multi, this);

    auto* single = engine::EventListenerTouchOneByOne::create();
    single->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onTouchBegan(t); };
    single->onTouchMoved = [this](engine::Touch* t, engine::Event*) { onTouchMoved(t); };
    single->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(single, this);
    return true;
}

void BookPageContent::displayPage() {
    auto* control = BookPlayControl::getInstance();
    if (!_page.image.empty()) {
        std::string path = control->imageFilePath(_page.image);
        _background = engine::Sprite::create(path);
        // A book with a key may keep its pictures enciphered: the host deciphers them.
        if (!_background && !BookLoadControl::getInstance()->detail.encryptKey.empty()) {
            if (auto* texture = control->decodeImgRes(path, "key_" + std::to_string(_page.index)))
                _background = engine::Sprite::createWithTexture(texture);
        }
    } else if (!_page.sprites.empty()) {
        // The first sprite serves as the picture, with its own sound and touch.
        _background = control->createBookSprite(_bookId, _page.sprites.front());
    }
    // init still succeeds for a page without a picture and gestures still arrive, so the handlers
    // test _background before using it.
    if (!_background) return;

    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    engine::Size design = view ? view->getDesignResolutionSize() : winSize();
    engine::Size size = _background->getContentSize();
    // Portrait fits the picture's width and landscape its height: a 1280 wide picture on a 640
    // wide portrait design gets scale 0.5. An empty size would mean dividing by zero.
    if (size.width > 0 && size.height > 0) {
        bool portrait = BookLoadControl::getInstance()->orientation == 1;
        _background->setScale(portrait ? design.width / size.width : design.height / size.height);
    }
    _background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _background->setPosition(winCentre());
    addChild(_background, 0, "pageImageView");
    initSprites();
}

void BookPageContent::initSprites() {
    auto* control = BookPlayControl::getInstance();
    // The first record is the page picture's own; it is never drawn as a sprite.
    for (std::size_t i = 1; i < _page.sprites.size(); ++i) {
        if (auto* sprite = control->createBookSprite(_bookId, _page.sprites[i])) _background->addChild(sprite);
    }
    for (const auto& list : _page.animationGroups) {
        for (const auto& group : list) {
            if (group.spritetag <= 0) continue;
            auto* sprite = dynamic_cast<BookPageSprite*>(_background->getChildByTag(group.spritetag));
            if (!sprite) continue;
            // The sprite uses this address for later touches, so _page.animationGroups must not be
            // changed while the sprites live.
            sprite->setGroupList(&list);
            control->runAnimationGroupCategoryAuto(sprite, group);
        }
    }
}

void BookPageContent::onEnter() { engine::Layer::onEnter(); }

void BookPageContent::onExit() {
    // Sprite frames hold on to their textures, so unused frames go first; otherwise those textures
    // would still count as used.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    getEventDispatcher()->removeEventListenersForTarget(this);
    engine::Layer::onExit();
}

bool BookPageContent::layerTurning() const { return _readingLayer && _readingLayer->isTurning(); }

bool BookPageContent::layerLocked() const { return _readingLayer && _readingLayer->isLocked(); }

void BookPageContent::resetIdle() {
    if (_readingLayer) _readingLayer->setIdleSeconds(0);
}

// --- pinch ------------------------------------------------------------------

void BookPageContent::onTouchesBegan(const std::vector<engine::Touch*>&) {
    if (layerTurning()) return;
    if (layerLocked()) {
        resetIdle();
        return;
    }
    // The easing actions change the layer's scale but not _zoom, so it is read back when a new
    // touch is accepted. After a double tap zooms in from 1 to 2, _zoom stays 1 until this line
    // runs.
    _zoom = getScale();
    _pinching = false;
}

void BookPageContent::onTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (layerLocked()) {
        resetIdle();
        return;
    }
    if (touches.size() < 2) return;
    _pinching = true;
    float d = touches[0]->getLocation().distance(touches[1]->getLocation());
    // A distance of 0 means the pinch has just begun, and its first move only stores the distance.
    // Later moves are worth one fixed step each. The scale is set before the step: from 1, the
    // first widening sets 1 and leaves _zoom at 1.05, the second sets 1.05.
    if (_pinchDistance >= 1) {
        if (d > _pinchDistance) {
            if (_zoom < kZoomMax) {
                setScale(_zoom);
                _zoom += kZoomStep;
            }
        } else if (_zoom > kZoomMin) {
            setScale(_zoom);
            _zoom -= kZoomStep;
            if (_zoom <= 1 && _background) _background->setPosition(winCentre());
        }
    }
    _pinchDistance = d;
}

void BookPageContent::onTouchesEnded(const std::vector<engine::Touch*>&) {
    if (layerTurning()) return;
    if (layerLocked()) {
        resetIdle();
        return;
    }
    if (!_pinching) return;
    if (_zoom > 2) runAction(engine::EaseSineOut::create(engine::ScaleTo::create(kEaseSeconds, 2)));
    else if (_zoom < 1) runAction(engine::EaseSineOut::create(engine::ScaleTo::create(kEaseSeconds, 1)));
    // The next pinch must not be measured against this one's last distance.
    _pinchDistance = 0;
}

// --- one finger: pan, swipe, double tap ---------------------------------------

bool BookPageContent::onTouchBegan(engine::Touch* touch) {
    if (layerTurning()) return false;
    if (layerLocked()) {
        resetIdle();
        return false;
    }
    _touchStart = touch->getLocation();
    _touch = touch;
    _atEdge = false;
    // (0, 0) stands for no previous point, so the first move records a point and does not shift
    // the picture.
    _panPoint = engine::Vec2(0, 0);
    return true;
}

void BookPageContent::onTouchMoved(engine::Touch* touch) {
    if (_pinching || _zoom <= kPanZoom || !_background) return;
    engine::Vec2 p = touch->getLocation();
    if (_panPoint.x > 0.1f && _panPoint.y > 0.1f) {
        engine::Size w = winSize();
        float z = _zoom - 1;
        bool portrait = BookLoadControl::getInstance()->orientation == 1;
        // How far the picture may stray from the window centre, growing with the zoom. In a 640 x
        // 1136 portrait window at zoom 2, z is 1, so the limits are 160 sideways and 142 up or
        // down.
        float limitX = portrait ? z * w.width * 0.25f : z * w.width * 0.125f;
        float limitY = portrait ? z * w.height * 0.125f : z * w.height * 0.25f;
        float dx = p.x - _panPoint.x;
        float dy = p.y - _panPoint.y;
        engine::Vec2 bg = _background->getPosition();
        // A step that reaches the limit is refused whole, not shortened. With a limit of 160 and
        // the centre at 320, a picture at x 470 refuses a step of 15, since 165 is too far;
        // _atEdge then lets the lift turn the page.
        if (std::fabs(bg.x + dx - w.width / 2) < limitX) {
            bg.x += dx;
            _atEdge = false;
        } else {
            _atEdge = true;
        }
        if (std::fabs(bg.y + dy - w.height / 2) < limitY) bg.y += dy;
        _background->setPosition(bg);
    }
    _panPoint = p;
}

void BookPageContent::onTouchEnded(engine::Touch* touch) {
    if (_pinching) return;
    engine::Vec2 end = touch->getLocation();
    float dx = end.x - _touchStart.x;
    if (_zoom <= kPanZoom || _atEdge) {
        if (dx > kSwipe && _readingLayer) _readingLayer->prevPage();
        else if (dx < -kSwipe && _readingLayer) _readingLayer->nextPage();
        else resetIdle();
    }
    _panPoint = engine::Vec2(0, 0);
    _touch = nullptr;

    // A second lift while the flag is set makes a double tap; its timer is removed so that it
    // cannot clear the flag of a later tap.
    if (_tapPending && std::fabs(dx) < kSwipe) {
        _tapPending = false;
        unschedule("delayCheckClick");
        if (_zoom > 1.5f) {
            runAction(engine::EaseSineOut::create(engine::ScaleTo::create(kEaseSeconds, 1)));
            if (_background) {
                _background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                _background->setPosition(winCentre());
            }
        } else {
            engine::Size w = winSize();
            // The touch's share of the window becomes the anchor while the position stays. A tap
            // at x 160 in a 640 wide window gives 0.25, so the point a quarter of the way across
            // the picture moves to that position and the zoom shows what was tapped.
            if (_background) _background->setAnchorPoint(engine::Vec2(end.x / w.width, end.y / w.height));
            runAction(engine::EaseSineOut::create(engine::ScaleTo::create(kEaseSeconds, 2)));
        }
        return;
    }
    _tapPending = true;
    scheduleOnce([this](float) { _tapPending = false; }, kDoubleTapSeconds, "delayCheckClick");
}

} // namespace zuvo
