// Node lookup, UI scaling, visible-rectangle points and the rounded clip, on a real director.
#include <gtest/gtest.h>

#include <cmath>

#include "App/CommonFunction.h"
#include "App/VisibleRect.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/EngineTest.h"
#include "visual/ClippingNode.h"
#include "visual/DrawNode.h"

using namespace zuvo;
using engine::Node;
using engine::Vec2;

namespace {

// Without a parent the node stays detached, for tests that attach it themselves.
Node* named(const std::string& name, Node* parent = nullptr) {
    Node* n = Node::create();
    n->setName(name);
    if (parent) parent->addChild(n);
    return n;
}

class NodeHelpers : public EngineTest {
protected:
    engine::GLView* view() { return director()->getOpenGLView(); }
};

// The tree holds two nodes named "target" at different depths, with the deeper one in the earlier
// branch. A depth-first search would find that one first, so the result tells the two orders
// apart.
TEST_F(NodeHelpers, SeekByNameIsBreadthFirst) {
    Node* root = named("root", scene());
    Node* first = named("first", root);
    Node* deepTarget = named("target", first);  // a grandchild under the earlier child
    named("leaf", deepTarget);
    Node* second = named("second", root);
    Node* nearTarget = named("target", root);  // a direct child, after both
    Node* deepest = named("deepest", named("x", second));

    EXPECT_EQ(CommonFunction::TLSeekNodeByName(root, "target"), nearTarget);
    // The start node itself is a candidate, not only its descendants.
    EXPECT_EQ(CommonFunction::TLSeekNodeByName(root, "root"), root);
    // The search stays below the given start node, so the nearer "target" under the root is not
    // seen from here.
    EXPECT_EQ(CommonFunction::TLSeekNodeByName(first, "target"), deepTarget);
    EXPECT_EQ(CommonFunction::TLSeekNodeByName(root, "deepest"), deepest);
    EXPECT_EQ(CommonFunction::TLSeekNodeByName(root, "nobody"), nullptr);
    EXPECT_EQ(CommonFunction::TLSeekNodeByName(nullptr, "root"), nullptr);
}

TEST_F(NodeHelpers, AdaptiveUIUndoesTheExactFitStretch) {
    // A 1500 wide frame on a 750 wide design stretches x by 2 and y by 1, so x is multiplied by
    // 1/2. The axis with the larger stretch is the one reduced: 1536x2048 stretches by 2.048 and
    // about 1.535, and 1.535/2.048 is about 0.7496. widthY is the expected y scale from
    // AdaptiveUIWidth, which corrects y instead, here by 2.048/1.535 = 1.334.
    struct Case {
        float frameW, frameH, ownX, ownY;
        float scaleX, scaleY, widthY;
    } cases[] = {
        {750, 1334, 1, 1, 1, 1, 1},
        {1500, 1334, 1, 1, 0.5f, 1, 2},     // a frame twice as wide
        {1500, 1334, 2, 2, 1, 2, 2},        // the node's own scale is kept on top
        {1500, 1334, 2, 3, 1, 3, 2},        // each axis keeps its own
        {750, 2668, 1, 1, 1, 0.5f, 0.5f},   // twice as tall
        {1536, 2048, 1, 1, 0.7496252f, 1, 1.334f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frameW << "x" << c.frameH << " own " << c.ownX << "," << c.ownY);
        view()->setFrameSize(c.frameW, c.frameH);
        // Set again after each frame change, as the stretch comes from both sizes together.
        view()->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::EXACT_FIT);
        Node* n = Node::create();
        n->setScaleX(c.ownX);
        n->setScaleY(c.ownY);
        CommonFunction::AdaptiveUI(n);
        EXPECT_NEAR(n->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(n->getScaleY(), c.scaleY, 1e-5);
        // What the stretch leaves: the node's own proportions on screen.
        const float onScreenX = n->getScaleX() * c.frameW / 750, onScreenY = n->getScaleY() * c.frameH / 1334;
        // Dividing by the node's own scale leaves only the remaining stretch, which has to be the
        // same on both axes.
        EXPECT_NEAR(onScreenX / c.ownX, onScreenY / c.ownY, 1e-4);

        Node* w = Node::create();
        CommonFunction::AdaptiveUIWidth(w);
        EXPECT_NEAR(w->getScaleY(), c.widthY, 1e-5);
    }
}

TEST_F(NodeHelpers, VisibleRectFollowsTheViewOnEveryCall) {
    EXPECT_EQ(VisibleRect::getVisibleRect().size, engine::Size(750, 1334));
    EXPECT_EQ(VisibleRect::center(), Vec2(375, 667));

    // A frame change without any refresh call: the next reading already sees it.
    view()->setFrameSize(1500, 1334);
    view()->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::NO_BORDER);
    // NO_BORDER uses the larger of the two scales, here 2 from the width. Only 1334/2 = 667 units
    // of height fit the frame, centred, so the visible part starts at (1334 - 667)/2 = 333.5.
    const engine::Rect r = VisibleRect::getVisibleRect();
    ASSERT_EQ(r.origin, Vec2(0, 333.5f));
    ASSERT_EQ(r.size, engine::Size(750, 667));
    // The points build on the visible origin, not on 0: the top is 333.5 + 667 = 1000.5, while the
    // centre stays at 667 because the cut is the same above and below.
    struct { Vec2 got, want; const char* name; } points[] = {
        {VisibleRect::left(), {0, 667}, "left"},
        {VisibleRect::right(), {750, 667}, "right"},
        {VisibleRect::top(), {375, 1000.5f}, "top"},
        {VisibleRect::bottom(), {375, 333.5f}, "bottom"},
        {VisibleRect::center(), {375, 667}, "center"},
        {VisibleRect::leftTop(), {0, 1000.5f}, "leftTop"},
        {VisibleRect::rightTop(), {750, 1000.5f}, "rightTop"},
        {VisibleRect::leftBottom(), {0, 333.5f}, "leftBottom"},
        {VisibleRect::rightBottom(), {750, 333.5f}, "rightBottom"},
    };
    for (const auto& p : points) EXPECT_EQ(p.got, p.want) << p.name;
}

TEST_F(NodeHelpers, RoundRectClipsTheCornersOnly) {
    Node* cover = Node::create();
    cover->setContentSize(engine::Size(200, 100));
    cover->setPosition(Vec2(10, 20));
    // The node covers x 10 to 210 and y 20 to 120. It becomes a child of the clip, which stays at
    // its own origin, so the stencil has to be drawn at the node's position for the two to line
    // up.
    engine::ClippingNode* clip = CommonFunction::drawRoundRect(cover, 8, 100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(cover->getParent(), clip);
    EXPECT_EQ(cover->getLocalZOrder(), 1);
    EXPECT_FALSE(clip->isInverted());
    EXPECT_EQ(clip->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(clip->getContentSize(), engine::Size(200, 100));

    auto* stencil = dynamic_cast<engine::DrawNode*>(clip->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getPosition(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(stencil->getLineWidth(), 2);
    ASSERT_EQ(stencil->getShapes().size(), 1u);
    const auto& points = stencil->getShapes()[0].points;
    // Each corner arc of 100 segments has 101 points, as both ends are included. The straight
    // edges need no points of their own; they join the end of one arc to the start of the next.
    ASSERT_EQ(points.size(), 4u * 101);
    // Whole-number offsets from the corner centres; the polygon starts on the right edge.
    EXPECT_EQ(points.front(), Vec2(210, 112));
    // With radius 8 the first corner centre is (202, 112). The arc runs from (210, 112) on the
    // right edge to (202, 120) on the top edge.
    EXPECT_EQ(points[100], Vec2(202, 120));
    for (const Vec2& p : points) {
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_GE(p.x, 10);
        EXPECT_LE(p.x, 210);
        EXPECT_GE(p.y, 20);
        EXPECT_LE(p.y, 120);
    }

    auto inside = [&](Vec2 p) { return stencil->colorAt(p).a > 0; };
    EXPECT_TRUE(inside({110, 70}));   // centre
    EXPECT_TRUE(inside({11, 70}));    // left edge, middle
    EXPECT_TRUE(inside({110, 119}));  // top edge, middle
    // Each point is half a unit inside the box but beyond the arc: (10.5, 20.5) is 7.5 away from
    // the centre (18, 28) on both axes, about 10.6 in all, more than the radius of 8.
    for (Vec2 corner : {Vec2(10.5f, 20.5f), Vec2(209.5f, 20.5f), Vec2(10.5f, 119.5f), Vec2(209.5f, 119.5f)})
        EXPECT_FALSE(inside(corner)) << corner.x << "," << corner.y;
    EXPECT_FALSE(inside({5, 70}));  // outside the node

    // With no node there is nothing to clip, so no clip node is made either.
    EXPECT_EQ(CommonFunction::drawRoundRect(nullptr, 8, 100), nullptr);
}

} // namespace
