#pragma once
// Base of the album's phone and tablet scenes: the content they build once, the switch
// between the book's three layers, and the director's visible area.
#include "base/Types.h"
#include "scene/Scene.h"

// The layers the album switches between; each scene maps them to its own layer types.
enum class AlbumLayer { OpenBook, List, ClosedBook };

class BaseScene : public engine::Scene {
public:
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

    // The album scene that holds `node`, or null.
    static BaseScene* holding(const engine::Node* node);
};
