#pragma once
// Where the game's resource package lives, which resource version the server wants, and the
// BSDIFF40 patcher the package downloader applies to it.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "App/Singleton.h"
#include "base/Ref.h"

namespace zuvo {

// Reply of "/game/resources/init.json".
struct ResourcesVersionModel {
    uint32_t currentVersion = 1;
    uint32_t newVersion = 2;
    std::string patchFile;
    std::string md5Sum;
};

class ResourcesManager : public engine::Ref, public Singleton<ResourcesManager> {
public:
    virtual ~ResourcesManager();

    // GET "/game/resources/init.json?version=<stored currentVersion>", tag "requestGameResVersionTag".
    void requestRoomResVersionInfo();
    // Reply of the version request: fills the version record and posts "requestGameResVersionTag".
    static void onRequestResVersionInfo(const char* tag, bool ok, nlohmann::json& data, const char* errorText,
                                        void* userData);
    // Stores a reply's data into the record (absent or mistyped keys keep their values); a
    // reply that is not an object sets both versions to the stored "currentVersion".
    void applyVersionReply(const nlohmann::json& data);

    // argv = {program, old file, new file, patch file}. 0 on success, -1 on any failure, which
    // leaves nothing at the new path. A new size above 2 GiB is refused.
    static int bspatch_main(int argc, const char* const argv[]);
    // 32-bit little-endian magnitude, negative when the top bit of byte 7 is set.
    static int64_t offtin(const unsigned char* buf);

    // After a failed install of the game package: "currentVersion" := 1, and the package,
    // the patch and a half-made patched package are removed from the resource folder.
    void clearTempRes();
    // The same for a given folder and package name (GL thread: it writes the settings store).
    static void clearTempResIn(const std::string& folder, const std::string& packageName);

    // Hands the package downloader what patch mode and the loading bar need from the game:
    // the folder, the expected digest, the patcher, the clean-up and the progress hold. Called
    // before each download of the game's package.
    void prepareDownloader();

    bool checkIsFileZipExist(const std::string& name);
    // Refuses an empty name or one holding "/" or "..": it must stay inside the resource folder.
    bool deleteFileZip(const std::string& name);
    void deleteRes() {}

    const ResourcesVersionModel& getVersionModel() const { return *versionModel; }
    ResourcesVersionModel& getVersionModel() { return *versionModel; }
    const std::string& getResourceFolder() const { return resourceFolder; }
    void setResourceFolder(const std::string& folder) { resourceFolder = folder; }
    bool getIsUpdatingProgress() const { return isUpdatingProgress; }
    void setIsUpdatingProgress(bool value) { isUpdatingProgress = value; }
    const std::string& getPackageName() const { return packageName; }

    bool isUpdatingProgress = false;
    std::string resourceFolder;
    ResourcesVersionModel* versionModel = nullptr;
    std::string packageName;

private:
    friend Singleton<ResourcesManager>;
    ResourcesManager();
    ResourcesManager(const ResourcesManager&) = delete;
    ResourcesManager& operator=(const ResourcesManager&) = delete;
};

} // namespace zuvo
