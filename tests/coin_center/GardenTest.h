/*
 * Gives tests a physics scene with the coin tables loaded, on which a garden layer can be created,
 * fed with bubbles and coins, and watched. The free helpers write straight into the data
 * singletons, so a test needs no server reply to set its starting state. SetUp has to run before
 * garden(), which adds its layer to the scene made there. The host's answers read the fixture's
 * members at the moment of the call, so a test may change user or membership halfway through.
 */
#pragma once
// The coin garden on a zero-gravity physics scene under the stepped clock, with a host that
// answers membership and user calls, and helpers for the bubble records and the balance.
#include <cstddef>
#include <string>

#include "App/Interface.h"
#include "CoinCenter/CoinBubbleContainer.h"
#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/CoinZuvoNPC.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "CoinCenter/ZuvoCoinLayer.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "Main/GameManager.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Utils.h"
#include "coin_center/CoinTest.h"
#include "physics/PhysicsWorld.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

namespace cointest {

// Ripeness is passed apart from the remaining time, so a test can hold a ripe bubble that still
// has time left.
inline void hold(long long id, unsigned coins, int remaining, bool ripe = false) {
    zuvo::CoinBubbleModel b(id, coins, remaining, ripe);
    zuvo::CoinBubbleData::getInstance()->addOrModifyBubble(b);
}

inline unsigned balance() { return zuvo::ZuvoCoinData::getInstance()->getCoinModel().coin; }

// Works on a copy of the whole model, so the level, links and membership coins go back as they
// were.
inline void setBalance(unsigned coins) {
    zuvo::ZuvoCoinModel model = zuvo::ZuvoCoinData::getInstance()->getCoinModel();
    model.coin = coins;
    zuvo::ZuvoCoinData::getInstance()->modifyCoinModel(model);
}

// Looks at direct children only; an image deeper in the tree does not count.
inline bool hasMask(engine::Node* layer) {
    for (engine::Node* child : layer->getChildren())
        if (dynamic_cast<engine::ui::ImageView*>(child)) return true;
    return false;
}

class GardenTest : public CoinTest {
protected:
    void SetUp() override {
        CoinTest::SetUp();
        host.on(zuvo::javaclass::kMedalActivity, "getUserIdString",
                [this](const engine::HostCall&) { return engine::JavaValue(user); });
        host.on(zuvo::javaclass::kMedalActivity, "getIsVip", [this](const engine::HostCall&) { return engine::JavaValue(vip); });
        host.on(zuvo::javaclass::kMedalActivity, "getVipType",
                [this](const engine::HostCall&) { return engine::JavaValue(vipType); });
        world = engine::Scene::createWithPhysics();
        ASSERT_NE(world, nullptr);
        // One pass of the main loop with no time step follows the scene change before the test
        // goes on.
        director()->replaceScene(world);
        director()->mainLoop(0);
        world->getPhysicsWorld()->setGravity(engine::Vec2(0, 0));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on empty
        // tables.
        ASSERT_TRUE(zuvo::ZuvoCoinStaticData::getInstance()->initStaticData());
        // A fixed seed gives each test the same random sequence.
        engine::Random48::seed(7);
    }

    // The coin centre is left and its data purged before the game manager goes.
    void teardownSingletons() override {
        CoinTest::teardownSingletons();
        zuvo::GameManager::purgeInstance();
        engine::SimpleAudioEngine::end();  // no effect of this test outlives it
    }

    // The garden on the physics scene, its components attached as the main layer does.
    zuvo::ZuvoCoinLayer* garden(bool components = true) {
        zuvo::ZuvoCoinLayer* layer = zuvo::ZuvoCoinLayer::create();
        EXPECT_NE(layer, nullptr);
        // ASSERT cannot be used in a function that returns a value, hence the EXPECT above and
        // this return.
        if (!layer) return nullptr;
        layer->setPosition(engine::Vec2(0, 600));
        world->addChild(layer);
        // Components come after addChild, so they attach to a layer that is already in the physics
        // scene.
        if (components) layer->addComponent();
        return layer;
    }
    zuvo::CoinBubbleContainer* box(zuvo::ZuvoCoinLayer* layer) const { return layer->getBubbleContainer(); }
    zuvo::CoinZuvoNPC* zuvo(zuvo::ZuvoCoinLayer* layer) const { return layer->getZuvoNPC(); }
    std::size_t tracked(const std::string& name) {
        std::size_t n = 0;
        // The first argument must be a string; std::get throws for another type.
        for (const auto& call : host.callsOf("trackHabit"))
            if (std::get<std::string>(call.args[0]) == name) ++n;
        return n;
    }
    std::size_t requestsTo(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server.requests())
            if (r.path == path) ++n;
        return n;
    }

    engine::Scene* world = nullptr;
    std::string user = "u1";
    bool vip = false;
    int vipType = 0;
};


} // namespace cointest
