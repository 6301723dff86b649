#pragma once
// Base of the album's phone and tablet scenes: the content they build once, the switch
// between the book's three layers, the album's data chain and the tapped medal's showcase,
// and the director's visible area.
#include <string>
#include <vector>

#include "Medal/MedalCategoryVO.h"
#include "base/Types.h"
#include "scene/Scene.h"

namespace engine {
class EventListenerCustom;
class EventCustom;
}

class MedalLoadingLayer;

// The layers the album switches between; each scene maps them to its own layer types.
enum class AlbumLayer { OpenBook, List, ClosedBook };

class BaseScene : public engine::Scene {
public:
    static constexpr int kShowcaseZ = 100;

    // Builds the scene's content; empty here.
    virtual void displayLayer() {}
    // Shows one of the book's layers; the book layers call it when they are done or tapped.
    virtual void showAlbumLayer(AlbumLayer layer) { (void)layer; }

    // Leaving the stage ends the album's loading flag (the scene leaves also after the
    // engine's teardown has ended the album's data, which it then leaves alone).
    void onExit() override;

    engine::Size getVisibleSize() const;
    engine::Vec2 getVisibleOrigin() const;
    engine::Rect getSafeAreaRect() const;

    // When the list shows, the spinner at once; then the album's data chain.
    void requestMedalList();

    MedalLoadingLayer* getLoadingLayer() const { return _loading; }
    long getTappedMedalId() const { return _tappedMedalId; }
    bool isBuilt() const { return _built; }
    bool isFirstShow() const { return _firstShow; }

    // The album scene that holds `node`, or null.
    static BaseScene* holding(const engine::Node* node);

protected:
    // Listens for the album's four events, tied to this scene; `delayKey` names the page
    // hand-over's schedule.
    void addAlbumListeners(const char* delayKey);
    void removeAlbumListeners();
    // Builds once.
    void buildOnce();
    // The loading layer over the list, with the retry that repeats the chain.
    void addLoadingLayer(const engine::Size& size, const engine::Vec2& anchor, const engine::Vec2& position, int z);
    // The return button, at a fraction of the window.
    void addReturnButton(float scale, const engine::Vec2& windowFraction);

    // What the scenes answer about their list layer.
    virtual bool hasListLayer() const { return false; }
    virtual int listPageCount() const { return 0; }
    virtual bool listIsCurrent() const { return false; }
    virtual void handPagesToList(const std::vector<int>& ids, const std::vector<MedalCategoryVO>& pages) {
        (void)ids;
        (void)pages;
    }
    // After a switch to the list: the spinner while loading, else the retry view without pages.
    void showListLoadingState();

    // Takes a book layer off the scene.
    template <typename T>
    static void dropLayer(T*& layer) {
        if (layer) layer->removeFromParentAndCleanup(true);
        layer = nullptr;
    }

    bool _firstShow = true;
    bool _built = false;
    MedalLoadingLayer* _loading = nullptr;

private:
    void onMedalInfo();
    void onRequestError();
    void onClickMedal(engine::EventCustom* event);
    void onMedalDetail(engine::EventCustom* event);

    std::string _delayKey;
    long _tappedMedalId = 0;
    bool _tappedUngain = false;
    std::vector<engine::EventListenerCustom*> _listeners;
};
