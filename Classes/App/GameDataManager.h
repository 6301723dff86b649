#pragma once
// Shared app data: the local string table, the host's decrypted bytes and the
// coin centre's hand-over record.
#include <map>
#include <string>

#include "App/Singleton.h"
#include "base/Ref.h"

namespace zuvo {

// What the coin centre should open with; copied whole when its main layer is built.
struct ZuVoCenterGlobalData {
    short defaultTab = 0;
    short reserved = 0;  // kept for the record's shape, nobody reads it
    std::string taskKey;
    unsigned medalId = 0;
};

class GameDataManager : public engine::Ref, public Singleton<GameDataManager> {
public:
    virtual ~GameDataManager();

    bool initGlobalData();
    // Loads the local strings once the singleton is set.
    void onInstanceCreated() { initGlobalData(); }
    // False on unreadable/bad XML or a "root" without children; the table is then unchanged.
    bool parseLocalString(const std::string& path);
    // "" when the tag is unknown.
    std::string getLocalString(const std::string& tag) const;

    // The host's decryption answer: size := size; with size >= 1 a copy of the bytes replaces
    // the old buffer; with size 0 the old buffer stays but the size reads 0.
    void setDecryptedData(const unsigned char* data, int size);
    const unsigned char* getDecryptedData() const { return _decryptedData; }
    int getDecryptedSize() const { return _decryptedSize; }

    void setZuVoCenterGlobalTabData(short tab);
    void setZuVoCenterGlobalTaskKeyData(const std::string& taskKey);
    void setZuVoCenterGlobalMedalIdData(unsigned medalId);
    const ZuVoCenterGlobalData& getZuVoCenterGlobalData() const { return _centerData; }

private:
    friend Singleton<GameDataManager>;
    GameDataManager() = default;

    unsigned char* _decryptedData = nullptr;
    int _decryptedSize = 0;
    std::map<std::string, std::string> _strings;
    ZuVoCenterGlobalData _centerData;
};

} // namespace zuvo
