#pragma once
// The coin centre's three tables: the mascot's speech, its sounds and the membership coin heap.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "App/GameSoundModel.h"

namespace zuvo {

struct SpeakAniModel {
    std::string name;        // a sound of the coin-centre sound table
    float duration = -1.0f;  // rounded: how many times the talking animation plays
    int type = -1;           // the situation in which the mascot speaks
    float probability = 0.0f;
};

struct VipCoinHeapLevelProperty {
    unsigned level = 0;
    unsigned coins_min = 0;  // inclusive
    unsigned coins_max = 0;  // inclusive
    unsigned coin_heap = 0;  // heap picture number
};

class ZuvoCoinStaticData {
public:
    static ZuvoCoinStaticData* getInstance();
    static bool hasInstance() { return m_pInstance != nullptr; }
    static void purgeInstance();
    virtual ~ZuvoCoinStaticData() = default;

    // "data_doc/zuvo_speak_ani.xml", "data_doc/coin_sound.xml", "data_doc/vip_coin.xml" in
    // that order; false at the first that does not load.
    bool initStaticData();
    // Each clears its table first; a root not named "root" reads no rows and still succeeds.
    bool parseZuvoSpeakAni(const std::string& path);
    bool parseZuvoCoinSound(const std::string& path);
    bool parseVipCoinHeapLevel(const std::string& path);

    const std::vector<SpeakAniModel>& getSpeakModelVec(int type) const;
    // The first record of that name, else an empty record.
    std::shared_ptr<GameSoundModel> getSoundByName(const std::string& name) const;
    // The first heap row holding the count, else an empty record.
    std::shared_ptr<VipCoinHeapLevelProperty> getCoinHeapLevelInfo(unsigned coins) const;

    static const std::vector<SpeakAniModel> ANI_NULL;

private:
    ZuvoCoinStaticData() = default;
    static ZuvoCoinStaticData* m_pInstance;
    std::map<int, std::vector<SpeakAniModel>> _speech;
    std::vector<std::shared_ptr<GameSoundModel>> _sounds;
    std::vector<std::shared_ptr<VipCoinHeapLevelProperty>> _heapLevels;
};

} // namespace zuvo
