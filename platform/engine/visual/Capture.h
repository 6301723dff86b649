#pragma once
// Software capture of a node: the headless engine's stand-in for rendering into a texture.
// The node is drawn in its own coordinates (its own position, scale and anchor do not
// matter) into an RGBA image of its content size; row 0 is the top. Sprites, colour layers
// and draw nodes are painted (nearest sampling, "over" blending, displayed colour and
// opacity applied); other nodes add nothing. Children of a clipping node show only where its
// stencil lets them through.
#include "scene/Node.h"

namespace engine {

class Image;

namespace utils {

// The node and its visible children; autoreleased; null when the content size is empty.
Image* captureNode(Node* node, float scale = 1.0f);
// The node alone, without its children.
Image* captureNodeAlone(Node* node, float scale = 1.0f);

} // namespace utils
} // namespace engine
