// How the picture and text widgets size and place their renderers.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "UiTest.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextField.h"
#include "visual/Label.h"
#include "visual/Sprite.h"

using namespace engine;
using namespace engine::ui;

namespace {

// picture.png is 64 x 32.
const Size kPicture(64, 32);

// Compares the content size before scaling and the scale separately. That tells the two ways of
// filling an area apart: plain scaling keeps the picture's size and changes the scale, while
// nine-slice changes the size and keeps the scale at 1.
void expectSprite(const Sprite* s, const Size& content, float sx, float sy, const Vec2& position) {
    EXPECT_EQ(s->getContentSize(), content);
    EXPECT_FLOAT_EQ(s->getScaleX(), sx);
    EXPECT_FLOAT_EQ(s->getScaleY(), sy);
    EXPECT_EQ(s->getPosition(), position);
}

// One picture widget seen through the same few calls.
struct PictureWidget {
    // Names the row in failure messages through SCOPED_TRACE.
    const char* name;
    std::function<Widget*()> make; // loads picture.png
    std::function<void(Widget*, bool)> setScale9;
    std::function<bool(Widget*)> isScale9;
    // Gives the sprite that shows the main picture, which for a slider is the bar and for a button
    // the normal state.
    std::function<Sprite*(Widget*)> renderer;
};

// The casts in a row are valid only for widgets made by that row's make or cloned from them, so a
// function must not be used with another row's widget.
const PictureWidget kPictureWidgets[] = {
    {"ImageView", [] { return ImageView::create("pics/picture.png"); },
     [](Widget* w, bool on) { static_cast<ImageView*>(w)->setScale9Enabled(on); },
     [](Widget* w) { return static_cast<ImageView*>(w)->isScale9Enabled(); },
     [](Widget* w) { return static_cast<ImageView*>(w)->getImageRenderer(); }},
    {"Button", [] { return Button::create("pics/picture.png"); },
     [](Widget* w, bool on) { static_cast<Button*>(w)->setScale9Enabled(on); },
     [](Widget* w) { return static_cast<Button*>(w)->isScale9Enabled(); },
     [](Widget* w) { return static_cast<Button*>(w)->getRendererNormal(); }},
    {"Slider", [] { return Slider::create("pics/picture.png", "pics/ball.png"); },
     [](Widget* w, bool on) { static_cast<Slider*>(w)->setScale9Enabled(on); },
     [](Widget* w) { return static_cast<Slider*>(w)->isScale9Enabled(); },
     [](Widget* w) { return static_cast<Slider*>(w)->getBarRenderer(); }},
};

} // namespace

class WidgetRenderersTest : public UiTest {};

// Takes each widget through the same states in order: size taken from the picture, size set by
// hand, nine-slice on and off, then a clone. The steps depend on each other, because each starts
// from the adaptation flag and size left by the one before.
TEST_F(WidgetRenderersTest, PictureWidgetsFollowThePictureUntilSizedThenScaleOrStretch) {
    for (const PictureWidget& kind : kPictureWidgets) {
        SCOPED_TRACE(kind.name);
        Widget* w = kind.make();
        ASSERT_NE(w, nullptr);
        // Fetched once and read again after nine-slice is turned on, so the widget has to keep the
        // same sprite through that change.
        Sprite* r = kind.renderer(w);
        EXPECT_EQ(w->getContentSize(), kPicture);
        EXPECT_TRUE(w->isIgnoreContentAdaptWithSize());
        expectSprite(r, kPicture, 1, 1, Vec2(32, 16));

        w->setContentSize(Size(128, 64)); // ignored while the size follows the picture
        EXPECT_EQ(w->getContentSize(), kPicture);

        // From here the widget keeps the size it is given. 128 / 64 and 64 / 32 both give a scale
        // of 2, and the sprite moves to the new centre, (64, 32).
        w->ignoreContentAdaptWithSize(false);
        w->setContentSize(Size(128, 64));
        expectSprite(r, kPicture, 2, 2, Vec2(64, 32));

        kind.setScale9(w, true);
        EXPECT_TRUE(kind.isScale9(w));
        // With nine-slice on, the sprite itself becomes 100 x 50 at scale 1, so the earlier scale
        // of 2 must be reset.
        w->setContentSize(Size(100, 50));
        expectSprite(r, Size(100, 50), 1, 1, Vec2(50, 25));

        // Turning nine-slice off brings back the adaptation it found.
        kind.setScale9(w, false);
        EXPECT_FALSE(w->isIgnoreContentAdaptWithSize());
        // Now the remembered flag is true. Turning nine-slice on forces it to false, because the
        // widget must accept a size of its own.
        w->ignoreContentAdaptWithSize(true);
        kind.setScale9(w, true);
        EXPECT_FALSE(w->isIgnoreContentAdaptWithSize());
        // If this second call saved the flag again, it would store the forced false, and the check
        // for true after turning it off would fail.
        kind.setScale9(w, true); // no change: the remembered setting stays
        kind.setScale9(w, false);
        EXPECT_TRUE(w->isIgnoreContentAdaptWithSize());
        EXPECT_EQ(w->getContentSize(), kPicture);

        // A clone carries the picture and the nine-slice state.
        kind.setScale9(w, true);
        w->setContentSize(Size(100, 50));
        // The original was following its picture before nine-slice, and the copy must remember
        // that too: turning nine-slice off on the copy brings the flag back to true.
        Widget* copy = w->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(kind.isScale9(copy));
        EXPECT_EQ(copy->getContentSize(), Size(100, 50));
        expectSprite(kind.renderer(copy), Size(100, 50), 1, 1, Vec2(50, 25));
        kind.setScale9(copy, false);
        EXPECT_TRUE(copy->isIgnoreContentAdaptWithSize());
    }
}

// A picture that cannot be loaded is no reason for create() to fail. The widget exists, keeps the
// name it was asked for and has no texture and no size.
TEST_F(WidgetRenderersTest, AMissingPictureLeavesAnEmptyRendererOfSizeZero) {
    auto* image = ImageView::create("pics/picture.png");
    ASSERT_NE(image, nullptr);
    image->loadTexture("pics/nothing_here.png");
    EXPECT_EQ(image->getRenderFile(), "pics/nothing_here.png");
    EXPECT_EQ(image->getImageRenderer()->getTexture(), nullptr);
    EXPECT_EQ(image->getVirtualRendererSize(), Size::ZERO);
    EXPECT_EQ(image->getContentSize(), Size::ZERO);

    auto* bar = LoadingBar::create("pics/nothing_here.png", 50);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size::ZERO);
    // The bar's width comes from the widget and not from the picture: 50 percent of 100 is 50,
    // even though the sprite has nothing to show.
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(100, 10));
    EXPECT_FLOAT_EQ(bar->getBarWidth(), 50);
    EXPECT_EQ(bar->getBarRenderer()->getContentSize(), Size::ZERO);
}

// The percent cuts the sprite's content and the scale fits the whole picture to the widget, so the
// two are checked as separate numbers: 40 percent of 200 is 80.
TEST_F(WidgetRenderersTest, ALoadingBarShowsItsPercentFromTheEdgeItGrowsFrom) {
    auto* bar = LoadingBar::create("pics/bar.png", 40); // 200 x 20
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    Sprite* r = bar->getBarRenderer();
    EXPECT_EQ(r->getAnchorPoint(), Vec2(0, 0.5f));
    expectSprite(r, Size(80, 20), 1, 1, Vec2(0, 10));

    bar->ignoreContentAdaptWithSize(false);
    // The content stays at 80 x 20 while the scale becomes 400 / 200 = 2 and 10 / 20 = 0.5. On
    // screen the bar is 80 * 2 = 160 wide, which is 40 percent of 400.
    bar->setContentSize(Size(400, 10));
    expectSprite(r, Size(80, 20), 2, 0.5f, Vec2(0, 5));

    // Growing from the right moves both the anchor and the position to the right edge, x = 400.
    // Changing only one of them would shift the bar out of place.
    bar->setDirection(LoadingBar::Direction::RIGHT);
    EXPECT_EQ(r->getAnchorPoint(), Vec2(1, 0.5f));
    expectSprite(r, Size(80, 20), 2, 0.5f, Vec2(400, 5));

    bar->setScale9Enabled(true);
    // Nine-slice takes the percent from the widget's width, 40 percent of 300 = 120, with the
    // scale back at 1.
    bar->setContentSize(Size(300, 30));
    expectSprite(r, Size(120, 30), 1, 1, Vec2(300, 15));
    bar->setPercent(100);
    expectSprite(r, Size(300, 30), 1, 1, Vec2(300, 15));

    bar->setScale9Enabled(false);
    EXPECT_FALSE(bar->isIgnoreContentAdaptWithSize()); // set by hand before nine-slice

    auto* copy = dynamic_cast<LoadingBar*>(bar->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDirection(), LoadingBar::Direction::RIGHT);
    EXPECT_FLOAT_EQ(copy->getPercent(), 100);
    // The copy is full and no longer nine-slice, so the whole 200 x 20 picture is scaled by 300 /
    // 200 = 1.5 and 30 / 20 = 1.5.
    expectSprite(copy->getBarRenderer(), Size(200, 20), 1.5f, 1.5f, Vec2(300, 15));
}

// The progress picture has another size than the bar, so the first checks use its bounding box,
// the area it covers after scaling. That box must end at the ball.
TEST_F(WidgetRenderersTest, ASliderCoversItsBarUpToTheBall) {
    auto* s = Slider::create("pics/bar.png", "pics/ball.png"); // bar 200 x 20
    ASSERT_NE(s, nullptr);
    s->loadProgressBarTexture("pics/picture.png"); // 64 x 32
    // A quarter of the 200 wide bar puts the ball at x = 50, and the progress covers 50 x 20.
    s->setPercent(25);
    Sprite* p = s->getProgressBarRenderer();
    EXPECT_EQ(p->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_TRUE(p->getBoundingBox().equals(Rect(0, 0, 50, 20)));
    EXPECT_EQ(s->getSlidBallNode()->getPosition(), Vec2(50, 10));

    s->ignoreContentAdaptWithSize(false);
    // The bar doubles in both directions, and the progress and the ball must follow: a quarter of
    // 400 is 100.
    s->setContentSize(Size(400, 40));
    expectSprite(s->getBarRenderer(), Size(200, 20), 2, 2, Vec2(200, 20));
    EXPECT_TRUE(p->getBoundingBox().equals(Rect(0, 0, 100, 40)));

    // The percent stays at 25 but now counts against 50, so the ball moves to half of 400 without
    // a call to setPercent().
    s->setMaxPercent(50);
    EXPECT_EQ(s->getSlidBallNode()->getPosition(), Vec2(200, 20));
    EXPECT_TRUE(p->getBoundingBox().equals(Rect(0, 0, 200, 40)));

    // Nine-slice stretches the progress picture as it does the bar.
    s->setScale9Enabled(true);
    // 10 out of 50 is a fifth, and a fifth of 400 is 80.
    s->setPercent(10);
    expectSprite(p, Size(80, 40), 1, 1, Vec2(0, 20));
    expectSprite(s->getBarRenderer(), Size(400, 40), 1, 1, Vec2(200, 20));

    // Without a progress picture only the ball moves.
    auto* plain = Slider::create("pics/bar.png", "pics/ball.png");
    ASSERT_NE(plain, nullptr);
    plain->setPercent(50);
    EXPECT_EQ(plain->getProgressBarRenderer()->getContentSize(), Size::ZERO);
    EXPECT_EQ(plain->getSlidBallNode()->getPosition(), Vec2(100, 10));
}

// The normal picture sets the button's size, and the other two are scaled to cover it whatever
// their own size: 100 / 64 and 40 / 32 for the pressed one, 100 / 40 and 40 / 40 for the disabled
// one.
TEST_F(WidgetRenderersTest, AButtonCoversItsAreaWithEveryStatePicture) {
    auto* b = Button::create("pics/button.png", "pics/picture.png", "pics/box.png"); // 100 x 40
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    expectSprite(b->getRendererNormal(), Size(100, 40), 1, 1, Vec2(50, 20));
    expectSprite(b->getRendererClicked(), kPicture, 100.f / 64, 40.f / 32, Vec2(50, 20));
    expectSprite(b->getRendererDisabled(), Size(40, 40), 2.5f, 1, Vec2(50, 20));
    EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(50, 20));

    b->setScale9Enabled(true);
    b->setContentSize(Size(200, 60));
    // Nine-slice has to reach the hidden states as well, or the button would change its shape when
    // pressed.
    for (Sprite* r : {b->getRendererNormal(), b->getRendererClicked(), b->getRendererDisabled()})
        expectSprite(r, Size(200, 60), 1, 1, Vec2(100, 30));
    EXPECT_EQ(b->getTitleRenderer()->getPosition(), Vec2(100, 30));

    // Without pictures the title gives the size.
    auto* titled = Button::create();
    ASSERT_NE(titled, nullptr);
    titled->setTitleFontSize(20);
    titled->setTitleText("Go");
    // The exact size depends on the font, so the button is compared with its label and only
    // checked to be wider than zero.
    EXPECT_EQ(titled->getContentSize(), titled->getTitleRenderer()->getContentSize());
    EXPECT_GT(titled->getContentSize().width, 0);
}

// The background sets the size and the cross is scaled to it: 40 / 30 at first, then 80 / 30 once
// the box is 80 wide.
TEST_F(WidgetRenderersTest, ACheckBoxStretchesItsPartsOverTheBackground) {
    auto* box = CheckBox::create("pics/box.png", "pics/cross.png"); // 40 x 40, 30 x 30
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(40, 40));
    expectSprite(box->getRendererBackground(), Size(40, 40), 1, 1, Vec2(20, 20));
    expectSprite(box->getRendererFrontCross(), Size(30, 30), 40.f / 30, 40.f / 30, Vec2(20, 20));
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize(Size(80, 80));
    expectSprite(box->getRendererBackground(), Size(40, 40), 2, 2, Vec2(40, 40));
    expectSprite(box->getRendererFrontCross(), Size(30, 30), 80.f / 30, 80.f / 30, Vec2(40, 40));
}

// Unlike the picture widgets above, a panel does not scale its background: without nine-slice the
// picture keeps its 64 x 32 and is only centred.
TEST_F(WidgetRenderersTest, APanelBackgroundIsStretchedOnlyWithNineSlice) {
    auto* panel = Layout::create();
    ASSERT_NE(panel, nullptr);
    panel->setContentSize(Size(200, 100));
    panel->setBackGroundImage("pics/picture.png");
    Sprite* bg = panel->getBackGroundImageRenderer();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(panel->getBackGroundImageTextureSize(), kPicture);
    expectSprite(bg, kPicture, 1, 1, Vec2(100, 50));
    panel->setBackGroundImageScale9Enabled(true);
    expectSprite(panel->getBackGroundImageRenderer(), Size(200, 100), 1, 1, Vec2(100, 50));
    // A later change of the panel's size must reach the background too, both its size and its
    // centre.
    panel->setContentSize(Size(300, 60));
    expectSprite(panel->getBackGroundImageRenderer(), Size(300, 60), 1, 1, Vec2(150, 30));
    panel->setBackGroundImage("");
    EXPECT_EQ(panel->getBackGroundImageRenderer(), nullptr);
}

TEST_F(WidgetRenderersTest, TextWidgetsTakeAFontFileOrASystemFontAndCentreTheirLabel) {
    const std::string fontFile = writablePath() + "round.ttf";
    // The temporary stream closes at the end of this statement, so the file is on disk before a
    // widget is given its path. Its content is not font data; the checks below look at names and
    // paths.
    std::ofstream(fontFile) << "font";

    auto* text = Text::create("Hello", "Arial", 20);
    auto* field = TextField::create("name", "Arial", 20);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(field, nullptr);
    auto* button = Button::create();
    ASSERT_NE(button, nullptr);
    button->setTitleFontName("Arial");

    // Puts the three widgets behind the same calls. The lambdas refer to the local pointers above,
    // so the table must not outlive this test.
    struct Case {
        const char* name;
        Label* label;
        std::function<void(const std::string&)> setFont;
        std::function<std::string()> fontName;
    } cases[] = {
        {"Text", text->getLabelRenderer(), [&](const std::string& f) { text->setFontName(f); },
         [&] { return text->getFontName(); }},
        {"TextField", field->getLabelRenderer(), [&](const std::string& f) { field->setFontName(f); },
         [&] { return field->getFontName(); }},
        {"Button", button->getTitleRenderer(), [&](const std::string& f) { button->setTitleFontName(f); },
         [&] { return button->getTitleFontName(); }},
    };
    // Each widget goes from a system font to a file and back, since the same setter has to tell
    // the two apart.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.label->getSystemFontName(), "Arial");
        EXPECT_EQ(c.label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
        c.setFont(fontFile);
        EXPECT_EQ(c.fontName(), fontFile);
        EXPECT_EQ(c.label->getTTFFontFile(), fontFile);
        EXPECT_EQ(c.label->getSystemFontName(), "Arial"); // a file does not change the system font
        c.setFont("Courier");
        EXPECT_EQ(c.fontName(), "Courier");
        EXPECT_EQ(c.label->getSystemFontName(), "Courier");
    }

    // The widgets follow their label and keep it centred.
    EXPECT_EQ(text->getContentSize(), text->getLabelRenderer()->getContentSize());
    EXPECT_EQ(field->getContentSize(), field->getLabelRenderer()->getContentSize());
    // Read after the font changes, so the label must have been centred again for the last font and
    // not only when it was created.
    const Size& t = text->getContentSize();
    EXPECT_EQ(text->getLabelRenderer()->getPosition(), Vec2(t.width / 2, t.height / 2));
    const Size& f = field->getContentSize();
    EXPECT_EQ(field->getLabelRenderer()->getPosition(), Vec2(f.width / 2, f.height / 2));
    // No text was entered, so the label shows the placeholder.
    EXPECT_EQ(field->getLabelRenderer()->getString(), "name");
    EXPECT_FLOAT_EQ(field->getFontSize(), 20);
    EXPECT_FLOAT_EQ(text->getFontSize(), 20);
}
