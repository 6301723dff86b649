/*
 * Loads the speech, sound and coin-heap tables from XML and answers lookups in them. The single
 * instance is created on first use and also serves as the sound player's table until purgeInstance
 * withdraws it. initStaticData has to run before lookups find rows; until then they return empty
 * records instead of null.
 */
#include "CoinCenter/ZuvoCoinStaticData.h"

#include <functional>

#include <tinyxml2.h>

#include "App/CommonFunction.h"
#include "App/SetProperty.h"
#include "App/ZuvoCoinSound.h"

namespace zuvo {

ZuvoCoinStaticData* ZuvoCoinStaticData::m_pInstance = nullptr;
// Returned by reference for an unknown type, so it has to outlive the call.
const std::vector<SpeakAniModel> ZuvoCoinStaticData::ANI_NULL;

namespace {

// Loads a table and hands each row to the reader; a root of another name reads no rows.
bool readRows(const std::string& path, const std::function<void(tinyxml2::XMLElement*)>& row) {
    // Owns the document for the whole loop, since the elements handed to the row reader belong to
    // it.
    std::unique_ptr<tinyxml2::XMLDocument> doc(CommonFunction::getXMLDocument(path));
    if (!doc) return false;
    tinyxml2::XMLElement* root = doc->RootElement();
    if (!root) return false;
    if (std::string(root->Name()) != "root") return true;
    for (tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) row(e);
    return true;
}

} // namespace

ZuvoCoinStaticData* ZuvoCoinStaticData::getInstance() {
    if (!m_pInstance) {
        m_pInstance = new ZuvoCoinStaticData();
        // The coin sounds are heard wherever they are asked for while the tables are held.
        ZuvoCoinSound::setTable([](const std::string& name) { return m_pInstance->getSoundByName(name); });
    }
    return m_pInstance;
}

void ZuvoCoinStaticData::purgeInstance() {
    if (!m_pInstance) return;
    // Withdrawn before the delete, because the registered lookup goes through m_pInstance and
    // would otherwise reach a deleted object.
    ZuvoCoinSound::setTable(nullptr);
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool ZuvoCoinStaticData::initStaticData() {
    // Loading stops at the first table that fails, leaving the later ones untouched.
    return parseZuvoSpeakAni("data_doc/zuvo_speak_ani.xml") && parseZuvoCoinSound("data_doc/coin_sound.xml") &&
           parseVipCoinHeapLevel("data_doc/vip_coin.xml");
}

bool ZuvoCoinStaticData::parseZuvoSpeakAni(const std::string& path) {
    // Cleared before reading, so a failed load leaves the table empty instead of mixing old and
    // new rows; the other two tables do the same.
    _speech.clear();
    return readRows(path, [this](tinyxml2::XMLElement* e) {
        SpeakAniModel m;
        setProperty(&m.name, "name", e);
        setProperty(&m.duration, "duration", e);
        setProperty(&m.type, "type", e);
        setProperty(&m.probability, "probability", e);
        // Rows are grouped by type and keep their file order within it; the first row of a type
        // creates its group.
        _speech[m.type].push_back(m);
    });
}

bool ZuvoCoinStaticData::parseZuvoCoinSound(const std::string& path) {
    _sounds.clear();
    return readRows(path, [this](tinyxml2::XMLElement* e) {
        auto m = std::make_shared<GameSoundModel>();
        setProperty(&m->name, "name", e);
        setProperty(&m->filePath, "file_path", e);
        setProperty(&m->isLoop, "is_loop", e);
        unsigned playType = 0;
        setProperty(&playType, "effect_play_type", e);
        m->effectPlayType = static_cast<int>(playType);
        setProperty(&m->isBreak, "is_break", e);
        setProperty(&m->soundType, "sound_type", e);
        _sounds.push_back(m);
    });
}

bool ZuvoCoinStaticData::parseVipCoinHeapLevel(const std::string& path) {
    _heapLevels.clear();
    return readRows(path, [this](tinyxml2::XMLElement* e) {
        auto m = std::make_shared<VipCoinHeapLevelProperty>();
        setProperty(&m->level, "level", e);
        setProperty(&m->coins_min, "coins_min", e);
        setProperty(&m->coins_max, "coins_max", e);
        setProperty(&m->coin_heap, "coin_heap", e);
        _heapLevels.push_back(m);
    });
}

const std::vector<SpeakAniModel>& ZuvoCoinStaticData::getSpeakModelVec(int type) const {
    // find adds no entry for an unknown type, which operator[] would do and a const method cannot.
    auto it = _speech.find(type);
    return it == _speech.end() ? ANI_NULL : it->second;
}

std::shared_ptr<GameSoundModel> ZuvoCoinStaticData::getSoundByName(const std::string& name) const {
    // The first row of that name wins. An unknown name gets a fresh empty record, so callers test
    // its name, not the pointer.
    for (const auto& s : _sounds)
        if (s->name == name) return s;
    return std::make_shared<GameSoundModel>();
}

std::shared_ptr<VipCoinHeapLevelProperty> ZuvoCoinStaticData::getCoinHeapLevelInfo(unsigned coins) const {
    // Both bounds are inclusive: with rows 1-5 and 6-10, a count of 5 takes the first and 6 the
    // second. Where rows overlap, the earlier one wins.
    for (const auto& row : _heapLevels)
        if (row->coins_min <= coins && row->coins_max >= coins) return row;
    return std::make_shared<VipCoinHeapLevelProperty>();
}

} // namespace zuvo
