#pragma once
// Base of the album's book layers: scales nodes back to their proportions on the stretched
// (exact-fit) screen, reads the director's visible area, and holds what the opening and
// closed-book layers share.
#include "Medal/BaseScene.h"
#include "base/Types.h"
#include "scene/Scene.h"

class BaseLayer : public engine::Layer {
public:
    static constexpr const char* kWelcomeDateKey = "playWelcomeMedalAudioDate";
    static constexpr const char* kWelcomeAudio = "Medal/Sound/welcome_to_medal.mp3";
    static constexpr const char* kOpenBookAudio = "Medal/Sound/open_medal_book.mp3";
    static constexpr const char* kBookPicture = "Medal/Image/medal_bg.png";

    bool init() override;

    // Sets the node's scale to its current scale times the horizontal (X) or vertical (Y)
    // factor times the fit factor, undoing the exact-fit stretch.
    void adaptiveUI(engine::Node* node) const;
    float getFitFactor() const { return _fit; }
    float getHorizontalFactor() const { return _horizontal; }
    float getVerticalFactor() const { return _vertical; }

    engine::Size getVisibleSize() const;
    engine::Vec2 getVisibleOrigin() const;
    engine::Rect getSafeAreaRect() const;

    // The sound of the book opening, as an effect.
    static void playOpenBookAudio();

protected:
    // The welcome voice, on the first opening of each calendar day (the date is stored at
    // once, so a second opening that day stays quiet).
    void playWelcomeAudioOncePerDay();
    // The opening sound 1.2 s from now.
    void scheduleOpenBookAudio();
    // The album scene this layer lies in switches to `layer`; nothing outside an album scene.
    void switchAlbumTo(AlbumLayer layer);

private:
    float _fit = 1;
    float _horizontal = 1;
    float _vertical = 1;
};

// Drops sprite frames and textures nothing shows any more, as each album layer leaves.
void dropUnusedAlbumPictures();
