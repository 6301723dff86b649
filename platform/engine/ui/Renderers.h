#pragma once
// Shared helpers of the widgets for their picture renderers.
#include <string>
#include "ui/Widget.h"

namespace engine { class Sprite; }

namespace engine::ui::detail {

// Loads a file or a sprite frame into the sprite and returns the picture's natural size;
// a missing picture leaves the sprite empty with size zero (the widget keeps working).
Size loadPicture(Sprite* sprite, const std::string& file, Widget::TextureResType type);
// Fits a renderer of natural size `natural` to `size` centred in the widget: nine-slice
// renderers are stretched, others scaled.
void fitRenderer(Sprite* sprite, const Size& natural, const Size& size, bool scale9, bool adapt);

} // namespace engine::ui::detail
