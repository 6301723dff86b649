#pragma once
// One page of the book on screen: the page picture with its sprites, and the gestures of the
// reading screen (pinch zoom, pan, swipe to turn, double tap to zoom).
#include <vector>
#include "Book/BookInfo.h"
#include "scene/Scene.h"

namespace engine { class Touch; class Event; }

namespace zuvo {

class BookPlayLayer;

class BookPageContent : public engine::Layer {
public:
    // readingLayer may be null (a page shown outside the reading screen).
    static BookPageContent* create(int bookId, const BookPageInfo& page, BookPlayLayer* readingLayer);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The page picture, or null when the page has none.
    engine::Node* getBackground() const { return _background; }
    const BookPageInfo& getPage() const { return _page; }
    float getZoom() const { return _zoom; }
    bool isPinching() const { return _pinching; }
    bool isTapPending() const { return _tapPending; }

private:
    BookPageContent(int bookId, const BookPageInfo& page, BookPlayLayer* readingLayer);
    void displayPage();
    void initSprites();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches);
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    bool layerTurning() const;
    bool layerLocked() const;
    void resetIdle();

    BookPlayLayer* _readingLayer = nullptr;
    int _bookId = 0;
    BookPageInfo _page;
    engine::Node* _background = nullptr;
    float _pinchDistance = 0;
    bool _pinching = false;
    float _zoom = 1;
    engine::Vec2 _touchStart;
    engine::Touch* _touch = nullptr;
    engine::Vec2 _panPoint;
    bool _atEdge = false;
    bool _tapPending = false;
};

} // namespace zuvo
