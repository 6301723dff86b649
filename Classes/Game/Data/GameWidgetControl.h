#pragma once
// The room the child has open: its levels, their widgets and pieces, as the server reports
// them and as play changes them, and the four room requests.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game/Data/GameProperties.h"
#include "Game/Data/GameRoomModels.h"
#include "App/Singleton.h"
#include "base/Ref.h"

namespace zuvo {

class GameWidgetControl : public engine::Ref, public Singleton<GameWidgetControl> {
public:
    static constexpr const char* kRoomInfoTag = "requestGameRoomInfoTag";
    static constexpr const char* kPieceCommitTag = "requestPuzzlePieceInfoTag";
    static constexpr const char* kBuyWidgetTag = "requestBuyWidgetTag";
    static constexpr const char* kReplaceWidgetTag = "requestReplaceWidgetTag";

    virtual ~GameWidgetControl();

    // The reply posts the tag with the widget row (the room's focus) as payload; the row is
    // kept alive until then.
    void requestGameRoomInfo(unsigned plotId, std::shared_ptr<GameWidgetProperty> focusRow);
    // Commits a placed piece; the reply posts the tag with the piece as payload. The piece is
    // retained until its reply, or until the next commit once the request has failed.
    void requestPuzzlePieceInfo(unsigned widgetId, unsigned pieceId, PuzzleGamePieceBase* piece);
    void requestBuyWidgetInfo(unsigned widgetId);
    void requestReplaceWidgetInfo(unsigned widgetId);

    // A swap is on its way. A swap that failed on the way (its reply never comes) no longer
    // counts, so one network failure does not lock the store.
    bool isReplacePending();

    // The level whose widget list holds the widget; 0 when none.
    unsigned getLevelByPuzzleWidgetId(unsigned widgetId) const;
    // The level's puzzle widget (gain type 1); 0 when none.
    unsigned getWidgetIdByLevel(unsigned level) const;
    std::shared_ptr<GameRoomLevelModel> getRoomLevelModelByLevel(unsigned level) const;
    // The following find the level through the widget's table row; null when there is none.
    std::shared_ptr<std::vector<std::shared_ptr<WidgetPuzzlePieceModel>>> getWidgetPiecesModelByWidgetId(
        unsigned widgetId) const;
    std::shared_ptr<std::vector<GameWidgetModel>> getGameWidgetModelVecByWidgetId(unsigned widgetId) const;
    std::shared_ptr<GameWidgetModel> getGameWidgetModelByWidgetId(unsigned widgetId) const;

    void updateBuyWidgetData(unsigned widgetId);
    void updateReplaceWidgetData(unsigned level, const GameReplaceWidgetModel& replaceModel);
    // A piece won from a gift box is owned; one already placed stays placed.
    void updateOpenGiftBoxPieceData(unsigned level, unsigned pieceId);
    void updatePuzzlePieceData(const PuzzleGamePieceDataBase& piece);
    void updateRoomLevelModelStatusData(const GameRoomLevelModel& levelModel);
    // Every piece of the current level's puzzle has been won.
    bool getIsPuzzlingWidgetNeedAllPieceHaveGained() const;

    const GameRoomModel& getRoomModel() const { return roomModel; }

    // Reply steps, applied on the GL thread; false when the room cannot be opened.
    bool applyRoomInfo(const nlohmann::json& data);
    void applyPieceCommit(const nlohmann::json& data, PuzzleGamePieceBase* piece);
    void applyBuyWidget(const nlohmann::json& data, unsigned& widgetId);
    // The widget now in use, 0 when none.
    unsigned applyReplaceWidget(const nlohmann::json& data);

private:
    friend Singleton<GameWidgetControl>;
    GameWidgetControl() = default;

    static void onRoomInfo(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);
    static void onPieceCommit(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);
    static void onBuyWidget(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);
    static void onReplaceWidget(const char* tag, bool ok, nlohmann::json& data, const char* errorText,
                                void* userData);

    // The level named by the widget's table row (0 without a row).
    unsigned levelOfWidgetRow(unsigned widgetId) const;
    GameWidgetModel* findWidget(unsigned level, unsigned widgetId) const;
    WidgetPuzzlePieceModel* findPiece(unsigned level, unsigned pieceId) const;
    // "?plotId=%d&level=%d&widgetId=%d" for a widget of the open room.
    std::string widgetQuery(unsigned widgetId) const;
    // Lets go of what a failed request left behind.
    void dropStaleRequests();


    GameRoomModel roomModel;
    bool replacePending = false;
    // Kept alive for their replies.
    std::shared_ptr<GameWidgetProperty> roomRequestRow;
    PuzzleGamePieceBase* committingPiece = nullptr;
};

} // namespace zuvo
