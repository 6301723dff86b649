#pragma once
// One medal in the medal puzzle's tray, or one of its two sample pieces: a picture that a
// finger pulls upwards to drag, faded while dragged and once placed.
#include <string>

#include "Game/Puzzle/NodeTouchListener.h"
#include "Game/Puzzle/PuzzleGamePiece.h"
#include "ui/ImageView.h"

namespace zuvo {

class MedalPuzzlePiece : public engine::ui::ImageView, public NodeTouchListener, public PuzzleGameDraggablePieceBase {
public:
    static MedalPuzzlePiece* create(const std::string& imagePath,
                                    TextureResType textureKind = TextureResType::LOCAL);
    void onEnter() override;
    void onExit() override;

    virtual engine::Node* getTouchableNode() override { return this; }
    virtual engine::Ref* getTouchListenerOwner() override { return this; }
    virtual engine::Texture2D* getPieceTexture() override;
    virtual engine::Vec2 getWorldPosition() override;
    virtual engine::Node* getPieceNode() { return this; }
    virtual PuzzleGamePieceDataBase* getPieceData() { return nullptr; }

    void showStartPuzzle() { setOpacity(200); }
    void showPuzzleSuccess() { setOpacity(100); }
    void showPuzzleFailed() { setOpacity(255); }
    // Loads the local file once the download named key reports it ready.
    void downloadImage(const std::string& url, const std::string& localPath, const std::string& key);

    const std::string& getLocalImagePath() const { return localImagePath; }

private:
    MedalPuzzlePiece() = default;

    std::string localImagePath;
};

} // namespace zuvo
