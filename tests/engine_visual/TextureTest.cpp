// Textures and their cache: decoded once and shared, keys, removal of unused textures.
#include <cstdio>
#include "VisualTest.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "visual/Image.h"
#include "visual/Sprite.h"
#include "visual/Texture2D.h"
#include "visual/TextureCache.h"

using namespace engine;
using namespace visualtest;

namespace {

class TextureTest : public VisualTest {};

// Asks for one file by full path and by bare name, through the cache and through sprites, and
// expects the same texture object each time.
TEST_F(TextureTest, AFileIsDecodedOnceAndShared) {
    const std::string path = writePng("tile.png", quadrants(4, 2));
    // The search path is what lets the bare name tile.png resolve to the full path that serves as
    // the key.
    FileUtils::getInstance()->addSearchPath(writablePath());
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* first = cache->addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), Size(4, 2));
    EXPECT_EQ(first->getPixelAt(0, 0), Color4B(255, 0, 0, 255));
    EXPECT_EQ(first->getAlphaAt(3, 1), 0);
    EXPECT_EQ(first->getPixels().size(), 4u * 2 * 4);
    // A bare name resolves to the same entry.
    EXPECT_EQ(cache->addImage("tile.png"), first);
    EXPECT_EQ(cache->getTextureForKey("tile.png"), first);
    // Made while the file still exists; sprite a is made after its removal, so it depends on the
    // cached texture.
    Sprite* b = Sprite::create("tile.png");
    // Gone from the disk: asking again must not decode again.
    std::remove(path.c_str());
    EXPECT_EQ(cache->addImage(path), first);
    Sprite* a = Sprite::create(path);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getTexture(), first);
    EXPECT_EQ(b->getTexture(), first);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    // 4 x 2 pixels of 4 bytes each make 32; a second copy would show as 64.
    EXPECT_EQ(cache->getTotalBytes(), 32u);
}

// Covers textures stored under a free key, then which ones survive when the unused are removed.
TEST_F(TextureTest, KeysRemovalAndUnusedTextures) {
    TextureCache* cache = TextureCache::getInstance();
    Image image;
    const Picture p = solidPicture(3, 3, Color4B(1, 2, 3, 255));
    ASSERT_TRUE(image.initWithRawData(p.rgba.data(), p.rgba.size(), 3, 3));
    Texture2D* keyed = cache->addImage(&image, "made-in-code");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache->addImage(&image, "made-in-code"), keyed) << "an existing key is kept";
    EXPECT_EQ(cache->getTextureForKey("made-in-code"), keyed);
    EXPECT_EQ(cache->getTextureFilePath(keyed), "made-in-code");
    EXPECT_EQ(cache->addImage(nullptr, "other"), nullptr);
    EXPECT_EQ(cache->addImage(writablePath() + "missing.png"), nullptr);

    Texture2D* used = cache->addImage(writePng("used.png", p));
    cache->addImage(writePng("unused.png", p));
    // The sprite's reference is what makes this texture count as used.
    Sprite* s = Sprite::createWithTexture(used);
    scene()->addChild(s);
    ASSERT_EQ(cache->getTextureCount(), 3u);
    // The keyed texture and unused.png are held by the cache alone and go, which takes the count
    // from 3 to 1. The pointer keyed must not be used from here on.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey(writablePath() + "used.png"), used);
    // Removing a texture a sprite still shows leaves the sprite's texture alive.
    cache->removeTextureForKey(writablePath() + "used.png");
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(s->getTexture()->getPixelAt(2, 2), Color4B(1, 2, 3, 255));
}

} // namespace
