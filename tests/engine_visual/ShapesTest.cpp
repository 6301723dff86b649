// Clipping nodes and draw nodes, kept as geometry that tests read back.
#include <string>
#include <vector>
#include "VisualTest.h"
#include "actions/ActionInterval.h"
#include "scene/Scene.h"
#include "visual/Capture.h"
#include "visual/ClippingNode.h"
#include "visual/DrawNode.h"
#include "visual/Image.h"
#include "visual/Sprite.h"

using namespace engine;
using namespace visualtest;

namespace {

// Checks clipping nodes and draw nodes by reading back their state, their shapes and the pixels of
// captures. Recorder writes its enter and exit calls to a log that the test owns, which makes the
// life cycle of a stencil visible. A stencil has the clipping node as its parent, and enters and
// exits with it, but is not counted among the children. The capture test lets masks of known alpha
// decide which columns of a red sprite remain.
class Recorder : public Node {
public:
    static Recorder* create(std::vector<std::string>* log) {
        auto* r = new Recorder();
        r->_log = log;
        r->init();
        r->autorelease();
        return r;
    }
    void onEnter() override {
        Node::onEnter();
        _log->push_back("enter");
    }
    void onExit() override {
        _log->push_back("exit");
        Node::onExit();
    }

private:
    // Borrowed, not owned: the vector must exist for as long as the node can still enter or exit.
    std::vector<std::string>* _log = nullptr;
};

class ShapesTest : public VisualTest {};

TEST_F(ShapesTest, TheStencilFollowsTheClippingNodeWithoutBeingAChild) {
    std::vector<std::string> log;
    Recorder* stencil = Recorder::create(&log);
    ClippingNode* clip = ClippingNode::create(stencil);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getStencil(), stencil);
    EXPECT_FALSE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 1);
    clip->setInverted(true);
    clip->setAlphaThreshold(0);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0);
    EXPECT_EQ(clip->getChildrenCount(), 0u);
    EXPECT_EQ(stencil->getParent(), clip) << "its transform follows the clipping node";
    // The stencil does not count as content; only an added child does.
    EXPECT_FALSE(clip->hasContent());
    clip->addChild(Node::create());
    EXPECT_TRUE(clip->hasContent());

    clip->setPosition(100, 0);
    // Started before the node is in the scene; it moves once the stencil has entered together with
    // its clipping node.
    stencil->runAction(MoveBy::create(1, Vec2(10, 0)));
    scene()->addChild(clip);
    EXPECT_EQ(log, (std::vector<std::string>{"enter"}));
    step(1);
    EXPECT_NEAR(stencil->getPositionX(), 10, 0.01) << "a running stencil's actions run";
    // The clipping node's 100 plus the 10 moved, so the stencil's transform includes that of its
    // parent.
    EXPECT_NEAR(stencil->convertToWorldSpace(Vec2::ZERO).x, 110, 0.01);

    Recorder* second = Recorder::create(&log);
    // The clipping node gives up the old stencil below, and the checks after that still read it.
    stencil->retain();
    // The first move is over by now. A fresh one is needed for the check that replacing the
    // stencil stops running actions.
    stencil->runAction(MoveBy::create(1, Vec2(10, 0)));
    clip->setStencil(second);
    // The old stencil exits before the new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit", "enter"}));
    EXPECT_EQ(stencil->getParent(), nullptr);
    EXPECT_EQ(stencil->getNumberOfRunningActions(), 0u) << "a replaced stencil is cleaned up";
    stencil->release();
    clip->removeFromParent();
    EXPECT_EQ(log.back(), "exit");
    EXPECT_FALSE(second->isRunning());
}

TEST_F(ShapesTest, DrawNodeKeepsItsShapes) {
    // 3 is the default line width, which drawLine() uses and stores as a radius of 1.5.
    DrawNode* d = DrawNode::create(3);
    ASSERT_NE(d, nullptr);
    const Vec2 square[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)};
    d->drawPolygon(square, 4, Color4F(1, 0, 0, 1), 2, Color4F(0, 0, 1, 1));
    d->drawSegment(Vec2(20, 0), Vec2(30, 0), 1.5f, Color4F(0, 1, 0, 1));
    d->drawDot(Vec2(40, 40), 4, Color4F(1, 1, 1, 0.5f));
    d->drawLine(Vec2(0, 20), Vec2(5, 20), Color4F(0, 0, 0, 1));
    // Without points the call adds nothing, so five calls leave four shapes.
    d->drawPolygon(nullptr, 3, Color4F(), 0, Color4F());

    const auto& shapes = d->getShapes();
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0].kind, DrawNode::Shape::Kind::POLYGON);
    EXPECT_EQ(shapes[0].points, std::vector<Vec2>(square, square + 4));
    EXPECT_FLOAT_EQ(shapes[0].borderWidth, 2);
    EXPECT_EQ(shapes[1].kind, DrawNode::Shape::Kind::SEGMENT);
    EXPECT_FLOAT_EQ(shapes[1].radius, 1.5f);
    EXPECT_EQ(shapes[2].kind, DrawNode::Shape::Kind::DOT);
    EXPECT_EQ(shapes[3].kind, DrawNode::Shape::Kind::LINE);
    EXPECT_FLOAT_EQ(shapes[3].radius, 1.5f) << "half the line width";

    EXPECT_EQ(d->colorAt(Vec2(5, 5)), Color4F(1, 0, 0, 1)) << "inside the fill";
    // The point lies on the polygon's edge, where the border colour wins over the fill. The next
    // two points are 1 away from a segment of radius 1.5 and 3 away from a dot of radius 4.
    EXPECT_EQ(d->colorAt(Vec2(10, 5)), Color4F(0, 0, 1, 1)) << "on the border";
    EXPECT_EQ(d->colorAt(Vec2(25, 1)), Color4F(0, 1, 0, 1));
    EXPECT_EQ(d->colorAt(Vec2(40, 43)), Color4F(1, 1, 1, 0.5f));
    EXPECT_EQ(d->colorAt(Vec2(60, 60)).a, 0);

    // Painted into a capture of its content size (y up in the node, row 0 at the top).
    d->setContentSize(Size(12, 12));
    Image* image = utils::captureNode(d);
    ASSERT_NE(image, nullptr);
    // Row 6 from the top of 12 is y from 5 to 6 in the node, well inside the red fill and clear of
    // the border.
    EXPECT_EQ(image->getPixel(5, 6), Color4B(255, 0, 0, 255));
    d->clear();
    EXPECT_TRUE(d->getShapes().empty());
}

// In a capture, children of a clipping node show only where the stencil lets them through.
TEST_F(ShapesTest, CapturesClipChildrenToTheStencil) {
    // Stencil alpha by column: 0, 100, 200, 255; the content is a solid red 4 x 1 sprite.
    Picture mask = solidPicture(4, 1, Color4B(0, 0, 0, 0));
    mask.set(1, 0, Color4B(0, 0, 0, 100));
    mask.set(2, 0, Color4B(0, 0, 0, 200));
    mask.set(3, 0, Color4B(0, 0, 0, 255));
    const std::string maskFile = writePng("mask.png", mask);
    const std::string redFile = writePng("red.png", solidPicture(4, 1, Color4B(255, 0, 0, 255)));
    struct Case {
        const char* name;
        float threshold;
        bool inverted;
        std::vector<bool> shown;
    };
    // Threshold 0.5 lies at about 127 of 255, so alpha 100 is blocked and 200 passes. Threshold 1
    // does not ask for full alpha: any pixel drawn at all counts. Inverting that leaves only the
    // empty column 0.
    const Case cases[] = {
        {"threshold 1: any drawn pixel", 1, false, {false, true, true, true}},
        {"threshold 0.5", 0.5f, false, {false, false, true, true}},
        {"inverted", 1, true, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* stencil = Sprite::create(maskFile);
        // Puts the lower left corner at the node's origin. With the content placed the same way,
        // column x of mask, content and capture is the same column.
        stencil->setAnchorPoint(Vec2(0, 0));
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setContentSize(Size(4, 1));
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        Sprite* content = Sprite::create(redFile);
        content->setAnchorPoint(Vec2(0, 0));
        clip->addChild(content);
        Image* image = utils::captureNode(clip);
        ASSERT_NE(image, nullptr);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image->getPixel(x, 0).a, c.shown[static_cast<std::size_t>(x)] ? 255 : 0) << x;
    }
    // A round-cornered mask made of a draw node, as the program's rounded clipping does.
    DrawNode* shape = DrawNode::create();
    // Covers the left half of the 4 x 1 area. Only the outermost pixels are checked, away from the
    // edge at x = 2.
    const Vec2 left[4] = {Vec2(0, 0), Vec2(2, 0), Vec2(2, 1), Vec2(0, 1)};
    shape->drawSolidPolygon(left, 4, Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(shape);
    clip->setContentSize(Size(4, 1));
    Sprite* content = Sprite::create(redFile);
    content->setAnchorPoint(Vec2(0, 0));
    clip->addChild(content);
    Image* image = utils::captureNode(clip);
    EXPECT_EQ(image->getPixel(0, 0).a, 255);
    EXPECT_EQ(image->getPixel(3, 0).a, 0);
}

} // namespace
