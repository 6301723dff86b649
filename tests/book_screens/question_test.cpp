/*
 * Checks the quiz screen: where its pictures stand, how its media come from the folder or the
 * server, and what taps, swipes, rotation and time do to it. The fixture puts one question with
 * three options into `control` before the layer opens, with media addresses on the local server;
 * the replies for them exist only after serveMedia(). `folder` is the question's media folder,
 * which tests fill beforehand or compare afterwards. Delays are mostly checked from both sides, by
 * one step ending just before the due time and one just after it.
 */
#include "BookScreensTest.h"

#include "Book/BookQuestionLayer.h"
#include "Book/ImageViewItem.h"
#include "ui/PageView.h"
#include "ui/Text.h"
#include "visual/Sprite.h"

using namespace screens;
using zuvo::BookQuestionLayer;
using zuvo::ImageViewItem;
using zuvo_test::TestHttpServer;

namespace {

class QuizScreen : public BookScreenTest {
protected:
    void SetUp() override {
        // The base class goes first, because the lines below already use `control` and `server`.
        BookScreenTest::SetUp();
        // Four pages make 3 the last index, which the swipe test expects.
        control->detail.pages.resize(4);
        control->hasQuiz = true;
        zuvo::BookQuestionDetailInfo quiz;
        zuvo::BookQuestionInfo q;
        q.questionId = 31;
        q.question = server.url("/q/main.png");
        q.txt = "Which one is the sun?";
        q.soundUrl = server.url("/q/sound.mp3");
        // Answers count from one and options from zero, so 2 means options[1].
        q.answer = {2};
        for (int i = 0; i < 3; ++i) q.options.push_back(server.url("/q/o" + std::to_string(i) + ".png"));
        quiz.questions.push_back(q);
        control->setQuiz(quiz);
        // The folder is named after the question's id; a test that changes the id has to change
        // this as well.
        folder = control->bookFolder + "/question/31";
    }

    // Only registers replies; nothing is fetched until a layer opens. The sound is a WAV file
    // served under an .mp3 name.
    void serveMedia(const char* mainPicture = "wide.png") {
        server.on("GET", "/q/main.png", TestHttpServer::Reply::file(fixture(std::string("media/") + mainPicture)));
        for (int i = 0; i < 3; ++i)
            server.on("GET", "/q/o" + std::to_string(i) + ".png", TestHttpServer::Reply::file(fixture("media/option.png")));
        server.on("GET", "/q/sound.mp3", TestHttpServer::Reply::file(fixture("media/question.wav")));
    }

    BookQuestionLayer* open() {
        // The helpers below read this member, so they work only after open(), and after a second
        // open() they speak of the new layer.
        layer = BookQuestionLayer::create();
        scene()->addChild(layer);
        return layer;
    }

    // Refers to the question held by `control`, not to the local one in SetUp(), so a change made
    // here is what the next layer sees.
    zuvo::BookQuestionInfo& question() { return control->quiz.questions[0]; }

    // Null when there is no such option. The index -1 stands for the main picture.
    ImageViewItem* option(int i) const { return dynamic_cast<ImageViewItem*>(layer->getOption(i)); }
    ImageViewItem* picture() const { return option(-1); }
    engine::Size view() const { return layer->getPageView()->getContentSize(); }
    // The mark is known only by its anchor in the top right corner, so another sprite child with
    // anchor (1, 1) would count as one too.
    static bool marked(engine::Node* node) {
        for (engine::Node* child : node->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s->getAnchorPoint() == engine::Vec2(1, 1)) return true;
        return false;
    }
    void tapOn(engine::Node* node) {
        // The size is in the node's own space, whose origin is its lower left corner, so half of
        // it is the centre whatever the anchor. The conversion adds scale and rotation.
        engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    std::size_t requestsFor(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == path;
        return n;
    }

    BookQuestionLayer* layer = nullptr;
    std::string folder;
};

// The smaller of the two ratios is the scale: 200 x 400 into 700 x 370 gives min(3.5, 0.925),
// hence 185 x 370. Small pictures are enlarged as well: 350 x 100 doubles to 700 x 200.
TEST(QuizLayout, PicturesFitTheirBoxKeepingTheirProportions) {
    struct Case {
        engine::Size picture, box, fitted;
    } cases[] = {
        {{350, 100}, {700, 370}, {700, 200}},
        {{200, 400}, {700, 370}, {185, 370}},
        {{100, 200}, {230, 230}, {115, 230}},
        {{460, 460}, {230, 230}, {230, 230}},
    };
    for (const auto& c : cases) {
        engine::Size s = BookQuestionLayer::fittedSize(c.picture, c.box);
        EXPECT_FLOAT_EQ(s.width, c.fitted.width) << c.picture.width << "x" << c.picture.height;
        EXPECT_FLOAT_EQ(s.height, c.fitted.height) << c.picture.width << "x" << c.picture.height;
    }
}

TEST(QuizLayout, OptionsStandByCountAndOrientation) {
    const engine::Size view(1000, 600);
    // The index `i` counts from zero among `n` options. Row three, the last of three in landscape
    // under a wide picture, expects 0.82 * 1000 = 820 and 0.25 * 600 = 150. Beside a tall picture
    // the options keep to the right.
    struct Case {
        int i, n;
        bool portrait, tall, hasPicture;
        float x, y;  // shares of the view
    } cases[] = {
        {0, 2, false, false, false, 0.37f, 0.45f},
        {1, 2, false, false, false, 0.62f, 0.45f},
        {2, 3, false, false, true, 0.82f, 0.25f},
        {3, 4, false, false, true, 0.87f, 0.25f},
        {1, 2, false, true, true, 0.85f, 0.5f},
        {2, 3, false, true, true, 0.90f, 0.5f},
        {3, 4, false, true, true, 0.85f, 0.3f},
        {1, 2, true, false, true, 0.75f, 0.35f},
        {2, 3, true, false, false, 0.82f, 0.55f},
        {3, 4, true, false, true, 0.75f, 0.15f},
        {0, 4, true, false, false, 0.25f, 0.6f},
    };
    for (const auto& c : cases) {
        engine::Vec2 p;
        // Asserted, so the point is read only when the function has filled it in.
        ASSERT_TRUE(BookQuestionLayer::optionPosition(c.i, c.n, c.portrait, c.tall, c.hasPicture, view, p));
        EXPECT_NEAR(p.x, c.x * view.width, 1e-3) << c.i << " of " << c.n;
        EXPECT_NEAR(p.y, c.y * view.height, 1e-3) << c.i << " of " << c.n;
    }
    engine::Vec2 p;
    // Five options or a single one have no layout, and the function says so by returning false.
    EXPECT_FALSE(BookQuestionLayer::optionPosition(0, 5, false, false, true, view, p));
    EXPECT_FALSE(BookQuestionLayer::optionPosition(0, 1, true, false, true, view, p));
}

TEST_F(QuizScreen, MissingMediaAreDownloadedIntoTheQuizFolder) {
    serveMedia();
    open();
    ASSERT_NE(layer->getPageView(), nullptr);
    auto* label = dynamic_cast<engine::ui::Text*>(layer->getPageView()->getChildByName("question_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Which one is the sun?");
    ASSERT_NE(picture(), nullptr);
    // Read straight after opening, while the placeholder is still shown and nothing has been put
    // in its place.
    EXPECT_EQ(picture()->getRenderFile(), "common_ui/main_image.png");
    // The placeholder is not tall: the picture stands above the options.
    EXPECT_FLOAT_EQ(picture()->getPositionX(), view().width * 0.5f);
    EXPECT_FLOAT_EQ(picture()->getPositionY(), view().height * 0.75f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(option(i), nullptr);
        // Three options stand at 0.18, 0.50 and 0.82 of the width.
        EXPECT_NEAR(option(i)->getPositionX(), (0.18f + 0.32f * i) * view().width, 1e-3);
        EXPECT_NEAR(option(i)->getPositionY(), view().height * 0.25f, 1e-3);
    }

    // The nodes are looked up anew on each try, and the wait ends only when all four pictures show
    // their files from the quiz folder.
    ASSERT_TRUE(waitUntil([&] {
        for (int i = 0; i < 3; ++i)
            if (option(i)->getRenderFile() != folder + "/item_name_" + std::to_string(i) + ".jpg") return false;
        return picture()->getRenderFile() == folder + "/main_image.jpg";
    }));
    EXPECT_FLOAT_EQ(picture()->getScale(), 2.0f);    // 350 x 100 into 700 x 370
    EXPECT_FLOAT_EQ(option(1)->getScale(), 1.15f);   // 100 x 200 into 230 x 230
    // The reply is saved byte for byte: a PNG stays a PNG under its fixed .jpg name.
    EXPECT_EQ(readFile(folder + "/item_name_2.jpg"), readFile(fixture("media/option.png")));

    // The spoken question plays half a second after it arrived.
    const std::string sound = folder + "/question_sound.mp3";
    // The file can be there before the layer has reacted to it. Only once the timer is set does
    // the half second below count from the right moment.
    ASSERT_TRUE(waitUntil([&] { return engine::FileUtils::getInstance()->isFileExist(sound) && layer->isScheduled("delayPlayQuestionSound"); }));
    EXPECT_FALSE(layer->isSoundPlayed());
    step(0.55f);
    EXPECT_TRUE(layer->isSoundPlayed());
    EXPECT_TRUE(playing(sound));
    EXPECT_EQ(requestsFor("/q/sound.mp3"), 1u);
}

TEST_F(QuizScreen, CachedMediaAreShownWithoutAskingTheServer) {
    // The server could answer everything, so a needless request would succeed and show up in the
    // counts at the end.
    serveMedia();
    copyFile(fixture("media/tall.png"), folder + "/main_image.jpg");
    copyFile(fixture("media/option.png"), folder + "/item_name_0.jpg");
    copyFile(fixture("media/broken.png"), folder + "/item_name_1.jpg");  // there, but no picture
    copyFile(fixture("media/option.png"), folder + "/item_name_2.jpg");
    copyFile(fixture("media/question.wav"), folder + "/question_sound.mp3");
    open();

    EXPECT_EQ(picture()->getRenderFile(), folder + "/main_image.jpg");
    // The height decides here, as 370 / 400 is the smaller ratio.
    EXPECT_FLOAT_EQ(picture()->getScale(), 370.0f / 400);
    // A tall picture stands at the left, the options at its right.
    EXPECT_FLOAT_EQ(picture()->getPositionX(), view().width * 0.25f);
    EXPECT_NEAR(option(2)->getPositionX(), 0.90f * view().width, 1e-3);
    EXPECT_NEAR(option(2)->getPositionY(), 0.5f * view().height, 1e-3);
    EXPECT_EQ(option(0)->getRenderFile(), folder + "/item_name_0.jpg");
    // Beside a tall picture the option's box is 250 high, so the scale is min(2.3, 1.25).
    EXPECT_FLOAT_EQ(option(0)->getScale(), 1.25f);  // 100 x 200 into 230 x 250
    EXPECT_EQ(option(1)->getRenderFile(), "common_ui/book_item.png");

    // A cached sound is due one second after opening, not half a second: silent at 0.95 s, playing
    // at 1.05 s.
    step(0.95f);
    EXPECT_FALSE(layer->isSoundPlayed());
    step(0.1f);
    EXPECT_TRUE(layer->isSoundPlayed());
    EXPECT_TRUE(playing(folder + "/question_sound.mp3"));

    // The unreadable file is fetched again, once, and the good copy takes its place under the same
    // name.
    ASSERT_TRUE(waitUntil([&] { return option(1)->getRenderFile() == folder + "/item_name_1.jpg"; }));
    EXPECT_EQ(requestsFor("/q/o1.png"), 1u);
    for (const char* path : {"/q/main.png", "/q/o0.png", "/q/o2.png", "/q/sound.mp3"}) EXPECT_EQ(requestsFor(path), 0u) << path;
}

TEST_F(QuizScreen, WrongOptionShakesAndTheRightOneMovesOnToTheEndScreen) {
    int* endShown = count("kShowBookEndLayer");
    // No media are served here; the options can be tapped with their placeholders.
    open();
    ImageViewItem* wrong = option(0);
    ImageViewItem* right = option(1);  // the answer list [2] names the second option

    tapOn(wrong);
    EXPECT_TRUE(playing("sound/answer_wrong.mp3"));
    step(0.05f);
    // The shake has tilted the option by about five degrees at this point, so the return to 0
    // after the second tap is a visible change.
    EXPECT_NEAR(wrong->getRotation(), 5, 0.5);
    // A second tap starts the shake again from rotation 0.
    tapOn(wrong);
    EXPECT_EQ(wrong->getRotation(), 0);
    // By now the second shake has run out, leaving the option upright, unmarked and the question
    // open.
    step(1.25f);
    EXPECT_EQ(wrong->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(wrong->getRotation(), 0, 1e-3);
    EXPECT_FALSE(marked(wrong));
    EXPECT_FALSE(question().answered);

    tapOn(right);
    EXPECT_TRUE(question().answered);
    EXPECT_TRUE(marked(right));
    EXPECT_TRUE(playing("sound/answer_right.mp3"));
    EXPECT_FALSE(playing("sound/answer_wrong.mp3"));
    // Once answered, no option reacts.
    tapOn(wrong);
    EXPECT_FALSE(playing("sound/answer_wrong.mp3"));
    // The end screen is due three seconds after the right answer: not yet at 2.9 s, and exactly
    // once by 3.1 s.
    step(2.9f);
    EXPECT_EQ(*endShown, 0);
    step(0.2f);
    EXPECT_EQ(*endShown, 1);
}

TEST_F(QuizScreen, AnsweredQuizShowsItsMarksAndMovesOn) {
    // Set before opening, so the layer starts in the answered state: mark shown, taps ignored,
    // sound neither fetched nor played.
    question().answered = true;
    int* endShown = count("kShowBookEndLayer");
    open();
    EXPECT_TRUE(marked(option(1)));
    EXPECT_FALSE(marked(option(0)));
    tapOn(option(0));
    EXPECT_FALSE(playing("sound/answer_wrong.mp3"));
    step(3.05f);
    EXPECT_EQ(*endShown, 1);
    EXPECT_FALSE(layer->isSoundPlayed());
    EXPECT_EQ(requestsFor("/q/sound.mp3"), 0u);
}

TEST_F(QuizScreen, SwipeGoesBackToTheLastPageOrOnToTheEndScreen) {
    int* lastPage = count("kShowBookLastPage");
    int* endShown = count("kShowBookEndLayer");
    open();
    // A swipe has to cover more than 5 units: 5 does nothing either way, 6 to the right goes back
    // to the last page and 6 to the left goes on to the end screen.
    struct Case {
        float dx;
        int lastPage, endShown;
    } cases[] = {{5, 0, 0}, {-5, 0, 0}, {6, 1, 0}, {-6, 0, 1}};
    const engine::Vec2 start(20, 400);
    for (const auto& c : cases) {
        *lastPage = *endShown = 0;
        // Reset to 0, so the 3 expected below must have been written by the swipe.
        control->currentPage = 0;
        touchBegan(start);
        touchEnded(start + engine::Vec2(c.dx, 0));
        EXPECT_EQ(*lastPage, c.lastPage) << c.dx;
        EXPECT_EQ(*endShown, c.endShown) << c.dx;
        if (c.lastPage) {
            EXPECT_EQ(control->currentPage, 3);
        }
    }
}

TEST_F(QuizScreen, RotationRebuildsTheScreenWithTheOtherLayout) {
    open();
    // Kept as a number, because view() reads whatever page view the layer has at the moment.
    const float landscapeWidth = view().width;
    auto* value = engine::Integer::create(1);
    director()->getEventDispatcher()->dispatchCustomEvent("kNoticeScreenRotate", value);
    step(0.1f);
    ASSERT_NE(layer->getPageView(), nullptr);
    EXPECT_NE(view().width, landscapeWidth);
    EXPECT_EQ(control->orientation, 1);
    // One screen, with the question's three options.
    int screens = 0;
    for (engine::Node* child : layer->getChildren()) screens += child->getName() == "BookQuestionLayer";
    EXPECT_EQ(screens, 1);
    // Index 2 is the third option, the last one the question has.
    EXPECT_NE(option(2), nullptr);
}

// A question sound that comes after the child answered stays silent: the cheer goes on.
TEST_F(QuizScreen, QuestionSoundAfterTheAnswerIsNotPlayed) {
    for (bool cached : {true, false}) {
        SCOPED_TRACE(cached ? "cached" : "downloaded");
        // The first pass answered the question in `control`; the second needs it open again.
        question().answered = false;
        // A fresh quiz folder each time: the first pass's downloads may still be writing.
        question().questionId = cached ? 41 : 42;
        folder = control->bookFolder + "/question/" + std::to_string(question().questionId);
        serveMedia();
        // Takes the place of the reply from serveMedia(). The delay lets the tap come before the
        // sound does.
        server.on("GET", "/q/sound.mp3", TestHttpServer::Reply::file(fixture("media/question.wav")).withDelay(300));
        const std::string sound = folder + "/question_sound.mp3";
        if (cached) copyFile(fixture("media/question.wav"), sound);
        open();
        step(0.2f);
        tapOn(option(1));
        ASSERT_TRUE(question().answered);
        if (cached) {
            // The question was due 1 s after the screen opened; the cheer (1 s) still plays.
            step(0.85f);
            EXPECT_TRUE(playing("sound/answer_right.mp3"));
        } else {
            ASSERT_TRUE(waitUntil([&] { return engine::FileUtils::getInstance()->isFileExist(sound); }));
        }
        // Longer than the half second a downloaded sound waits before it plays, so a replay would
        // have begun by now.
        step(0.6f);
        EXPECT_FALSE(playing(sound));
        EXPECT_FALSE(layer->isSoundPlayed());
        layer->removeFromParent();
        frames(1);
    }
}

// The question is spoken once: a rotation after that rebuilds the screen silently.
TEST_F(QuizScreen, RotationAfterTheQuestionSoundDoesNotReplayIt) {
    const std::string sound = folder + "/question_sound.mp3";
    copyFile(fixture("media/question.wav"), sound);
    open();
    step(1.05f);
    ASSERT_TRUE(playing(sound));
    // With everything stopped, a sound found playing later can only have been started anew.
    engine::AudioEngine::stopAll();
    director()->getEventDispatcher()->dispatchCustomEvent("kNoticeScreenRotate", engine::Integer::create(1));
    step(0.1f);
    ASSERT_NE(option(2), nullptr);
    // The sound is short: look at every tenth of a second of the time a replay would take.
    for (int i = 0; i < 20; ++i) {
        // Twenty steps make two seconds, well past the one second after which a cached sound would
        // play.
        step(0.1f);
        ASSERT_FALSE(playing(sound)) << "replayed " << 0.2f + 0.1f * i << " s after the rotation";
    }
}

// The end scene's page transition switches the event dispatcher off: a question sound that
// arrives meanwhile is played once the transition is over.
TEST_F(QuizScreen, QuestionSoundThatArrivesDuringTheSceneTransitionPlaysAfterIt) {
    serveMedia();
    // All pictures are in the folder already, which leaves the sound as the only download.
    copyFile(fixture("media/wide.png"), folder + "/main_image.jpg");
    for (int i = 0; i < 3; ++i) copyFile(fixture("media/option.png"), folder + "/item_name_" + std::to_string(i) + ".jpg");
    auto* dispatcher = director()->getEventDispatcher();
    // Switched off before the layer opens, so the sound's arrival cannot reach it as an event.
    dispatcher->setEnabled(false);
    open();
    const std::string sound = folder + "/question_sound.mp3";
    ASSERT_TRUE(waitUntil([&] { return engine::FileUtils::getInstance()->isFileExist(sound); }));
    // Well over the half second a received sound would wait, so silence here shows that nothing
    // was scheduled.
    frames(5);
    step(1);
    EXPECT_FALSE(layer->isSoundPlayed());  // its event went nowhere
    dispatcher->setEnabled(true);
    // Called by hand in place of the engine at the end of a transition. The layer finds the sound
    // here without the event, and plays it after the usual half second.
    layer->onEnterTransitionDidFinish();
    step(0.55f);
    EXPECT_TRUE(layer->isSoundPlayed());
    EXPECT_TRUE(playing(sound));
}

} // namespace
