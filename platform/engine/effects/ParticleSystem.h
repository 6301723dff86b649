#pragma once
// A particle emitter, modelled by its state and timing: nothing is drawn.
//
// Made from a property-list file of the particle editor (read through FileUtils, so it passes
// the resource decoder). Keys used: "maxParticles" (total particles), "duration" (seconds,
// -1 for endless), "particleLifespan" and "particleLifespanVariance" (seconds),
// "emissionRate" (particles per second; total / lifespan when absent), "textureFileName".
// While on stage it emits at its rate up to its total; each particle lives its lifespan.
// A finite system stops emitting once its duration has passed; when its last particle has
// died it is finished, and with auto-remove on it then removes itself from its parent.
#include <random>
#include <string>
#include <vector>
#include "scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1;
    // How emitted particles follow the emitter: left where they were born (FREE), moved with
    // the emitter but not its parent (RELATIVE), or moved with its parent (GROUPED).
    enum class PositionType { FREE, RELATIVE, GROUPED };

    // Null and one log line when the file is missing or is not a particle list.
    static ParticleSystem* create(const std::string& plistFile);

    const std::string& getFile() const { return _file; }
    const std::string& getTextureFileName() const { return _textureFile; }
    int getTotalParticles() const { return _totalParticles; }
    void setTotalParticles(int total);
    // Particles alive now.
    int getParticleCount() const { return static_cast<int>(_lives.size()); }
    float getDuration() const { return _duration; }
    void setDuration(float seconds);
    float getEmissionRate() const { return _emissionRate; }
    void setEmissionRate(float perSecond);
    float getLife() const { return _life; }
    float getLifeVar() const { return _lifeVar; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }

    // Emitting: from creation (or the last reset) until stopped or its duration has passed.
    bool isActive() const { return _active; }
    // Not emitting and no particle left.
    bool isFinished() const { return !_active && _lives.empty(); }
    // Stops emitting; the particles alive die out.
    void stopSystem();
    // Starts again from the beginning of its duration, with no particle alive.
    void resetSystem();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string getDescription() const override;

private:
    ParticleSystem() = default;
    bool initWithFile(const std::string& file);
    void emit(float dt);
    std::string _file, _textureFile;
    int _totalParticles = 0;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 0;
    float _life = 0, _lifeVar = 0;
    PositionType _positionType = PositionType::FREE;
    bool _autoRemoveOnFinish = false;
    bool _active = true;
    float _elapsed = 0;
    float _emitCounter = 0;
    std::vector<float> _lives; // time left of each particle alive
    std::minstd_rand _random;   // its own, so the program's random sequence is untouched
};

} // namespace engine
