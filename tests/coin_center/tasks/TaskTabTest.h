#pragma once
// The task tab's views under the stepped clock: the garden fixture with the coin-centre sounds
// recorded by name, task records written as the server sends them, and the host's analytics.
#include <algorithm>
#include <string>
#include <vector>

#include "App/CommonFunction.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/TaskControl.h"
#include "coin_center/GardenTest.h"
#include "support/TestFiles.h"

namespace cointest {

inline nlohmann::json taskJson(const std::string& key, unsigned status, unsigned num = 3, unsigned numDone = 1) {
    return {{"taskKey", key}, {"status", status}, {"num", num}, {"numDone", numDone},
            {"buttonName", "go " + key}, {"desc", "task " + key}, {"score", 30}};
}

class TaskTabTest : public GardenTest {
protected:
    void SetUp() override {
        GardenTest::SetUp();
        zuvo::ZuvoCoinSound::setTable([this](const std::string& name) {
            sounds.push_back(name);
            return zuvo::ZuvoCoinStaticData::getInstance()->getSoundByName(name);
        });
    }
    void teardownSingletons() override {
        zuvo::ZuvoCoinSound::setTable({});
        GardenTest::teardownSingletons();
    }

    std::size_t played(const std::string& name) const { return std::count(sounds.begin(), sounds.end(), name); }
    // The parameters of each analytics call of that name, in order.
    std::vector<std::string> trackedWith(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& call : host.callsOf("trackHabit"))
            if (std::get<std::string>(call.args[0]) == name) out.push_back(std::get<std::string>(call.args[1]));
        return out;
    }
    engine::Node* seek(engine::Node* root, const char* name) {
        return zuvo::CommonFunction::TLSeekNodeByName(root, name);
    }
    engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    // A short real sound at the path (the task voices are played from files).
    void writeVoice(const std::string& path) {
        testsupport::writeFile(path, testsupport::readFile(std::string(ZUVO_RESOURCES_DIR) +
                                                           "/zuvoCoinCenter/coin_sound/tip.wav"));
    }

    std::vector<std::string> sounds;
};

} // namespace cointest
