/*
 * Paints a node and its children into an image on the CPU. The drawables are collected in visiting
 * order, and each is painted over the ones before it in a float buffer that becomes bytes at the
 * end. For each pixel a drawable may touch, the pixel's centre is taken back into the drawable's
 * own space, sampled there, tested against the clipping nodes above and blended. All of them meet
 * in the root's space, which leaves out the root's own transform.
 */
#include "visual/Capture.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>
#include "scene/Scene.h"
#include "visual/ClippingNode.h"
#include "visual/DrawNode.h"
#include "visual/Image.h"
#include "visual/Sprite.h"

namespace engine {
namespace utils {

namespace {

// Transform from `node`'s space into `root`'s space.
AffineTransform transformTo(const Node* node, const Node* root) {
    AffineTransform t = AffineTransform::IDENTITY;
    // Each step wraps the result so far in the next parent's transform and stops before the root's
    // own. For the root itself the result is the identity.
    for (const Node* n = node; n && n != root; n = n->getParent()) t = n->getNodeToParentTransform().concat(t);
    return t;
}

bool visibleUpTo(const Node* node, const Node* root) {
    // The root's own flag is not tested, so a hidden node can still be captured.
    for (const Node* n = node; n && n != root; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// A node that paints, with its kind found once: sampling runs for every pixel.
struct Drawable {
    // When node is set, exactly one of sprite, draw and layer is set too. Sampling and bounds rely
    // on this: what is neither a sprite nor a draw node is treated as a colour layer.
    const Node* node = nullptr;
    const Sprite* sprite = nullptr;
    const DrawNode* draw = nullptr;
    bool layer = false;
    explicit operator bool() const { return node != nullptr; }
};

Drawable drawableOf(const Node* node) {
    Drawable d;
    if ((d.sprite = dynamic_cast<const Sprite*>(node))) {
        d.node = node;
    } else if ((d.draw = dynamic_cast<const DrawNode*>(node))) {
        d.node = node;
    } else if (dynamic_cast<const LayerColor*>(node)) {
        d.node = node;
        d.layer = true;
    }
    return d;
}

// The colour of a drawable at a local point, with the node's colour and opacity; alpha 0 when it draws nothing there.
void sampleNode(const Drawable& d, const Vec2& p, float rgba[4]) {
    // Tint and picture bytes are brought to 0..1 and multiplied: a red of 255 under a tint of 128
    // gives about 0.5. Draw node colours are floats already, so there only the tint is divided.
    const Color3B& tint = d.node->getDisplayedColor();
    const float opacity = d.node->getDisplayedOpacity() / 255.f;
    if (d.sprite) {
        Color4B c = d.sprite->samplePicture(p);
        rgba[0] = c.r / 255.f * tint.r / 255.f;
        rgba[1] = c.g / 255.f * tint.g / 255.f;
        rgba[2] = c.b / 255.f * tint.b / 255.f;
        rgba[3] = c.a / 255.f * opacity;
    } else if (d.draw) {
        Color4F c = d.draw->colorAt(p);
        rgba[0] = c.r * tint.r / 255.f;
        rgba[1] = c.g * tint.g / 255.f;
        rgba[2] = c.b * tint.b / 255.f;
        rgba[3] = c.a * opacity;
    } else {
        const Size& cs = d.node->getContentSize();
        // The right and top edges are outside, so two layers side by side do not both paint a
        // point on their shared edge.
        bool inside = p.x >= 0 && p.y >= 0 && p.x < cs.width && p.y < cs.height;
        rgba[0] = tint.r / 255.f;
        rgba[1] = tint.g / 255.f;
        rgba[2] = tint.b / 255.f;
        rgba[3] = inside ? opacity : 0;
    }
}

// Where a drawable may paint, in the root's space: its content box, or its shapes for a draw node.
Rect paintBounds(const Drawable& d) {
    if (const DrawNode* draw = d.draw) {
        bool any = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (const auto& s : draw->getShapes()) {
            // The extra 1 covers thin lines, which colorAt widens to a radius of at least 0.5 even
            // when their own is 0.
            float pad = std::max(s.radius, s.borderWidth) + 1;
            for (const auto& v : s.points) {
                // The first point seeds the box; starting from zeros would stretch it to the
                // origin.
                if (!any) { x0 = x1 = v.x; y0 = y1 = v.y; any = true; }
                x0 = std::min(x0, v.x - pad); x1 = std::max(x1, v.x + pad);
                y0 = std::min(y0, v.y - pad); y1 = std::max(y1, v.y + pad);
            }
        }
        return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect::ZERO;
    }
    return Rect(Vec2::ZERO, d.node->getContentSize());
}

// One clipping node above a drawable: its stencil's drawables, each with the transform from
// the capture's space into the drawable's own.
struct Clip {
    // The node pointers are borrowed, so a Clip is meant to last only as long as the capture that
    // built it.
    const ClippingNode* node;
    std::vector<std::pair<Drawable, AffineTransform>> stencil;
};

std::vector<Clip> clipsAbove(const Node* node, const Node* root) {
    std::vector<Clip> clips;
    for (const Node* n = node; n && n != root;) {
        // Stepping up before the test means a node is not clipped by itself, while a root that is
        // a clipping node still clips what lies below it.
        n = n->getParent();
        if (auto* clip = dynamic_cast<const ClippingNode*>(n)) {
            Clip c{clip, {}};
            if (Node* stencil = clip->getStencil()) {
                stencil->visit([&](Node* s) {
                    if (!s->isVisible()) return false;
                    // The stencil's parent link leads to its clipping node, so transformTo can
                    // climb from it to the root. The inverse is stored once here because
                    // passesClips applies it for every pixel.
                    if (Drawable d = drawableOf(s)) c.stencil.emplace_back(d, transformTo(s, root).inverse());
                    return true;
                });
            }
            clips.push_back(std::move(c));
        }
    }
    return clips;
}

// Whether every clipping node above lets the point through: the stencil's alpha there is above
// the threshold (any drawn pixel at a threshold of 1), or, inverted, it is not.
bool passesClips(const std::vector<Clip>& clips, const Vec2& rootPoint) {
    for (const Clip& c : clips) {
        if (!c.node->getStencil()) continue;
        // The strongest alpha of all stencil drawables counts: 0.3 and 0.8 against a threshold of
        // 0.5 let the point through. A stencil that draws nothing there leaves 0, which blocks the
        // point unless the clip is inverted.
        float alpha = 0;
        for (const auto& [stencil, toLocal] : c.stencil) {
            float rgba[4];
            sampleNode(stencil, toLocal.apply(rootPoint), rgba);
            alpha = std::max(alpha, rgba[3]);
        }
        const float threshold = c.node->getAlphaThreshold();
        bool inside = threshold >= 1 ? alpha > 0 : alpha > threshold;
        if (c.node->isInverted()) inside = !inside;
        // Nested clips all have to agree, so one refusal settles it.
        if (!inside) return false;
    }
    return true;
}

Image* capture(Node* root, float scale, bool withChildren) {
    if (!root || scale <= 0) return nullptr;
    const Size& cs = root->getContentSize();
    // Scale is pixels per unit: a content size of 100.4 by 50 at scale 2 gives 201 by 100 pixels.
    const int w = static_cast<int>(std::lround(cs.width * scale));
    const int h = static_cast<int>(std::lround(cs.height * scale));
    if (w <= 0 || h <= 0) return nullptr;
    // Four floats per pixel, starting transparent, with colour not multiplied by alpha.
    std::vector<float> acc(static_cast<std::size_t>(w) * h * 4, 0.f);

    std::vector<Drawable> drawables;
    if (withChildren) {
        root->visit([&](Node* n) {
            if (n != root && !n->isVisible()) return false;
            if (Drawable d = drawableOf(n)) drawables.push_back(d);
            return true;
        });
    } else if (Drawable d = drawableOf(root)) {
        drawables.push_back(d);
    }

    for (const Drawable& drawable : drawables) {
        const Node* node = drawable.node;
        if (!visibleUpTo(node, root)) continue;
        const std::vector<Clip> clips = withChildren ? clipsAbove(node, root) : std::vector<Clip>();
        AffineTransform toRoot = transformTo(node, root);
        // Inverted once per drawable, as every pixel below uses it.
        AffineTransform toLocal = toRoot.inverse();
        Rect box = toRoot.applyToRect(paintBounds(drawable));
        // Rounding outwards keeps partly covered pixels, and the limits cut the box to the image.
        // A drawable wholly outside gives an empty range and is not sampled.
        int px0 = std::max(0, static_cast<int>(std::floor(box.getMinX() * scale)));
        int px1 = std::min(w, static_cast<int>(std::ceil(box.getMaxX() * scale)));
        // Rows count from the top; y grows upwards in node space.
        int py0 = std::max(0, static_cast<int>(std::floor(h - box.getMaxY() * scale)));
        int py1 = std::min(h, static_cast<int>(std::ceil(h - box.getMinY() * scale)));
        for (int py = py0; py < py1; ++py) {
            for (int px = px0; px < px1; ++px) {
                // The half steps aim at the pixel's centre, and y is flipped: with h = 100 and
                // scale 2, row 0 samples y = 49.75, just below the top of a node 50 high.
                Vec2 rootPoint((px + 0.5f) / scale, (h - py - 0.5f) / scale);
                float src[4];
                sampleNode(drawable, toLocal.apply(rootPoint), src);
                // Comes before the clip test, which is dearer because it samples the stencils.
                if (src[3] <= 0) continue;
                if (!clips.empty() && !passesClips(clips, rootPoint)) continue;
                float* dst = &acc[(static_cast<std::size_t>(py) * w + px) * 4];
                float a = src[3], keep = 1 - a;
                // Half-transparent white over opaque black gives alpha 0.5 + 1 * 0.5 = 1 and
                // colour 0.5. The colour sum is divided by the new alpha because the buffer holds
                // unmultiplied colour.
                float outA = a + dst[3] * keep;
                for (int k = 0; k < 3; ++k)
                    dst[k] = outA > 0 ? (src[k] * a + dst[k] * dst[3] * keep) / outA : 0;
                // Stored last, since the colour loop still needs the old alpha.
                dst[3] = outA;
            }
        }
    }

    std::vector<uint8_t> pixels(acc.size());
    // Rounds half away from zero as lround does (exact in double for 0..255), without its call.
    for (std::size_t i = 0; i < acc.size(); ++i)
        pixels[i] = static_cast<uint8_t>(static_cast<double>(std::clamp(acc[i], 0.f, 1.f) * 255) + 0.5);
    auto* image = new (std::nothrow) Image();
    if (!image || !image->initWithRawData(pixels.data(), pixels.size(), w, h)) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    return image;
}

} // namespace

Image* captureNode(Node* node, float scale) { return capture(node, scale, true); }
Image* captureNodeAlone(Node* node, float scale) { return capture(node, scale, false); }

} // namespace utils
} // namespace engine
