#pragma once
// The tablet's medal album: the fixed decoration, the two-page list, the loading layer and
// the switch between the opening book, the list and the closed book, made once the scene's
// entrance has finished.
#include "Medal/BaseScene.h"

class MedalListLayerPad;
class MedalOpenLayerPad;
class MedalCloseLayerPad;

class MedalListScenePad : public BaseScene {
public:
    enum LayerType { OpenBook = 0, List = 1, ClosedBook = 2 };
    static constexpr const char* kDelayShow = "MedalListScenePad.delayShow";

    static MedalListScenePad* create();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void displayLayer() override;

    void showLayer(int type);
    void showAlbumLayer(AlbumLayer layer) override;

    int getCurrentLayerType() const { return _type; }
    MedalListLayerPad* getListLayer() const { return _list; }
    MedalOpenLayerPad* getOpenLayer() const { return _open; }
    MedalCloseLayerPad* getCloseLayer() const { return _close; }

protected:
    bool hasListLayer() const override { return _list != nullptr; }
    int listPageCount() const override;
    bool listIsCurrent() const override { return _type == List; }
    void handPagesToList(const std::vector<int>& ids, const std::vector<MedalCategoryVO>& pages) override;

private:
    MedalListScenePad() = default;

    int _type = OpenBook;
    MedalListLayerPad* _list = nullptr;
    MedalOpenLayerPad* _open = nullptr;
    MedalCloseLayerPad* _close = nullptr;
};
