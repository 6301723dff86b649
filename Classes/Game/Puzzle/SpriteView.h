#pragma once
// Touch carriers: a sprite that is its own touch node, and reference-counted carriers that
// lend a listener to a node someone else built.
#include <string>

#include "Game/Puzzle/NodeTouchListener.h"
#include "visual/Sprite.h"

namespace zuvo {

class SpriteView : public engine::Sprite, public NodeTouchListener {
public:
    // Autoreleased; null when the texture is null.
    static SpriteView* create(engine::Texture2D* texture);
    // A cached sprite frame of that name first, else a file; null for an empty or unknown name.
    // Neither registers the listener: owners that want touches call setupTouchListener().
    static SpriteView* create(const std::string& name);

    engine::Node* getTouchableNode() override { return this; }
    // Also stops every running action.
    void cleanup() override;
};

class NodeAttached : public engine::Ref, public NodeTouchListener {
public:
    // Autoreleased; the caller registers the listener.
    static NodeAttached* attach(engine::Node* node);
    ~NodeAttached() override;
    engine::Node* getTouchableNode() override { return node; }
    void detach();

    NodeAttached() = default;

private:
    engine::Node* node = nullptr; // retained
};

class SpriteAttached : public engine::Ref, public NodeTouchListener {
public:
    // Autoreleased, with its listener registered.
    static SpriteAttached* attach(engine::Sprite* sprite);
    ~SpriteAttached() override;
    engine::Node* getTouchableNode() override;
    void detach();

    SpriteAttached() = default;

private:
    engine::Sprite* sprite = nullptr; // retained
};

} // namespace zuvo
