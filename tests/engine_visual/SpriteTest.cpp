// Sprites: sources, sizes, texture rectangles, flips, captures of their pixels and the
// alpha hit test.
#include "VisualTest.h"
#include "scene/Scene.h"
#include "visual/Capture.h"
#include "visual/DrawNode.h"
#include "visual/Image.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrame.h"
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

using namespace engine;
using namespace visualtest;

namespace {

// A capture has nothing (0, 0, 0, 0) where the picture is transparent.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kClear(0, 0, 0, 0);

// Adds nothing to the shared fixture; each test writes the picture it needs and builds its sprites
// from that.
class SpriteTest : public VisualTest {};

// Goes through the ways to make a sprite and checks that each takes its content size from what it
// shows: the whole texture, a rectangle of it or a frame. Sources that cannot be loaded give null
// and not an empty sprite.
TEST_F(SpriteTest, SourcesAndSizes) {
    const std::string path = writePng("pic.png", quadrants(4, 2));
    Sprite* fromFile = Sprite::create(path);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getResourceName(), path);
    EXPECT_EQ(fromFile->getResourceType(), Sprite::ResourceType::FILE);
    EXPECT_EQ(fromFile->getContentSize(), Size(4, 2));
    EXPECT_EQ(fromFile->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Sprite::create(writablePath() + "nothing.png"), nullptr);
    EXPECT_EQ(Sprite::create(""), nullptr);

    // The size comes from the rectangle, 2 x 1, and not from the 4 x 2 texture behind it.
    Sprite* part = Sprite::createWithTexture(fromFile->getTexture(), Rect(2, 0, 2, 1));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(2, 1));
    EXPECT_EQ(part->getResourceName(), "");

    // A sprite without a picture is valid and has size 0 x 0; it takes size and resource name from
    // the first texture set on it.
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    empty->setTexture(path);
    EXPECT_EQ(empty->getContentSize(), Size(4, 2));
    EXPECT_EQ(empty->getResourceName(), path);
    empty->setTexture(writablePath() + "nothing.png");
    EXPECT_EQ(empty->getTexture(), fromFile->getTexture()) << "a failed load keeps the picture";

    // The frame covers the left half of the bottom row, so the sprite made from it is 2 x 1.
    SpriteFrame* frame = SpriteFrame::createWithTexture(fromFile->getTexture(), Rect(0, 1, 2, 1));
    Sprite* fromFrame = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_TRUE(fromFrame->isFrameDisplayed(frame));
    EXPECT_EQ(fromFrame->getContentSize(), Size(2, 1));
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
}

// Rows of an image as colours, row 0 at the top.
std::vector<std::vector<Color4B>> rows(const Image* image) {
    // One empty row is made for each line of the image, then filled from left to right. The image
    // must not be null, which the caller asserts before it comes here.
    std::vector<std::vector<Color4B>> out(static_cast<std::size_t>(image->getHeight()));
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x) out[static_cast<std::size_t>(y)].push_back(image->getPixel(x, y));
    return out;
}

using Rows = std::vector<std::vector<Color4B>>;

// A capture is as large as the node's content size and leaves out the node's own position, scale
// and rotation. One sprite goes through all the cases, so each round begins by undoing the one
// before.
TEST_F(SpriteTest, CaptureIsTheTexturePixelsScaledToTheContentSize) {
    Sprite* s = Sprite::create(writePng("pic.png", quadrants(2, 2)));
    ASSERT_NE(s, nullptr);
    // The node's own place in its parent does not matter.
    s->setPosition(300, 40);
    // If the capture applied the node's own transform, this scale and rotation would spoil every
    // expected picture below.
    s->setScale(3);
    s->setRotation(30);
    struct Case {
        const char* name;
        void (*prepare)(Sprite*);
        Rows expected;
    };
    // Stretching repeats whole pixels and does not blend them: from 2 to 4 columns, red and green
    // become red, red, green, green. A texture rectangle sets the content size as well, so the top
    // row alone gives an image one pixel high.
    const Case cases[] = {
        {"as loaded", [](Sprite*) {}, {{kRed, kGreen}, {kBlue, kClear}}},
        {"stretched to 4 x 2", [](Sprite* sp) { sp->setContentSize(Size(4, 2)); },
         {{kRed, kRed, kGreen, kGreen}, {kBlue, kBlue, kClear, kClear}}},
        {"flipped x", [](Sprite* sp) { sp->setFlippedX(true); }, {{kGreen, kRed}, {kClear, kBlue}}},
        {"flipped y", [](Sprite* sp) { sp->setFlippedY(true); }, {{kBlue, kClear}, {kRed, kGreen}}},
        {"texture rectangle of the top row", [](Sprite* sp) { sp->setTextureRect(Rect(0, 0, 2, 1)); }, {{kRed, kGreen}}},
        {"texture rectangle of one pixel, stretched",
         [](Sprite* sp) {
             // Setting the rectangle makes the content size 1 x 1, so the stretch has to come
             // after it. The pixel at (1, 1) is the transparent one, hence two clear pixels.
             sp->setTextureRect(Rect(1, 1, 1, 1));
             sp->setContentSize(Size(2, 1));
         },
         {{kClear, kClear}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s->setFlippedX(false);
        s->setFlippedY(false);
        // Setting the same texture again brings back the full rectangle and content size. Without
        // it the flipped case would still be 4 x 2 from the stretch before it.
        s->setTexture(s->getTexture());
        c.prepare(s);
        Image* image = utils::captureNode(s);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getWidth(), static_cast<int>(s->getContentSize().width));
        EXPECT_EQ(image->getHeight(), static_cast<int>(s->getContentSize().height));
        EXPECT_EQ(rows(image), c.expected);
    }
}

// Covers what the capture takes from the node besides its texture: tint, opacity and visible
// children.
TEST_F(SpriteTest, CaptureAppliesColourOpacityAndChildren) {
    Sprite* s = Sprite::create(writePng("white.png", solidPicture(4, 4, Color4B(255, 255, 255, 255))));
    ASSERT_NE(s, nullptr);
    // White times red gives pure red, and the opacity appears in alpha alone. The expected (255,
    // 0, 0, 128) shows that captured colours are not multiplied by alpha.
    s->setColor(Color3B(255, 0, 0));
    s->setOpacity(128);
    DrawNode* dot = DrawNode::create();
    // Node coordinates have y up and image rows run down, so this square at the lower right covers
    // columns 2..3 and rows 2..3 of the 4 x 4 image. It stays fully opaque, as the parent's
    // opacity is not handed on to it.
    dot->drawSolidRect(Vec2(2, 0), Vec2(4, 2), Color4F(0, 0, 1, 1));
    s->addChild(dot);
    Image* image = utils::captureNode(s);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getPixel(0, 0), Color4B(255, 0, 0, 128));
    EXPECT_EQ(image->getPixel(3, 3), Color4B(0, 0, 255, 255)) << "the child's square, bottom right";
    Image* alone = utils::captureNodeAlone(s);
    EXPECT_EQ(alone->getPixel(3, 3), Color4B(255, 0, 0, 128));
    // A hidden child must drop out of the capture, so the same pixel shows the sprite's own tinted
    // red again.
    dot->setVisible(false);
    EXPECT_EQ(utils::captureNode(s)->getPixel(3, 3), Color4B(255, 0, 0, 128));
    EXPECT_EQ(utils::captureNode(Sprite::create()), nullptr) << "no content, no image";
}

// The columns with alpha 49 and 50 pin down the threshold: a pixel counts as hit from alpha 50
// upwards.
TEST_F(SpriteTest, AlphaTouchAnswersByThePixelUnderThePoint) {
    // Alpha by column: 0, 49, 50, 255.
    Picture p = solidPicture(4, 1, Color4B(10, 10, 10, 0));
    p.set(1, 0, Color4B(10, 10, 10, 49));
    p.set(2, 0, Color4B(10, 10, 10, 50));
    p.set(3, 0, Color4B(10, 10, 10, 255));
    Sprite* s = Sprite::create(writePng("alpha.png", p));
    ASSERT_NE(s, nullptr);
    // With the anchor at the corner and a scale of 10, column n covers x from 100 + 10n to 110 +
    // 10n, and y runs from 200 to 210. So x 115 falls on column 1 with alpha 49 and misses, and x
    // 125 falls on column 2 with alpha 50 and hits. 95 and 145 lie outside the sprite.
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(100, 200);
    s->setScale(10);
    scene()->addChild(s);
    EXPECT_TRUE(s->AlphaTouchCheck(Vec2(105, 205))) << "the feature off: every point passes";
    s->setAlphaTouchEnable(true);
    ASSERT_NE(s->getAlphaTouchImage(), nullptr);
    const struct {
        float x;
        bool hit;
    } cases[] = {{105, false}, {115, false}, {125, true}, {135, true}, {145, false}, {95, false}};
    for (const auto& c : cases) EXPECT_EQ(s->AlphaTouchCheck(Vec2(c.x, 205)), c.hit) << c.x;
    // Switched off again, the check must pass the point over the fully transparent column, which
    // it refused a moment ago.
    s->setAlphaTouchEnable(false);
    EXPECT_TRUE(s->AlphaTouchCheck(Vec2(105, 205)));
}

} // namespace
