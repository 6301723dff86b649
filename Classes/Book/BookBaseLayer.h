#pragma once
// Base of every screen of the book player: UI scaling to the device, the portrait or
// landscape layout file, the rebuild on a rotation notice, and the shared back, share and
// collect actions.
#include <functional>
#include <string>
#include "scene/Scene.h"

namespace zuvo {

class BookBaseLayer : public engine::Layer {
public:
    ~BookBaseLayer() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Runs the node's own exit-transition-start step only.
    virtual void onEnterTransitionDidStart();
    // Builds the screen; every screen overrides it.
    virtual void displayUI() {}

    void initScaleValue();
    // Undoes the exact-fit stretch of a button or label.
    void AdaptiveUI(engine::Node* node);
    // name + ".csb", or name + "_V.csb" in portrait.
    std::string getCsbName(const std::string& name) const;
    bool isPortrait() const;

    // Closes the player and the host page.
    void onGoBackButton(engine::Ref* sender);
    // The box shows ticked while the book is not collected; its state is the one before the tap.
    void onCollectCheckBox(engine::Ref* sender);
    void onShareBookBtn(engine::Ref* sender);

    bool isReady() const { return _ready; }
    float getFitScale() const { return _fitScale; }

    // Web pages of the share links.
    static constexpr const char* kBookSharePage = "https://share.zuvo.example";
    static constexpr const char* kCollectionSharePage = "https://share.zuvo.example";

protected:
    BookBaseLayer();
    void onRotate(int orientation);
    // Loads the screen's portrait or landscape layout and adds it under `name`; null (logged) when missing.
    engine::Node* loadScreenLayout(const std::string& name);
    // A click on a widget node (nothing when the node is not a widget), with the button's stretch undone.
    void bindClick(engine::Node* node, std::function<void(engine::Ref*)> fn);
    // The device's back key leaves the player.
    void listenForBackKey();
    // Flips the shared auto-play flag and its box; turning it on shows `tips` for two seconds.
    // Returns the new flag.
    bool toggleAutoPlay(engine::Node* box, engine::Node* tips);

    int _bookId = 0;
    float _fitScale = 1;
    float _scaleXFactor = 1;
    float _scaleYFactor = 1;
    bool _ready = false;
};

} // namespace zuvo
