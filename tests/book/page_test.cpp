// Pages built from book folders: the picture, sprites, frame and touch animations, alpha touches.
#include "BookTest.h"
#include "Book/BookPageContent.h"
#include "Book/BookPageSprite.h"
#include "Book/BookPlayControl.h"
#include "actions/Action.h"
#include "scene/GLView.h"
#include "visual/Texture2D.h"

using zuvo::BookLoadControl;
using zuvo::BookPageContent;
using zuvo::BookPageSprite;
using zuvo::BookPlayControl;

namespace {

// Builds pages from the current book's descriptions and checks the node tree, the running actions,
// the sounds and the deciphered files. A test first opens or writes a book, then show() turns one
// description into a page on the running scene, and stepping the clock or tapping drives it.
// Sprites are found by tag below the page's picture, so a page without a picture has none to look
// up. The later fixtures add generated pictures with known alpha values, and a host handler that
// passes deciphered bytes back through GameDataManager.
class Page : public booktest::BookTest {
protected:
    // The book must be opened first, since the page list belongs to the singleton. The scene keeps
    // the page alive; calling this again adds another page beside the earlier one.
    BookPageContent* show(int index) {
        const auto& pages = BookLoadControl::getInstance()->detail.pages;
        auto* page = BookPageContent::create(1, pages.at(index), nullptr);
        scene()->addChild(page);
        return page;
    }
    // Null when no child carries the tag or the child is not a book sprite. The picture is used
    // unchecked, so callers need a page that has one.
    static BookPageSprite* sprite(BookPageContent* page, int tag) {
        return dynamic_cast<BookPageSprite*>(page->getBackground()->getChildByTag(tag));
    }
    static std::vector<std::string> playing() {
        std::vector<std::string> names;
        // For a path without a slash, npos + 1 wraps to 0 and the whole path is kept.
        for (const auto& i : engine::AudioEngine::getAudioInfos())
            names.push_back(i.filePath.substr(i.filePath.find_last_of('/') + 1));
        return names;
    }
    // Taps are given in world coordinates; going through the node keeps a tap on the same spot of
    // a picture however it is scaled or placed.
    engine::Vec2 world(engine::Node* n, float x, float y) { return n->convertToWorldSpace(engine::Vec2(x, y)); }
};

TEST_F(Page, PictureFillsTheDesignWidthWithItsSpritesOnIt) {
    openSampleBook(1001);
    auto* page = show(0);
    engine::Node* bg = page->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getName(), "pageImageView");
    // The picture is scaled by its width, 750 / 1136 or about 0.66, and centred in the 750 x 1334
    // window.
    EXPECT_FLOAT_EQ(bg->getScale(), 750.0f / 1136);
    EXPECT_EQ(bg->getPosition(), engine::Vec2(375, 667));
    // The first record is the picture's own; the other two are sprites on it.
    EXPECT_EQ(bg->getChildrenCount(), 2u);
    auto* sun = sprite(page, 1);
    ASSERT_NE(sun, nullptr);
    // Portrait window: positions scale by H / 1136 and W / 640.
    EXPECT_NEAR(sun->getPositionX(), 900.0f * 1334 / 1136, 1e-3);
    EXPECT_NEAR(sun->getPositionY(), 520.0f * 750 / 640, 1e-3);
    EXPECT_EQ(sun->getLocalZOrder(), 2);
}

// In this landscape window x scales by 2048 / 1136 and y by 1536 / 640, so (568, 320) lands on
// (1024, 768). As in portrait, the longer side goes with 1136. A coordinate of 0 counts as absent:
// (0, 500) leaves the sprite at the origin.
TEST_F(Page, SpritePositionsFollowTheWindowAndNeedBothCoordinates) {
    auto* view = director()->getOpenGLView();
    view->setFrameSize(2048, 1536);
    view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    std::string folder = makeBook(R"([{"page":{"image":"","spriteset":[
        {"sprite":{"image":"dot.png"}},
        {"sprite":{"image":"dot.png","tag":"1","position":{"x":"568","y":"320"}}},
        {"sprite":{"image":"dot.png","tag":"2","position":{"x":"0","y":"500"}}}]}}])");
    booktest::writePng(folder + "/dot.png", 4, 4, [](int, int) { return 0xFF0000FFu; });
    auto* page = show(0);
    ASSERT_NE(page->getBackground(), nullptr);
    EXPECT_EQ(sprite(page, 1)->getPosition(), engine::Vec2(1024, 768));
    EXPECT_EQ(sprite(page, 2)->getPosition(), engine::Vec2(0, 0));
}

// The first page names a picture that doesn't exist, and the second has no picture name and a
// first sprite whose file is missing; neither gets a background. The third has its picture, but
// both of its further sprites fail to load, so it has no children.
TEST_F(Page, MissingFilesGiveMissingSpritesAndAnEmptyPage) {
    std::string folder = makeBook(R"([
        {"page":{"image":"gone.png","spriteset":[{"sprite":{"image":"x.png"}},{"sprite":{"image":"dot.png","tag":"1"}}]}},
        {"page":{"image":"","spriteset":[{"sprite":{"image":"gone.png"}}]}},
        {"page":{"image":"bg.png","spriteset":[{"sprite":{"image":"bg.png"}},{"sprite":{"image":"gone.png","tag":"1"}},
          {"sprite":{"image":"","tag":"2"}}],
          "animationgroupset":[{"animationgroup":[{"spritetag":"1","animationtype":"spawn","animationset":[]}]}]}}])");
    booktest::writePng(folder + "/bg.png", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    EXPECT_EQ(show(0)->getBackground(), nullptr);
    EXPECT_EQ(show(1)->getBackground(), nullptr);
    auto* page = show(2);
    ASSERT_NE(page->getBackground(), nullptr);
    EXPECT_EQ(page->getBackground()->getChildrenCount(), 0u);
    // The animation group names tag 1, whose sprite was never made. Running on for two frames
    // shows that a group without its target does no harm.
    frames(2);
}

TEST_F(Page, AutoAnimationsStartWithThePageAndTouchOnlyGroupsRunNothing) {
    openSampleBook(1001);
    auto* page = show(0);
    auto* bird = sprite(page, 2);
    auto* sun = sprite(page, 1);
    ASSERT_TRUE(bird && sun);
    EXPECT_EQ(sun->getNumberOfRunningActions(), 0u);  // its only group is touch-only
    ASSERT_EQ(bird->getNumberOfRunningActions(), 1u);
    ASSERT_NE(bird->getGroupList(), nullptr);
    // The frame animation shows the sheet's frames one after the other, 0.15 s each.
    frames(2);
    // The frames are regions of a single texture, so the texture pointer must stay the same while
    // the rectangle moves.
    engine::Texture2D* sheet = bird->getTexture();
    EXPECT_EQ(bird->getTextureRect().origin.x, 0);
    step(0.16f);
    EXPECT_EQ(bird->getTexture(), sheet);
    EXPECT_EQ(bird->getTextureRect().origin.x, 64);
    // About 0.46 s have passed, which is three whole frames of 0.15 s; the frame at index 3 starts
    // at 3 x 64 = 192.
    step(0.3f);
    EXPECT_EQ(bird->getTextureRect().origin.x, 192);
}

// "sun.png" has 7 characters, fewer than the 9 of an ending such as "_0000.png", so no frame names
// can be formed from it and the action is null. A frame count of 0 and an unknown style give null
// as well, so callers must expect null.
TEST_F(Page, FrameAnimationNeedsANameLongerThanItsFrameSuffix) {
    openSampleBook(1001);
    auto* control = BookPlayControl::getInstance();
    zuvo::BookPageSpriteModel shortName;
    shortName.image = "sun.png";
    auto* sun = control->createBookSprite(1, shortName);
    ASSERT_NE(sun, nullptr);
    zuvo::BookPageAnimationModel a;
    a.style = "animation";
    a.property.framecount = 4;
    EXPECT_EQ(control->createAction(sun, a), nullptr);
    zuvo::BookPageSpriteModel bird;
    bird.image = "bird_0000.png";
    auto* birdSprite = control->createBookSprite(1, bird);
    EXPECT_NE(control->createAction(birdSprite, a), nullptr);
    a.property.framecount = 0;
    EXPECT_EQ(control->createAction(birdSprite, a), nullptr);
    a.style = "wobble";
    // The count is valid again, which leaves the unknown style as the sole reason for the null.
    a.property.framecount = 4;
    EXPECT_EQ(control->createAction(birdSprite, a), nullptr);
}

// 2.7 is cut to 2 runs of 1.5 s, 3.0 s in all: still running at 2.9 s and finished at 3.2 s. A
// third run, even a partial one, would still be active by then.
TEST_F(Page, RepeatRunsOnlyTheFirstActionTheWholeNumberOfTimes) {
    openSampleBook(1001);
    auto* page = show(1);  // cloud: "repeat" 2.7 times of a 1.5 s move and a fade
    auto* cloud = sprite(page, 3);
    ASSERT_NE(cloud, nullptr);
    step(2.9f);
    EXPECT_EQ(cloud->getNumberOfRunningActions(), 1u);
    step(0.3f);
    EXPECT_EQ(cloud->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(cloud->getPositionX(), 800, 1e-3);
    EXPECT_EQ(cloud->getOpacity(), 255);  // the fade never ran
}

// The second page has no picture name, so its first sprite record becomes the background. It stays
// a full book sprite with its own sound, which is why the cast must succeed.
TEST_F(Page, FirstSpriteServesAsThePictureAndSpeaksWhereItIsOpaque) {
    openSampleBook(1001);
    auto* page = show(1);
    auto* picture = dynamic_cast<BookPageSprite*>(page->getBackground());
    ASSERT_NE(picture, nullptr);
    frames(1);
    tap(world(picture, 500, 320));
    EXPECT_EQ(playing(), std::vector<std::string>{"hill.wav"});
}

// A book whose pictures have known alpha values, for testing touches to the pixel. The files have
// to be written before show(), because building the page loads them.
class AlphaTouch : public Page {
protected:
    void SetUp() override {
        Page::SetUp();
        // Sprite 1: left half alpha 49, right half alpha 50; touching it animates sprite 2.
        folder = makeBook(R"([{"page":{"image":"bg.png","spriteset":[
            {"sprite":{"image":"bg.png"}},
            {"sprite":{"image":"half.png","sound":"beep.wav","tag":"1","position":{"x":"568","y":"320"}}},
            {"sprite":{"image":"half.png","tag":"2","position":{"x":"300","y":"300"}}}],
          "animationgroupset":[{"animationgroup":[
            {"event":"","spritetag":"1","animationtype":"sequence","animationset":[]},
            {"event":"receive","spritetag":"2","animationtype":"sequence","animationset":[
              {"animation":{"style":"rotateby","category":"touch","property":{"duration":"1","angle":"90"}}}]}]}]}}])");
        booktest::writePng(folder + "/bg.png", 1136, 640, [](int, int) { return 0xFFFFFFFFu; });
        // The last byte is the alpha: 0x31 is 49 and 0x32 is 50, on either side of the limit.
        booktest::writePng(folder + "/half.png", 100, 100, [](int x, int) { return x < 50 ? 0x00FF0031u : 0x00FF0032u; });
        std::filesystem::copy_file(sampleBook(1001) + "/chirp.wav", folder + "/beep.wav");
        page = show(0);
        frames(1);
    }
    std::string folder;
    // Owned by the scene, not by the fixture.
    BookPageContent* page = nullptr;
};

// Column 25 lies in the half with alpha 49 and column 75 in the half with alpha 50. A touch on the
// transparent half must start neither the sound nor the other sprite's rotation.
TEST_F(AlphaTouch, Alpha49IsTransparentAndAlpha50Opaque) {
    auto* speaker = sprite(page, 1);
    auto* other = sprite(page, 2);
    ASSERT_TRUE(speaker && other);
    tap(world(speaker, 25, 50));
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    tap(world(speaker, 75, 50));
    EXPECT_EQ(playing(), std::vector<std::string>{"beep.wav"});
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    step(1.1f);
    EXPECT_NEAR(other->getRotation(), 90, 1e-3);
}

// The far edges (x = width, y = height) lie inside the sprite's box but past its last pixel:
// they read as transparent instead of a pixel of the next row or past the picture.
TEST_F(AlphaTouch, FarEdgesOfAnOpaqueSpriteAreTransparent) {
    booktest::writePng(folder + "/solid.png", 4, 3, [](int, int) { return 0xFF0000FFu; });
    zuvo::BookPageSpriteModel model;
    model.image = "solid.png";
    model.sound = "beep.wav";
    auto* solid = BookPlayControl::getInstance()->createBookSprite(1, model);
    ASSERT_NE(solid, nullptr);
    solid->setAnchorPoint(engine::Vec2(0, 0));
    solid->setPosition(100, 200);  // whole numbers: the points below land exactly on the edges
    scene()->addChild(solid);
    frames(1);
    // Taking off the position (100, 200) gives the point in the picture: (103.5, 202.5) is column
    // 3, row 2, the last pixel of the 4 x 3 picture, while x = 104 gives column 4, which doesn't
    // exist.
    const struct {
        float x, y;
        bool hit;
    } cases[] = {
        {103.5f, 202.5f, true}, {100, 200, true},
        {104, 200, false},      // x = width, bottom row
        {104, 202, false},      // x = width, top row: the next row would be outside the picture
        {102, 203, false},      // y = height
        {104, 203, false},      // both
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(solid->AlphaTouchCheck(engine::Vec2(c.x, c.y)), c.hit);
        // Ends the sound of the previous case, so the count below belongs to this tap alone.
        engine::AudioEngine::stopAll();
        tap(engine::Vec2(c.x, c.y));
        EXPECT_EQ(playing().size(), c.hit ? 1u : 0u);
    }
}

// The new touch replaces the running sound and doesn't play over it: the id changes, yet one sound
// is playing.
TEST_F(AlphaTouch, ASecondTouchRestartsTheSound) {
    auto* speaker = sprite(page, 1);
    tap(world(speaker, 75, 50));
    int first = speaker->getSoundId();
    tap(world(speaker, 75, 50));
    EXPECT_NE(speaker->getSoundId(), first);
    EXPECT_EQ(playing().size(), 1u);
}

} // namespace

namespace {

// Here the host's deciphering returns the file's bytes unchanged. The result doesn't travel in the
// return value, which is an empty text, but through setDecryptedData, where the caller picks it
// up.
class Decipher : public booktest::BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        makeBook("[]");
        host.on("org/zuvo/app/CryptoHelper", "decryptRes", [this](const engine::HostCall& c) -> engine::JavaValue {
            keys.push_back(std::get<std::string>(c.args.at(1)));
            std::string bytes = booktest::readFile(std::get<std::string>(c.args.at(0)));
            zuvo::GameDataManager::getInstance()->setDecryptedData(
                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
            return std::string();
        });
    }
    // One entry per host call, in order; an empty list proves that the host was not asked.
    std::vector<std::string> keys;
};

// Both calls return the same texture object, refilled from 2 pixels wide to 3 although the names
// differ. Whoever still holds the first picture therefore sees the second, so two deciphered
// pictures can't be kept side by side this way.
TEST_F(Decipher, PicturesShareOneCacheEntryRefilledEachTime) {
    BookLoadControl::getInstance()->detail.encryptKey = "book-key";
    std::string a = writablePath() + "a.png", b = writablePath() + "b.png";
    booktest::writePng(a, 2, 2, [](int, int) { return 0xFF0000FFu; });
    booktest::writePng(b, 3, 1, [](int, int) { return 0x00FF00FFu; });
    auto* control = BookPlayControl::getInstance();
    engine::Texture2D* first = control->decodeImgRes(a, "key_0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 2);
    engine::Texture2D* second = control->decodeImgRes(b, "key_1");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->getPixelsWide(), 3);
    EXPECT_EQ(keys, (std::vector<std::string>{"book-key", "book-key"}));
    EXPECT_EQ(control->decodeImgRes(writablePath() + "missing.png", "key_2"), nullptr);
}

// The first call fails for want of a key, since the file does exist. The folder name "v1.0"
// contains a dot on purpose: for "noext" the extension must be looked for in the file name alone,
// or the path would be split inside the folder name.
TEST_F(Decipher, SoundsNeedAConfiguredKeyAndLandBesideTheFile) {
    auto* control = BookPlayControl::getInstance();
    std::string sound = writablePath() + "v1.0/voice.mp3";
    booktest::writeFile(sound, "ID3 sound bytes");
    EXPECT_EQ(control->decodeSoundRes(sound), "");
    EXPECT_TRUE(keys.empty());  // no key of our own: the host is not asked
    control->setSoundKey("configured");
    std::string out = control->decodeSoundRes(sound);
    EXPECT_EQ(out, writablePath() + "v1.0/voice_0.mp3");
    EXPECT_EQ(booktest::readFile(out), "ID3 sound bytes");
    std::string bare = writablePath() + "v1.0/noext";
    booktest::writeFile(bare, "x");
    EXPECT_EQ(control->decodeSoundRes(bare), bare + "_0.mp3");
    EXPECT_EQ(control->decodeSoundRes(writablePath() + "missing.mp3"), "");
}

} // namespace

namespace {

TEST_F(Decipher, AnEncipheredPagePictureIsDecipheredByTheHostWhenTheBookHasAKey) {
    std::string folder = makeBook(R"([{"page":{"index":"0","image":"secret.png"}}])");
    std::string plain = writablePath() + "plain.png";
    booktest::writePng(plain, 8, 4, [](int, int) { return 0x336699FFu; });
    std::string bytes = booktest::readFile(plain);
    // The picture is stored with its bytes reversed, so it can't load as a PNG until the handler
    // below turns them round again.
    booktest::writeFile(folder + "/secret.png", std::string(bytes.rbegin(), bytes.rend()));
    // Replaces the handler that SetUp registered for the same method.
    host.on("org/zuvo/app/CryptoHelper", "decryptRes", [this](const engine::HostCall& c) -> engine::JavaValue {
        keys.push_back(std::get<std::string>(c.args.at(1)));
        std::string enciphered = booktest::readFile(std::get<std::string>(c.args.at(0)));
        std::string back(enciphered.rbegin(), enciphered.rend());
        zuvo::GameDataManager::getInstance()->setDecryptedData(reinterpret_cast<const unsigned char*>(back.data()),
                                                               static_cast<int>(back.size()));
        return std::string();
    });
    const auto& page = BookLoadControl::getInstance()->detail.pages.at(0);
    EXPECT_EQ(BookPageContent::create(1, page, nullptr)->getBackground(), nullptr);  // no key: no deciphering
    EXPECT_TRUE(keys.empty());
    // The key is looked up when a page is built, so setting it now affects the next create()
    // without reading the book again.
    BookLoadControl::getInstance()->detail.encryptKey = "k";
    auto* content = BookPageContent::create(1, page, nullptr);
    ASSERT_NE(content->getBackground(), nullptr);
    EXPECT_EQ(content->getBackground()->getContentSize(), engine::Size(8, 4));
    // A single entry: building the page asked the host once.
    EXPECT_EQ(keys, std::vector<std::string>{"k"});
}

} // namespace
