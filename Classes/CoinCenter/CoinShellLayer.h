#pragma once
// The shell at the foot of the coin garden: a heap that grows with the coin level, the
// rolling counter of the balance, coins that rain into the shell and bounce, and a lid that
// opens once a day per user.
#include <string>
#include <vector>

#include "base/Types.h"
#include "scene/Component.h"

namespace engine {
class FiniteTimeAction;
class ParticleSystem;
class Sprite;
class Timeline;
}

namespace zuvo {

class CoinCountNode;

class CoinShellLayer : public engine::Component {
public:
    static constexpr const char* COMPONENT_NAME = "CoinShellLayer";
    // The most coins that fall for one gain.
    static constexpr unsigned kMaxFallingCoins = 50;
    static constexpr float kCoolSeconds = 0.35f;
    // The level-up cross-fade: both heaps wait, then fade.
    static constexpr float kLevelUpWait = 1.5f;
    static constexpr float kLevelUpFade = 1.0f;
    static constexpr int kOpenedFrame = 45;
    static constexpr float kHopSeconds = 0.2f;

    static CoinShellLayer* create();

    struct Hop {
        engine::Vec2 by;
        float height;
    };
    // The hops of a landed coin, one per shrink factor: each goes by d while the point it
    // aims at (moving on by d every time) lies in the area, else in place; after each, d and
    // the height shrink by its factor.
    static std::vector<Hop> planBounce(engine::Vec2 aim, const engine::Rect& area, engine::Vec2 d, float height,
                                       const std::vector<float>& shrink);

    void onAdd() override;
    void onRemove() override;

    // The stored balance and level, at once.
    void updateUI();
    // `coins` were already added to the stored balance: show them arriving.
    void gainCoin(unsigned coins);
    void levelup(unsigned oldLevel, unsigned newLevel);
    void gainCoinAni(unsigned coins);
    // "" for none.
    static std::string getCoinFallSound(unsigned coins);
    // The heap of a level, named "heap" and tagged with the level; null when its file is missing.
    engine::Node* addCoinHeapByLv(unsigned level);
    void initCountNode();
    void onHeapClicked(unsigned level);

    engine::Node* getHeapNode() const { return _heapNode; }
    CoinCountNode* getCountNode() const { return _counter; }
    engine::ParticleSystem* getImpactParticle() const { return _impact; }
    engine::Timeline* getTimeline() const { return _timeline; }
    bool isCooling() const { return _cooling; }

protected:
    CoinShellLayer() { setName(COMPONENT_NAME); }

private:
    void openShell();
    engine::Sprite* spinningCoin(const engine::Vec2& position);
    // The hops after landing, lower each time, then the coin goes.
    void runBounce(engine::Sprite* coin, engine::FiniteTimeAction* fall, const engine::Vec2& landing);

    engine::Node* _heapNode = nullptr;  // descendants of the owner
    engine::Node* _countNode = nullptr;
    engine::ParticleSystem* _impact = nullptr;
    CoinCountNode* _counter = nullptr;  // held by the count node
    engine::Timeline* _timeline = nullptr;  // held by the owner while it runs
    bool _cooling = false;
};

} // namespace zuvo
