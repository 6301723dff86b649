/*
 * Declares a widget whose look is held in two parallel arrays, sprites and pictures, both indexed
 * by Part. The public loaders each fill one slot or all of them through loadPart(), and the
 * protected overrides turn widget events into a refresh or a refit. Selection is kept apart from
 * the press state, so highlighting alone does not alter it.
 */
#pragma once
// A check box: a background picture (its selected and disabled variants) and a cross over
// it while selected. A tap toggles it: the touch and click listeners run first, then the
// state changes and the SELECTED or UNSELECTED event follows. setSelected sends no event.
// Its size follows the background picture unless content adaptation is off.
#include <functional>
#include <string>
#include "ui/Renderers.h"
#include "ui/Widget.h"

namespace engine { class Sprite; }

namespace engine::ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using Callback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    // Short form for a box with no variants: it forwards to the longer create(), naming only the
    // background and the cross.
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundFile() const { return _pictures[kBack].file; }
    const std::string& getFrontCrossFile() const { return _pictures[kCross].file; }

    // Setting the value already held returns early, without a refresh.
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    // Holds one callback: a second call replaces the first. The Ref* passed to it is the check box
    // itself.
    void addEventListener(const Callback& callback) { _callback = callback; }

    Sprite* getRendererBackground() const { return _sprites[kBack]; }
    Sprite* getRendererFrontCross() const { return _sprites[kCross]; }
    Size getVirtualRendererSize() const override { return _pictures[kBack].size; }
    Node* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    CheckBox();
    // Values index _sprites and _pictures. kParts is the count, 5 here, so it must stay last, and
    // kBack must stay first because cloning loads the parts in this order.
    enum Part { kBack, kBackSelected, kCross, kBackDisabled, kCrossDisabled, kParts };
    void loadPart(Part part, const std::string& file, TextureResType type);
    void refreshRenderers();
    void releaseUpEvent() override;
    void onSizeChanged() override;
    // All three states share one refresh, which reads the widget's flags itself and needs no hint
    // about which state was entered.
    void onPressStateChangedToNormal() override { refreshRenderers(); }
    void onPressStateChangedToPressed() override { refreshRenderers(); }
    void onPressStateChangedToDisabled() override { refreshRenderers(); }
    void onFlipChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // Null until init() fills the slots. refreshRenderers() and onSizeChanged() test the kBack
    // slot to tell whether that has happened.
    Sprite* _sprites[kParts] = {};
    detail::Picture _pictures[kParts];
    bool _selected = false;
    // May be empty; releaseUpEvent() checks before calling. Clones receive a copy of it.
    Callback _callback;
};

} // namespace engine::ui
