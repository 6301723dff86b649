/*
 * Declares the phone's variant of the album scene: BaseScene drives it through the protected
 * overrides, and showLayer() does the actual switching.
 */
#pragma once
// The phone's medal album: the fixed decoration, the list, the loading layer and the switch
// between the opening book, the list and the closed book.
#include "Medal/BaseScene.h"

namespace engine {
class EventListenerKeyboard;
}

class MedalListLayer;
class MedalOpenLayer;
class MedalCloseLayer;

class MedalListScene : public BaseScene {
public:
    // These numbers differ from the tablet's, where List is 1, so shared code must pass an
    // AlbumLayer and not a raw number.
    enum LayerType { OpenBook = 1, List = 2, ClosedBook = 3 };
    static constexpr const char* kDelayShow = "MedalListLayer.delayShow";

    static MedalListScene* create();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void displayLayer() override;

    void showLayer(int type);
    void showAlbumLayer(AlbumLayer layer) override;

    int getCurrentLayerType() const { return _type; }
    MedalListLayer* getListLayer() const { return _list; }
    MedalOpenLayer* getOpenLayer() const { return _open; }
    MedalCloseLayer* getCloseLayer() const { return _close; }

protected:
    bool hasListLayer() const override { return _list != nullptr; }
    int listPageCount() const override;
    bool listIsCurrent() const override { return _type == List; }
    void handPagesToList(const std::vector<int>& ids, const std::vector<MedalCategoryVO>& pages) override;

private:
    MedalListScene() = default;

    // The view last shown; the scene starts with the opening book and comes back to this view when
    // it enters again.
    int _type = OpenBook;
    MedalListLayer* _list = nullptr;
    MedalOpenLayer* _open = nullptr;
    MedalCloseLayer* _close = nullptr;
    // Null until the first onEnter(), which uses it to tell whether the listener is already
    // registered.
    engine::EventListenerKeyboard* _keys = nullptr;
};
