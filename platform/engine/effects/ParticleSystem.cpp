/*
 * Loads an emitter's settings from a property list and then simulates only the remaining lifetime
 * of each particle. While the node is on stage, update emits new lifetimes, advances the emitter's
 * clock, ages the particles and drops the dead ones. _active, _elapsed and _emitCounter carry the
 * emission state between frames; stopSystem and resetSystem rewrite them together.
 */
#include "effects/ParticleSystem.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <new>
#include <tinyxml2.h>

#include "base/Log.h"
#include "files/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kTag = "engine";

// The scalar entries of a property list's top-level dictionary, as text.
bool readTopDictionary(const std::string& content, std::map<std::string, std::string>& out) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(content.c_str(), content.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    const tinyxml2::XMLElement* dict = root ? root->FirstChildElement("dict") : nullptr;
    if (!dict) return false;
    // Each key is paired with the element right after it. Nested dictionaries and arrays have no
    // text of their own and are left out, and a repeated key keeps its last value.
    for (const auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const auto* value = key->NextSiblingElement();
        if (!value || !key->GetText()) continue;
        const std::string kind = value->Name();
        // Booleans carry their value in the element's name and have no text, so they are stored as
        // "1" or "0".
        if (kind == "true" || kind == "false") out[key->GetText()] = kind == "true" ? "1" : "0";
        else if (value->GetText()) out[key->GetText()] = value->GetText();
    }
    return true;
}

float number(const std::map<std::string, std::string>& d, const char* key, float fallback) {
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    // strtof leaves end at the start when it finds no number, so text such as "abc" gives the
    // fallback, while "12px" gives 12.
    return end == it->second.c_str() ? fallback : v;
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new (std::nothrow) ParticleSystem();
    if (ps && ps->init() && ps->initWithFile(plistFile)) {
        ps->autorelease();
        return ps;
    }
    // Not yet autoreleased here, so a failed object is deleted directly; deleting null does
    // nothing.
    delete ps;
    return nullptr;
}

bool ParticleSystem::initWithFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    if (file.empty() || !files->isFileExist(file)) {
        logPrint(LOG_WARN, kTag, "particle file not found: %s", file.c_str());
        return false;
    }
    std::map<std::string, std::string> d;
    const Data data = files->getDataFromFile(file);
    // A total below 1, or a missing one, marks the file as invalid, before any member has been
    // changed.
    if (data.isNull() || !readTopDictionary(data.toString(), d) || number(d, "maxParticles", 0) < 1) {
        logPrint(LOG_WARN, kTag, "particle file is not valid: %s", file.c_str());
        return false;
    }
    _file = file;
    _totalParticles = static_cast<int>(number(d, "maxParticles", 0));
    _duration = number(d, "duration", DURATION_INFINITY);
    if (_duration < 0) _duration = DURATION_INFINITY;
    _life = std::max(0.0f, number(d, "particleLifespan", 0));
    _lifeVar = std::max(0.0f, number(d, "particleLifespanVariance", 0));
    // Without a rate in the file, the emitter fills up in about one lifespan: 100 particles living
    // 2 seconds give 50 per second. A zero lifespan uses the total itself as the rate, which
    // avoids dividing by zero.
    _emissionRate = number(d, "emissionRate", _life > 0 ? _totalParticles / _life : static_cast<float>(_totalParticles));
    if (_emissionRate < 0) _emissionRate = 0;
    if (auto it = d.find("textureFileName"); it != d.end()) _textureFile = it->second;
    // Seeded from the file name, so within one run emitters of the same file draw the same
    // sequence.
    _random.seed(static_cast<unsigned>(std::hash<std::string>()(file)));
    return true;
}

void ParticleSystem::setTotalParticles(int total) {
    _totalParticles = std::max(0, total);
    // New particles are added at the back, so lowering the total removes the youngest ones at
    // once.
    if (static_cast<int>(_lives.size()) > _totalParticles) _lives.resize(static_cast<std::size_t>(_totalParticles));
}

void ParticleSystem::setDuration(float seconds) { _duration = seconds < 0 ? DURATION_INFINITY : seconds; }

void ParticleSystem::setEmissionRate(float perSecond) { _emissionRate = perSecond > 0 ? perSecond : 0; }

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    // Clearing the counter keeps unused emission time from turning into extra particles after a
    // restart.
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _lives.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// The rate must be above zero, as update checks. Unspent time is carried over: at 10 per second a
// frame of 0.25 s emits two particles and leaves about 0.05 s for the next.
void ParticleSystem::emit(float dt) {
    const float interval = 1 / _emissionRate;
    // Time spent at the full total is not counted, so a long full phase causes no burst when
    // particles die.
    if (static_cast<int>(_lives.size()) < _totalParticles) _emitCounter += dt;
    std::uniform_real_distribution<float> spread(-1, 1);
    while (static_cast<int>(_lives.size()) < _totalParticles && _emitCounter > interval) {
        // A lifespan of 1 with a variance of 0.5 gives 0.5 to 1.5 seconds; the floor of 0 matters
        // when the variance exceeds the lifespan.
        _lives.push_back(std::max(0.0f, _life + _lifeVar * spread(_random)));
        _emitCounter -= interval;
    }
}

void ParticleSystem::update(float dt) {
    Node::update(dt);
    if (_active) {
        // Emission comes before the duration check, so the frame that passes the duration still
        // emits for its whole length. New particles are also aged by this same frame below.
        if (_emissionRate > 0) emit(dt);
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }
    for (float& left : _lives) left -= dt;
    _lives.erase(std::remove_if(_lives.begin(), _lives.end(), [](float left) { return left <= 0; }), _lives.end());
    // Must stay the last step: leaving the parent may drop the last reference and destroy this
    // object.
    if (isFinished() && _autoRemoveOnFinish && _parent) {
        unscheduleUpdate();
        removeFromParent();
    }
}

std::string ParticleSystem::getDescription() const { return "ParticleSystem " + _file; }

} // namespace engine
