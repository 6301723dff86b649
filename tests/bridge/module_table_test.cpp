// Modules join the frame through the module table: scenes by class name, the end of a visit
// and the module's purges in exitEngine, the coin centre's pushed exit.
#include <string>
#include <vector>

#include "App/Interface.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPlayControl.h"
#include "CoinCenter/CoinCenterModule.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "Game/Antiaddiction.h"
#include "Game/Data/GameBookControl.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameGiftControl.h"
#include "Game/Data/GameMedalControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Main/GameManager.h"
#include "Main/ModuleTable.h"
#include "bridge/BridgeTest.h"
#include "jni/JavaClassPaths.h"
#include "Medal/MedalControl.h"
#include "Medal/MedalDataFactory.h"

using zuvo::GameManager;
using zuvo::ModuleEntry;

namespace {

// A module of the tests' own in place of the coin centre, recording what the frame asks of it.
class ModuleTableTest : public BridgeTest {
protected:
    void SetUp() override {
        // The base goes first because it installs a scene factory of its own, which would
        // otherwise undo the reset below.
        BridgeTest::SetUp();
        // The table, not the test seam, makes the scenes here.
        GameManager::setSceneFactoryForTesting({});
    }
    void TearDown() override {
        // The real coin centre back in place of the stand-in, for the tests after this one.
        zuvo::registerCoinCenterModule();
        BridgeTest::TearDown();
    }

    void registerCoinCenter(bool pushed = false) {
        ModuleEntry coin;
        coin.type = GameManager::kSceneCoinCenter;
        coin.sceneClasses = {"ZuVoCoinCenterScene"};
        coin.createScene = [this](const std::string& name) -> engine::Scene* {
            steps.push_back("create " + name);
            return engine::Scene::create();
        };
        coin.endVisit = [this] { steps.push_back("end visit"); };
        coin.purge = [this] { steps.push_back("purge"); };
        coin.leavePushedVisit = [this, pushed] {
            // Logged before the answer is given, so a test can see that the module was asked even
            // when it says false.
            steps.push_back("leave pushed");
            return pushed;
        };
        zuvo::registerModule(std::move(coin));
    }

    int finishes() { return static_cast<int>(host.callsOf("finishActivity").size()); }

    std::vector<std::string> steps;
};

} // namespace

TEST_F(ModuleTableTest, TheBookPlayerIsRegistered) {
    const ModuleEntry* book = zuvo::findModuleByType(GameManager::kSceneBook);
    ASSERT_NE(book, nullptr);
    // The book player runs without a scene of its own, so it names no scene class and is in the
    // table for its purge.
    EXPECT_TRUE(book->sceneClasses.empty());
    EXPECT_TRUE(static_cast<bool>(book->purge));
    // A name that no entry claims gives null, not some default module.
    EXPECT_EQ(zuvo::findModuleByScene("GameScene"), nullptr);
}

TEST_F(ModuleTableTest, ExitEnginePurgesTheBookPlayersSingletons) {
    // Called only to bring the singletons into being; otherwise the checks after the exit would
    // hold without any purge.
    zuvo::BookLoadControl::getInstance();
    zuvo::BookPlayControl::getInstance();
    GameManager::exitEngine();
    EXPECT_FALSE(zuvo::BookLoadControl::hasInstance());
    EXPECT_FALSE(zuvo::BookPlayControl::hasInstance());
}

TEST_F(ModuleTableTest, TheAlbumAndTheCoinCentreEndEnteredVisitsAndArePurgedOtherwise) {
    struct Case {
        int entered;
        int hostNotices;  // the coin centre's end of visit tells the host
    };
    // The rows cover no visit, each module alone, and both bits at once. The album sends no
    // notice, so the count follows the coin centre's bit alone.
    for (const Case c : {Case{0, 0}, Case{GameManager::kSceneMedal, 0}, Case{GameManager::kSceneCoinCenter, 1},
                         Case{GameManager::kSceneMedal | GameManager::kSceneCoinCenter, 1}}) {
        SCOPED_TRACE(c.entered);
        host.clear();
        // Each row makes the singletons anew, since the exit of the row before has removed them.
        MedalControl::getInstance();
        MedalDataFactory::getInstance();
        zuvo::ZuVoCoinCenterControl::getInstance();
        zuvo::ZuvoCoinData::getInstance();
        zuvo::ZuvoCoinStaticData::getInstance();
        // The last exit also purged the manager, so this creates a new one. Writing the bits
        // directly stands for an entered visit without any scene having to be made.
        manager()->pushedModules = c.entered;
        GameManager::exitEngine();
        EXPECT_FALSE(MedalControl::hasInstance());
        EXPECT_FALSE(MedalDataFactory::hasInstance());
        EXPECT_FALSE(zuvo::ZuVoCoinCenterControl::hasInstance());
        EXPECT_FALSE(zuvo::ZuvoCoinData::hasInstance());
        EXPECT_FALSE(zuvo::ZuvoCoinStaticData::hasInstance());
        EXPECT_EQ(host.callsOf("updateUserDetail").size(), static_cast<std::size_t>(c.hostNotices));
    }
}

TEST_F(ModuleTableTest, TheGameEndsAnEnteredVisitAndIsPurgedOtherwise) {
    // The cast gives both list items the type int; a plain 0 beside an enumerator would leave the
    // list's type undecided.
    for (const int entered : {0, static_cast<int>(GameManager::kSceneGame)}) {
        SCOPED_TRACE(entered);
        host.clear();
        zuvo::GameControl::getInstance();
        zuvo::GameBookControl::getInstance();
        zuvo::GameGiftControl::getInstance();
        zuvo::GameWidgetControl::getInstance();
        zuvo::GameMedalControl::getInstance();
        zuvo::Antiaddiction::getInstance();
        manager()->pushedModules = entered;
        GameManager::exitEngine();
        // These must be gone in both rows: a visit that was never entered has nothing to end, but
        // its module's singletons are still purged.
        EXPECT_FALSE(zuvo::GameControl::hasInstance());
        EXPECT_FALSE(zuvo::GameBookControl::hasInstance());
        EXPECT_FALSE(zuvo::GameGiftControl::hasInstance());
        EXPECT_FALSE(zuvo::GameWidgetControl::hasInstance());
        EXPECT_FALSE(zuvo::GameMedalControl::hasInstance());
        EXPECT_FALSE(zuvo::Antiaddiction::hasInstance());
        // Only the game's end of visit tells the host.
        EXPECT_EQ(host.callsOf("updateUserDetail").size(), entered ? 1u : 0u);
    }
}

TEST_F(ModuleTableTest, ScenesComeFromTheModuleThatNamesThem) {
    registerCoinCenter();
    engine::Scene* scene = GameManager::createModuleScene("ZuVoCoinCenterScene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getName(), "ZuVoCoinCenterScene");
    EXPECT_EQ(GameManager::createModuleScene("GameScene"), nullptr);
    manager()->pushScene(GameManager::kSceneCoinCenter);
    // A pushed scene becomes the running one only when the next frame is drawn.
    frames(1);
    EXPECT_EQ(runningName(), "ZuVoCoinCenterScene");
    EXPECT_EQ(manager()->getRunSceneType(), GameManager::kSceneCoinCenter);
    // One creation comes from the direct call and one from the push. The request for "GameScene"
    // never reached this module.
    EXPECT_EQ(steps, (std::vector<std::string>{"create ZuVoCoinCenterScene", "create ZuVoCoinCenterScene"}));
}

TEST_F(ModuleTableTest, ExitEngineEndsOnlyEnteredVisitsAndPurgesEveryModule) {
    registerCoinCenter();
    GameManager::exitEngine();
    EXPECT_EQ(steps, std::vector<std::string>{"purge"});

    steps.clear();
    // Goes through a new manager, as the exit above has purged the old one.
    manager()->pushedModules = GameManager::kSceneCoinCenter;
    GameManager::exitEngine();
    // The visit has to end before the purge, while the module's own objects still exist.
    EXPECT_EQ(steps, (std::vector<std::string>{"end visit", "purge"}));
    EXPECT_FALSE(GameManager::hasInstance());
}

TEST_F(ModuleTableTest, ACoinCentrePushedOverTheGamePopsBackWithoutEndingThePage) {
    modules = {"GameScene"};
    // No table entry makes "GameScene", so the seam supplies it just for this push.
    GameManager::setSceneFactoryForTesting([this](const std::string& name) -> engine::Scene* {
        return modules.count(name) ? engine::Scene::create() : nullptr;
    });
    manager()->pushScene(GameManager::kSceneGame);
    frames(1);
    // The seam has to go again before the coin centre is pushed: it knows only "GameScene" and
    // would answer null in place of the table's entry.
    GameManager::setSceneFactoryForTesting({});
    registerCoinCenter(true);
    manager()->pushScene(GameManager::kSceneCoinCenter);
    frames(1);
    ASSERT_EQ(runningName(), "ZuVoCoinCenterScene");

    // The module answers that it was pushed, so the exit pops back to the game and the host is not
    // told to finish the page.
    zuvo::Interface::getInstance()->exitZuVoCoinCenter();
    frames(1);
    EXPECT_EQ(runningName(), "GameScene");
    EXPECT_EQ(manager()->getRunSceneType(), GameManager::kSceneGame);
    EXPECT_EQ(finishes(), 0);
}

TEST_F(ModuleTableTest, AVisitOfItsOwnEndsThePage) {
    registerCoinCenter(false);
    manager()->pushScene(GameManager::kSceneCoinCenter);
    frames(1);
    // The same exit as in the pushed case, but here the module answers false, so the page is ended
    // through the host.
    zuvo::Interface::getInstance()->exitZuVoCoinCenter();
    EXPECT_EQ(finishes(), 1);
    EXPECT_EQ(steps.back(), "leave pushed");
    // Without a coin-centre module every visit is a page of its own.
    zuvo::unregisterModule(GameManager::kSceneCoinCenter);
    zuvo::Interface::getInstance()->exitZuVoCoinCenter();
    // The recorder was not cleared, so the count is the first exit's call plus this one.
    EXPECT_EQ(finishes(), 2);
}
