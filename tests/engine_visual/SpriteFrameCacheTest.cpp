// Sprite sheets: frames from a property list and its texture, rotated and trimmed frames,
// removal by sheet and of unused frames.
#include "VisualTest.h"
#include "files/FileUtils.h"
#include "scene/Scene.h"
#include "support/ResourceEncoder.h"
#include "visual/Capture.h"
#include "visual/Image.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrame.h"
#include "visual/SpriteFrameCache.h"
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

using namespace engine;
using namespace visualtest;

namespace {

// O has zero alpha, so it serves both as the empty background of the sheet and as the value a
// capture is expected to hold where a sprite shows nothing.
const Color4B R(255, 0, 0, 255), G(0, 255, 0, 255), B(0, 0, 255, 255), W(255, 255, 255, 255), K(0, 0, 0, 255),
    Y(255, 255, 0, 255), M(255, 0, 255, 255), O(0, 0, 0, 0);

// The 4 x 3 texture of sheet.plist: "a" 2 x 2 at the top left (all green), "b" (3 x 2,
// top row R G B, bottom row W K Y) stored turned at x 2..3, "c" one magenta pixel at (0, 2).
Picture sheetPicture() {
    Picture p = solidPicture(4, 3, O);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) p.set(x, y, G);
    const Color4B top[3] = {R, G, B}, bottom[3] = {W, K, Y};
    // Column col of the upright picture becomes row col of the texture, a quarter turn clockwise:
    // the top row ends up on the right at x 3 and the bottom row at x 2. G, upright at (1, 0),
    // lands at (3, 1), and W, upright at (0, 1), lands at (2, 0).
    for (int col = 0; col < 3; ++col) {
        p.set(3, col, top[col]);
        p.set(2, col, bottom[col]);
    }
    p.set(0, 2, M);
    return p;
}

// Gives each test the sheet's property list and its texture as files side by side in the writable
// directory. Nothing is loaded into the frame cache here, so a test decides itself when and how
// the sheet is read.
class SpriteFrameCacheTest : public VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        cache = SpriteFrameCache::getInstance();
        plist = writablePath() + "sheet.plist";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // sheet that was not written.
        ASSERT_TRUE(writeFile(plist, readFixture("sheet.plist")));
        // The property list's texture is looked for under this name next to it, as the first test
        // checks through the texture cache's key.
        writePng("sheet.png", sheetPicture());
    }
    // Returns the pixels by row, row 0 at the top, so an expected picture can be written out the
    // way it looks. A node that gives no image yields an empty list, which shows up as a failed
    // comparison with the expected rows and not as a crash.
    std::vector<std::vector<Color4B>> captured(Sprite* s) {
        Image* image = utils::captureNode(s);
        std::vector<std::vector<Color4B>> out;
        if (!image) return out;
        for (int y = 0; y < image->getHeight(); ++y) {
            out.emplace_back();
            for (int x = 0; x < image->getWidth(); ++x) out.back().push_back(image->getPixel(x, y));
        }
        return out;
    }
    std::string plist;
    SpriteFrameCache* cache = nullptr;
};

// Checks the frames first as data, then as pixels drawn by sprites, since a wrong turn or offset
// can cancel out in one of the two and still show in the other.
TEST_F(SpriteFrameCacheTest, FramesOfASheetWithTheirTexture) {
    cache->addSpriteFramesWithFile(plist);
    ASSERT_EQ(cache->getSpriteFrameCount(), 3u);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(plist));
    SpriteFrame* a = cache->getSpriteFrameByName("a.png");
    SpriteFrame* b = cache->getSpriteFrameByName("b.png");
    SpriteFrame* c = cache->getSpriteFrameByName("c.png");
    // The checks below dereference all three frames, so the test must stop here if one is missing.
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(cache->getSpriteFrameByName("d.png"), nullptr);
    // Pointer equality shows that the frame shares the cached texture, stored under its full path,
    // and has no copy of its own.
    EXPECT_EQ(a->getTexture(), TextureCache::getInstance()->getTextureForKey(writablePath() + "sheet.png"));
    // The rectangle gives the upright size, 3 x 2, although the turned frame covers 2 x 3 pixels
    // of the texture, x 2..3 and y 0..2. Code that reads texture pixels must swap width and height
    // when isRotated() is true.
    EXPECT_TRUE(b->getRect().equals(Rect(2, 0, 3, 2)));
    EXPECT_TRUE(b->isRotated());
    // The offset runs from the centre of the untrimmed frame to the centre of the trimmed one,
    // with y up. In the 2 x 2 frame the pixel's centre is at 1 + 0.5 = 1.5 on both axes, so it
    // fills 1..2 by 1..2, the top right pixel. That is why the capture below has M at row 0,
    // column 1.
    EXPECT_EQ(c->getOffset(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(c->getOriginalSize(), Size(2, 2));

    using Rows = std::vector<std::vector<Color4B>>;
    Sprite* sa = Sprite::createWithSpriteFrameName("a.png");
    Sprite* sb = Sprite::createWithSpriteFrameName("b.png");
    Sprite* sc = Sprite::createWithSpriteFrameName("c.png");
    ASSERT_TRUE(sa && sb && sc);
    EXPECT_EQ(sb->getContentSize(), Size(3, 2));
    EXPECT_EQ(sc->getContentSize(), Size(2, 2)) << "a trimmed frame keeps its untrimmed size";
    EXPECT_EQ(captured(sa), (Rows{{G, G}, {G, G}}));
    EXPECT_EQ(captured(sb), (Rows{{R, G, B}, {W, K, Y}})) << "a turned frame shows upright";
    EXPECT_EQ(captured(sc), (Rows{{O, M}, {O, O}})) << "the trimmed pixel sits at its offset";

    // Going from the 2 x 2 frame to the 3 x 2 one must change the content size too, or the capture
    // would not have three columns.
    sa->setSpriteFrame("b.png");
    EXPECT_EQ(captured(sa), (Rows{{R, G, B}, {W, K, Y}}));
    // An unknown name is expected to leave the sprite with the frame it had, here b.
    sa->setSpriteFrame("no such frame");
    EXPECT_TRUE(sa->isFrameDisplayed(b));
}

// Follows the count through one sheet and one frame added by hand: 3 from the sheet, 4 with
// own.png, 3 without a.png, 1 after the sheet is removed, 4 after it is loaded again.
TEST_F(SpriteFrameCacheTest, ASheetIsReadOnceAndRemovedTogether) {
    cache->addSpriteFramesWithFile(plist);
    // This frame uses the sheet's texture but is not named in the property list, so it shows that
    // removal goes by the sheet's frame names and not by texture.
    SpriteFrame* own = SpriteFrame::createWithTexture(cache->getSpriteFrameByName("a.png")->getTexture(), Rect(0, 0, 1, 1));
    cache->addSpriteFrame(own, "own.png");
    // Taking out one frame leaves the sheet marked as loaded. The next load therefore does
    // nothing, and a.png stays away until the whole sheet is removed.
    cache->removeSpriteFrameByName("a.png");
    cache->addSpriteFramesWithFile(plist);
    EXPECT_EQ(cache->getSpriteFrameByName("a.png"), nullptr) << "a loaded sheet is not read again";
    cache->removeSpriteFramesFromFile(plist);
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache->getSpriteFrameByName("own.png"), own);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(plist));
    // The sheet's three frames, a.png among them, join own.png, which makes 4.
    cache->addSpriteFramesWithFile(plist);
    EXPECT_EQ(cache->getSpriteFrameCount(), 4u) << "after removal the sheet loads again";
}

// A frame counts as unused when the cache alone holds a reference to it. The frames hold their
// texture in turn, so frames have to be cleared before textures for both to go.
TEST_F(SpriteFrameCacheTest, UnusedFramesAndTexturesGo) {
    cache->addSpriteFramesWithFile(plist);
    frames(1); // the frames' autoreleased references go at the frame's end
    SpriteFrame* b = cache->getSpriteFrameByName("b.png");
    b->retain(); // held by someone else
    // a.png and c.png go, while b.png stays because of the extra reference taken above.
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache->getSpriteFrameByName("b.png"), b);
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 1u) << "the kept frame holds the sheet's texture";
    // Gives back the test's own reference, leaving the cache's. The next removal may destroy the
    // frame, so b must not be used after it, and the checks that follow look at counts alone.
    b->release();
    cache->removeUnusedSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
}

// Takes a sheet's texture from an explicit path, then reads the same sheet from an encoded file,
// and last gives the cache input it has to refuse without losing the frames it holds.
TEST_F(SpriteFrameCacheTest, OtherWaysToNameTheTextureAndEncodedSheets) {
    // An explicit texture file, and a sheet stored encoded (read through the resource decoder).
    writePng("other.png", solidPicture(4, 3, K));
    // other.png is black all over while sheet.png is green at (0, 0), so the colour of that one
    // pixel tells which of the two files the frames were given.
    cache->addSpriteFramesWithFile(plist, writablePath() + "other.png");
    EXPECT_EQ(cache->getSpriteFrameByName("a.png")->getTexture()->getPixelAt(0, 0), K);
    // Empties the cache, so that the 3 frames counted next can have come from the encoded sheet
    // alone.
    cache->removeSpriteFrames();

    const std::string encoded = writablePath() + "encoded.plist";
    ASSERT_TRUE(testsupport::writeEncodedFile(encoded, readFixture("sheet.plist")));
    cache->addSpriteFramesWithFile(encoded);
    ASSERT_EQ(cache->getSpriteFrameCount(), 3u);
    EXPECT_EQ(cache->getSpriteFrameByName("a.png")->getTexture()->getPixelAt(0, 0), G);

    // The text breaks off with its elements still open and must be refused, although the texture
    // passed with it is a good one.
    EXPECT_FALSE(cache->addSpriteFramesWithFileContent("<plist><dict>", cache->getSpriteFrameByName("a.png")->getTexture()));
    // A missing file is expected to add nothing and remove nothing, so the count stays at 3.
    cache->addSpriteFramesWithFile(writablePath() + "missing.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
}

// The older and newer sheet formats name the same facts differently.
TEST_F(SpriteFrameCacheTest, SheetFormatsZeroToThree) {
    // One texture serves all the cases and is passed in directly, so the sheets built below need
    // not name a texture file.
    Texture2D* texture = TextureCache::getInstance()->addImage(writablePath() + "sheet.png");
    ASSERT_NE(texture, nullptr);
    // Wraps the keys of a single frame, f.png, in the smallest sheet the cases need. The frame
    // argument is raw property list text, because the key names differ from format to format.
    auto sheet = [](int format, const std::string& frame) {
        return "<plist version=\"1.0\"><dict><key>frames</key><dict><key>f.png</key><dict>" + frame +
               "</dict></dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
               "</integer></dict></dict></plist>";
    };
    // One sheet and the values its frame must have once read, the same four whatever the format
    // calls them.
    struct Case {
        const char* name;
        std::string plist;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    // Three rows need a closer look. Format 0 gives an original width of -4 and is expected to
    // read as 4, so the sign is dropped. Without a source size the rectangle's 2 x 1 is taken. In
    // the last row inf, nan and 1e39, which is above the float maximum of about 3.4e38, become 0,
    // and the original size follows the rectangle to 2 x 0.
    const Case cases[] = {
        {"format 0", sheet(0, "<key>x</key><real>1</real><key>y</key><real>2</real><key>width</key><real>3</real>"
                              "<key>height</key><real>1</real><key>offsetX</key><real>0.5</real><key>offsetY</key>"
                              "<real>-1</real><key>originalWidth</key><real>-4</real><key>originalHeight</key><real>3</real>"),
         Rect(1, 2, 3, 1), false, Vec2(0.5f, -1), Size(4, 3)},
        {"format 1", sheet(1, "<key>frame</key><string>{{0,1},{2,2}}</string><key>offset</key><string>{1,0}</string>"
                              "<key>sourceSize</key><string>{4,2}</string>"),
         Rect(0, 1, 2, 2), false, Vec2(1, 0), Size(4, 2)},
        {"format 3", sheet(3, "<key>textureRect</key><string>{{2,0},{3,2}}</string><key>spriteSize</key>"
                              "<string>{3,2}</string><key>spriteOffset</key><string>{0,1}</string>"
                              "<key>spriteSourceSize</key><string>{3,4}</string><key>textureRotated</key><true/>"),
         Rect(2, 0, 3, 2), true, Vec2(0, 1), Size(3, 4)},
        {"no source size: the rectangle's", sheet(2, "<key>frame</key><string>{{0,0},{2,1}}</string>"),
         Rect(0, 0, 2, 1), false, Vec2(), Size(2, 1)},
        {"numbers no float holds read as 0",
         sheet(1, "<key>frame</key><string>{{inf,1},{2,nan}}</string><key>offset</key><string>{1e39,-1}</string>"),
         Rect(0, 1, 2, 0), false, Vec2(0, -1), Size(2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case names its frame f.png, so the one from the round before has to go first, or a
        // stale frame could answer the lookup.
        cache->removeSpriteFrames();
        ASSERT_TRUE(cache->addSpriteFramesWithFileContent(c.plist, texture));
        SpriteFrame* f = cache->getSpriteFrameByName("f.png");
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->getRect().equals(c.rect));
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffset(), c.offset);
        EXPECT_EQ(f->getOriginalSize(), c.original);
    }
    EXPECT_FALSE(cache->addSpriteFramesWithFileContent(sheet(7, ""), texture)) << "an unknown format";
    // A format that no int holds is refused before it is converted.
    for (const char* format : {"1e10", "-3e9", "nan", "inf"}) {
        std::string text = sheet(0, "");
        // The helper takes an int and cannot produce these texts, so the finished sheet is
        // patched: the 20 characters of the format element are swapped for one with the raw text.
        // 1e10 and -3e9 lie outside the 32-bit range, which ends near 2.1e9 either way.
        text.replace(text.find("<integer>0</integer>"), 20, std::string("<integer>") + format + "</integer>");
        EXPECT_FALSE(cache->addSpriteFramesWithFileContent(text, texture)) << format;
    }
}

} // namespace
