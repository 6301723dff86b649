/*
 * Keeps the data that several screens share: a tag-to-text table read from XML, a private copy of
 * the last decrypted bytes, and the values the coin centre opens with. Creating the singleton
 * loads the table; later lookups return copies of its texts.
 */
#include "GameDataManager.h"

#include <cstring>
#include <memory>
#include <tinyxml2.h>

#include "CommonFunction.h"

namespace zuvo {

GameDataManager::~GameDataManager() {
    delete[] _decryptedData;
}

bool GameDataManager::initGlobalData() {
    parseLocalString("game/doc/local_string.xml");
    return true;
}

bool GameDataManager::parseLocalString(const std::string& path) {
    std::unique_ptr<tinyxml2::XMLDocument> doc(CommonFunction::getXMLDocument(path));
    if (!doc) return false;

    const tinyxml2::XMLElement* root = doc->RootElement();
    if (!root) return false;
    // Another root name counts as success, yet leaves the table as it was.
    if (std::strcmp(root->Name(), "root") != 0) return true;
    const tinyxml2::XMLElement* row = root->FirstChildElement();
    if (!row) return false;

    // Cleared only once the document has passed every check, so a failed load keeps the earlier
    // texts.
    _strings.clear();
    for (; row; row = row->NextSiblingElement()) {
        const char* tag = row->Attribute("tag");
        if (!tag || !*tag) continue;
        const char* content = row->Attribute("content");
        // emplace keeps the first text of a repeated tag.
        _strings.emplace(tag, content ? content : "");
    }
    return true;
}

std::string GameDataManager::getLocalString(const std::string& tag) const {
    auto it = _strings.find(tag);
    return it == _strings.end() ? std::string() : it->second;
}

void GameDataManager::setDecryptedData(const unsigned char* data, int size) {
    _decryptedSize = size < 0 || !data ? 0 : size;
    if (_decryptedSize >= 1) {
        // Copied before the old buffer is freed, so data may even point into that buffer.
        auto* copy = new unsigned char[_decryptedSize];
        std::memcpy(copy, data, _decryptedSize);
        delete[] _decryptedData;
        _decryptedData = copy;
    }
}

void GameDataManager::setZuVoCenterGlobalTabData(short tab) { _centerData.defaultTab = tab; }

void GameDataManager::setZuVoCenterGlobalTaskKeyData(const std::string& taskKey) { _centerData.taskKey = taskKey; }

void GameDataManager::setZuVoCenterGlobalMedalIdData(unsigned medalId) { _centerData.medalId = medalId; }

} // namespace zuvo
