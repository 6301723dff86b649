#pragma once
// Shared helpers of the widgets for their picture and text renderers.
#include <string>
#include "ui/Widget.h"

namespace engine { class Sprite; class Label; }

namespace engine::ui::detail {

// Loads a file or a sprite frame into the sprite and returns the picture's natural size;
// a missing picture leaves the sprite empty with size zero (the widget keeps working).
Size loadPicture(Sprite* sprite, const std::string& file, Widget::TextureResType type);

// What a picture renderer was asked to show and the natural size it got. The file is kept
// even when it is missing, so that a clone asks for the same one.
struct Picture {
    std::string file;
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
    Size size;
    // loadPicture into the sprite, remembering what was asked for.
    const Size& load(Sprite* sprite, const std::string& file, Widget::TextureResType type);
};

// Fits a renderer of natural size `natural` to `size` centred in the widget: nine-slice
// renderers are stretched, others scaled.
void fitRenderer(Sprite* sprite, const Size& natural, const Size& size, bool scale9, bool adapt);
// Shows `part` out of `whole` of a progress picture across `size`, growing from the left
// edge or from the right one: nine-slice pictures are stretched over the shown part, others
// scaled to the whole size with the shown part modelled by the renderer's width (nothing
// is cropped headless).
void fitProgress(Sprite* sprite, const Size& natural, const Size& size, float part, float whole, bool scale9,
                 bool fromRight = false);

// Nine-slice stretching needs the size that is set, so turning it on stops content
// adaptation; turning it off brings back the adaptation it found.
void switchScale9(Widget* widget, bool enabled, bool& scale9, bool& prevIgnoreSize);

// A font file when the name is one that exists, else a system font name.
void setLabelFont(Label* label, const std::string& name);

} // namespace engine::ui::detail
