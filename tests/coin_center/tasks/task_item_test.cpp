// One task row: how its text is cut, its progress and reward by status, the task voice, and the
// reward button.
#include "App/SoundManager.h"
#include "CoinCenter/CoinImageView.h"
#include "CoinCenter/TaskItem.h"
#include "audio/SimpleAudioEngine.h"
#include "coin_center/tasks/TaskTabTest.h"
#include "effects/ParticleSystem.h"
#include "ui/Button.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "visual/Label.h"

using namespace zuvo;
using namespace cointest;
using nlohmann::json;

namespace {

// Builds TaskItem rows from records that first pass through TaskControl, then reads their child
// nodes by name. The row helper replaces the tab's whole task list with one task, so a row made
// earlier stays on screen while its task has left the data. Taps go to the row itself or to its
// reward button, and their effects are read from analytics, sounds, host calls and server
// requests. The picture and voice tests depend on order: the first use downloads into the writable
// folder, and later uses find the file there.
std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

} // namespace

class TaskItemTest : public TaskTabTest {
protected:
    // The rows of the tab's data, each task also held by TaskControl as the server sent it.
    TaskItem* row(const json& task) {
        TaskControl::getInstance()->receiveTaskTab({{"daily", json::array({task})}});
        // The bounds check matters: a task that the filter drops, such as one of type 7 while
        // velmora is off, would leave the list empty and end the test here.
        TaskItem* item = TaskItem::create(TaskControl::getInstance()->taskTabInfo.daily.at(0));
        EXPECT_NE(item, nullptr);
        // EXPECT_NE lets the test run on, so a null row has to be kept away from the calls below.
        if (item) {
            item->setPosition(engine::Vec2(25, 300));
            world->addChild(item);
        }
        return item;
    }
    std::string shownDesc(TaskItem* item) {
        auto* label = dynamic_cast<engine::Label*>(seek(item, "task_desc_label"));
        return label ? label->getString() : "(none)";
    }
};

TEST_F(TaskItemTest, DescriptionsAreCutAtFiftyOneBytesOfWholeCharacters) {
    const std::string han = "\xe4\xbb\xbb";  // one Chinese character, three bytes
    // Two lengths matter: at most 51 bytes are kept, but the dots already appear above 48. So 48
    // bytes stand bare, 49 and 50 are shown whole with dots, and 60 are cut to 51. In three-byte
    // characters 16 make 48 bytes and stand bare, 17 make 51 and get dots, and 20 are cut back to
    // 17.
    const struct {
        std::string desc;
        std::string shown;
    } cases[] = {
        {std::string(60, 'a'), std::string(51, 'a') + "..."},
        {std::string(48, 'a'), std::string(48, 'a')},
        {std::string(49, 'a'), std::string(49, 'a') + "..."},
        {std::string(50, 'a'), std::string(50, 'a') + "..."},
        {repeat(han, 17), repeat(han, 17) + "..."},
        {repeat(han, 16), repeat(han, 16)},
        {repeat(han, 20), repeat(han, 17) + "..."},
    };
    for (const auto& c : cases) {
        json task = taskJson("k", 1);
        task["desc"] = c.desc;
        TaskItem* item = row(task);
        EXPECT_EQ(shownDesc(item), c.shown) << c.desc.size() << " bytes";
        item->removeFromParent();
    }
}

TEST_F(TaskItemTest, ProgressFollowsTheStepsAndAZeroTargetNeverDivides) {
    // The percentage is done * 100 / num, held at 100: 1 of 4 gives 25, and 25 of 20 gives 100.
    // For a target of 0 nothing done counts as 0 and anything done as 100. The bar is shown for
    // targets above 1, so the rows with 1 and 0 still set a percentage but hide it.
    const struct {
        unsigned num, done;
        float percent;
        bool barShown;
    } cases[] = {
        {4, 1, 25, true}, {20, 25, 100, true}, {1, 0, 0, false}, {1, 1, 100, false}, {0, 0, 0, false}, {0, 2, 100, false},
    };
    for (const auto& c : cases) {
        TaskItem* item = row(taskJson("k", 1, c.num, c.done));
        auto* bar = dynamic_cast<engine::ui::LoadingBar*>(seek(item, "progress_bar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.percent) << c.done << "/" << c.num;
        EXPECT_EQ(seek(item, "progress_bg")->isVisible(), c.barShown);
        EXPECT_EQ(seek(item, "task_progress_label")->isVisible(), c.barShown);
        if (!c.barShown) {
            // A one-step task's text sits in the middle of the row.
            EXPECT_FLOAT_EQ(seek(item, "task_desc_label")->getPositionY(),
                            seek(item, "task_item_bg")->getContentSize().height / 2);
        }
        item->removeFromParent();
    }
}

TEST_F(TaskItemTest, AReadyRewardSparklesOnARedButtonAndACollectedOneShowsItsMark) {
    TaskItem* ready = row(taskJson("ready", 2));
    engine::ui::Button* button = ready->getRewardButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->getNormalFile(), "view/image/task_select_btn_red.png");
    EXPECT_EQ(button->getTitleColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(button->getTitleText(), "go ready");
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(seek(ready, "task_reward_particle")), nullptr);
    EXPECT_FALSE(seek(ready, "task_complete")->isVisible());
    // The count is the record's score, 30 in taskJson, with an X in front.
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(seek(ready, "zuvo_coin_num_label"))->getString(), "X30");

    TaskItem* waiting = row(taskJson("todo", 1));
    EXPECT_NE(waiting->getRewardButton()->getNormalFile(), "view/image/task_select_btn_red.png");
    EXPECT_EQ(seek(waiting, "task_reward_particle"), nullptr);

    json done = taskJson("done", 3);
    // The .invalid domain is reserved and never resolves, so no picture arrives. The test looks at
    // which parts are shown and where they stand.
    done["doneIcon"] = "http://pictures.invalid/done.png";
    TaskItem* collected = row(done);
    EXPECT_FALSE(collected->getRewardButton()->isVisible());
    EXPECT_TRUE(seek(collected, "task_complete")->isVisible());
    EXPECT_FALSE(seek(collected, "zuvo_coin_num_label")->isVisible());
    // With the button and the coin count hidden, the reward picture moves to half the row's
    // height.
    EXPECT_FLOAT_EQ(collected->getRewardPicture()->getPositionY(),
                    seek(collected, "task_item_bg")->getContentSize().height / 2);
}

TEST_F(TaskItemTest, ACachedTaskPictureShowsAtOnceAndAMissingOneIsDownloaded) {
    const std::string url = server.url("/pictures/icon.png");
    // The cache name is the MD5 of the plain address, without the resize query that is sent to the
    // server. Unlike a voice file it gets no extension.
    const std::string cached = writablePath() + "task/" + CommonFunction::MD5(url);
    const std::string picture =
        testsupport::readFile(std::string(ZUVO_RESOURCES_DIR) + "/zuvoCoinCenter/view/image/task_complete.png");
    server.on("GET", "/pictures/icon.png", zuvo_test::TestHttpServer::Reply::text(picture));
    json task = taskJson("k", 1);
    task["icon"] = url;
    row(task);
    // The second row must not be made before the file exists, or it would start a download of its
    // own and the count below would be 2.
    ASSERT_TRUE(waitUntil([&] { return engine::FileUtils::getInstance()->isFileExist(cached); }));
    EXPECT_EQ(server.requests()[0].query, "x-oss-process=image//resize,m_fixed,h_94,w_94/format,png");
    frames(2);
    TaskItem* again = row(task);  // now cached: no second download
    frames(2);
    EXPECT_EQ(server.requestCount(), 1u);
    bool shown = false;
    // The picture is found by its type among the background's children, and the file it draws
    // tells it from other views of that type.
    for (engine::Node* child : seek(again, "task_item_bg")->getChildren())
        if (auto* view = dynamic_cast<CoinImageView*>(child)) shown = shown || view->getRenderFile() == cached;
    EXPECT_TRUE(shown);
}

TEST_F(TaskItemTest, ATabletRowHasItsOwnLayoutAndAsksForALargerIcon) {
    // Has to be set before the row is made, because the layout and the icon size are chosen from
    // it.
    GameManager::getInstance()->isPad = true;
    // A failed download is enough here, since the check is on the size that was asked for: 110
    // instead of the phone's 94.
    server.on("GET", "/pictures/icon.png", zuvo_test::TestHttpServer::Reply::statusCode(404));
    json task = taskJson("k", 1);
    task["icon"] = server.url("/pictures/icon.png");
    TaskItem* item = row(task);
    ASSERT_NE(seek(item, "task_item_bg"), nullptr);
    EXPECT_GT(item->getContentSize().width, 700);
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    EXPECT_EQ(server.requests()[0].query, "x-oss-process=image//resize,m_fixed,h_110,w_110/format,png");
}

TEST_F(TaskItemTest, TapsWhileTheVoiceDownloadsPlayItOnceAndTheNextTapStopsIt) {
    json task = taskJson("speak", 1);
    task["voice"] = server.url("/voices/speak.wav");
    const std::string voice =
        testsupport::readFile(std::string(ZUVO_RESOURCES_DIR) + "/zuvoCoinCenter/coin_sound/tip.wav");
    // The delay keeps the download open while all three taps arrive.
    server.on("GET", "/voices/speak.wav", zuvo_test::TestHttpServer::Reply::text(voice).withDelay(100));
    TaskItem* item = row(task);
    TaskControl* control = TaskControl::getInstance();
    auto* audio = engine::SimpleAudioEngine::getInstance();

    tap(centreOf(item));
    // Counted after the first tap, when the row is already waiting for its download. If a further
    // tap added a listener, the finished download would start the voice more than once.
    const std::size_t listeners = director()->getEventDispatcher()->getListenerCount();
    tap(centreOf(item));
    tap(centreOf(item));
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), listeners);
    ASSERT_TRUE(waitUntil([&] { return control->curTaskSoundId != 0; }));
    frames(2);
    EXPECT_EQ(audio->getEffectIds().size(), 1u);
    // Analytics counts every tap, even those that start no voice of their own.
    EXPECT_EQ(trackedWith("gold_task_nodone_introduce").size(), 3u);
    EXPECT_EQ(trackedWith("gold_task_nodone_introduce")[0], "task_id=speak&");

    const unsigned first = control->curTaskSoundId;
    tap(centreOf(item));  // cached now: the voice starts again from the file
    // The old effect is stopped and a new one takes its place, so the stored id has to change. If
    // the old one went on, two voices would overlap.
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_NE(control->curTaskSoundId, first);
    item->removeFromParent();  // a row that leaves silences its voice
    // An id of 0 means that no voice is held, which the wait for the download above also relies
    // on.
    EXPECT_EQ(control->curTaskSoundId, 0u);
    EXPECT_TRUE(audio->getEffectIds().empty());
}

TEST_F(TaskItemTest, RowTapsByStatusAndNothingUnderTheErrorBox) {
    velmora = true;  // the ranking task is listed
    // The third argument is the target number, not the type. The type is added below, and with
    // velmora already on the list keeps the task for the row helper to find.
    json ranking = taskJson("rank", 2, 7);
    ranking["taskType"] = 7;
    TaskItem* item = row(ranking);
    const float scale = item->getRewardButton()->getScale();
    tap(centreOf(item));
    EXPECT_EQ(trackedWith("gold_rank"), (std::vector<std::string>{"status=7&"}));
    step(0.45f);  // the button pulses twice, 0.3 s each, and keeps its own scale
    // At 0.45 s the second pulse is halfway through and at its peak of 1.2. The factor applies to
    // the button's own scale, so a layout scale other than 1 must survive.
    EXPECT_NEAR(item->getRewardButton()->getScale(), 1.2f * scale, 0.02f);
    step(0.3f);
    // By 0.75 s both pulses, 0.6 s together, are over.
    EXPECT_FLOAT_EQ(item->getRewardButton()->getScale(), scale);

    TaskItem* done = row(taskJson("done", 3));
    // Moved away from the ranking row, which is still at height 300, so that the tap meets this
    // row alone.
    done->setPositionY(600);
    engine::Node* box = engine::Node::create();
    // A plain node with this name is enough to block the tap.
    box->setName("ZuVoCenterMessageBox");
    world->addChild(box);
    tap(centreOf(done));
    EXPECT_TRUE(trackedWith("gold_task_done").empty());
    box->removeFromParent();
    tap(centreOf(done));
    // One entry after two taps: the tap under the box left no trace, and the same tap works once
    // the box is gone.
    EXPECT_EQ(trackedWith("gold_task_done"), (std::vector<std::string>{"task_id=done&"}));
    EXPECT_EQ(played("TASK_COMPLETE_TIPS"), 1u);
}

TEST_F(TaskItemTest, TheButtonClaimsAReadyRewardOrFollowsTheTaskLink) {
    server.json("/coin/task/daily/receive.json", 200, {{"coin", 30}, {"multiple", 1}});
    TaskItem* ready = row(taskJson("ready", 2));
    tap(centreOf(ready->getRewardButton()));
    ASSERT_TRUE(await("getTaskRewardTag"));  // the reply is in: no loading overlay over the next taps
    EXPECT_EQ(server.requests()[0].path, "/coin/task/daily/receive.json");
    EXPECT_EQ(server.requests()[0].query, "taskKey=ready");
    EXPECT_EQ(trackedWith("gold_task_done_button"), (std::vector<std::string>{"task_id=ready&"}));
    ready->removeFromParent();

    // Staying open takes both the HD flag and this one link. Changing either, as the second and
    // third cases do, makes the link also finish the activity and report order data.
    const struct {
        bool hd;
        std::string link;
        bool stays;
    } cases[] = {
        {true, "zuvo://opencompletebabyinfo", true},
        {false, "zuvo://opencompletebabyinfo", false},
        {true, "zuvo://openbookshelf", false},
    };
    for (const auto& c : cases) {
        // Clears the calls of the claim above and of the previous round, so that a count of one
        // belongs to this tap.
        host.clear();
        GameManager::getInstance()->isAndroidHD = c.hd;
        json task = taskJson("todo", 1);
        task["redirect"] = c.link;
        TaskItem* item = row(task);
        tap(centreOf(item->getRewardButton()));
        ASSERT_EQ(host.callsOf("openRedirectUri").size(), 1u);
        EXPECT_EQ(std::get<std::string>(host.callsOf("openRedirectUri")[0].args[0]), c.link);
        // Both sides are booleans: no finishing call is expected exactly when the screen stays.
        EXPECT_EQ(host.callsOf("finishActivity").empty(), c.stays) << c.link << " hd " << c.hd;
        EXPECT_EQ(host.callsOf("collectOrderData").empty(), c.stays);
        EXPECT_EQ(trackedWith("gold_task_nodone_button"), (std::vector<std::string>{"task_id=todo&"}));
        item->removeFromParent();
    }

    // A row whose task has left the current data does nothing.
    host.clear();
    // The row is built while its task is still in the data. The empty list that follows takes the
    // task away but leaves the row on screen to be tapped.
    TaskItem* stale = row(taskJson("old", 2));
    TaskControl::getInstance()->receiveTaskTab({{"daily", json::array()}});
    tap(centreOf(stale->getRewardButton()));
    waitFor(0.3);  // time enough for a request to reach the server
    // The one request is the claim from the start of this test.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(trackedWith("gold_task_done_button").empty());
}
