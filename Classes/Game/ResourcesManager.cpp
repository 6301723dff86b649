/*
 * Keeps track of the installed and the wanted resource version, and unpacks, cleans up or deletes
 * packages in the resource folder. A version request sends the stored number; its reply fills the
 * shared version record, and an event then tells listeners to look. The downloader is given copies
 * of the record's digest, the folder and the package name, so the reply and the package check have
 * to come before that hand-over. Failed unpacking and failed installs end in the same clean-up,
 * which puts the stored version back to 1.
 */
#include "Game/ResourcesManager.h"

#include <limits>

#include "App/CommonFunction.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "events/EventDispatcher.h"
#include "files/Data.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "scene/Director.h"

namespace zuvo {

namespace {
const char* const kVersionKey = "currentVersion";
const char* const kVersionTag = "requestGameResVersionTag";
const char* const kVersionPath = "/game/resources/init.json";
// The package the downloader installs when no package name was ever given.
const char* const kGamePackage = "game";

// Falls back to 1 when nothing was saved, the same number the clean-up stores, so a new install
// and a wiped one send the same request.
int storedVersion() { return engine::UserDefault::getInstance()->getIntegerForKey(kVersionKey, 1); }

void removeIfPresent(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(path)) files->removeFile(path);
}
} // namespace

ResourcesManager::ResourcesManager()
    : resourceFolder(engine::FileUtils::getInstance()->getWritablePath()), versionModel(new ResourcesVersionModel()) {}

ResourcesManager::~ResourcesManager() {
    delete versionModel;
}

// With a stored version of 3 the path ends in "init.json?version=3". The callback is static and
// gets no user data, so it finds the manager through the singleton.
void ResourcesManager::requestRoomResVersionInfo() {
    const std::string path = std::string(kVersionPath) + "?version=" + std::to_string(storedVersion());
    NetworkManager* network = NetworkManager::getInstance();
    network->showLoadingLayer(true);
    network->SendHttpRequest(kVersionTag, path, &ResourcesManager::onRequestResVersionInfo, nullptr);
}

void ResourcesManager::onRequestResVersionInfo(const char*, bool ok, nlohmann::json& data, const char*,
                                               void* userData) {
    // The request client has already reported a failure.
    if (!ok) return;
    if (NetworkManager::hasInstance()) NetworkManager::getInstance()->hideLoadingLayer();
    // The record is filled before the event goes out, so a listener can read the new versions at
    // once. A failed request returns earlier and posts no event.
    getInstance()->applyVersionReply(data);
    if (engine::Director::exists())
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kVersionTag, userData);
}

void ResourcesManager::applyVersionReply(const nlohmann::json& data) {
    // Equal versions leave no difference between installed and wanted. The patch name and digest
    // keep their earlier values here.
    if (!data.is_object()) {
        const auto version = static_cast<uint32_t>(storedVersion());
        versionModel->currentVersion = version;
        versionModel->newVersion = version;
        return;
    }
    // Versions are whole numbers; anything else (negative, fractional, too large) keeps the old value.
    auto readVersion = [&data](const char* key, uint32_t& field) {
        const auto it = data.find(key);
        if (it == data.end() || !it->is_number_integer()) return;
        // Unsigned values are read as such first, since a huge one would turn negative as int64_t.
        // 4294967295 is stored, while 4294967296 leaves the field as it was.
        if (it->is_number_unsigned()) {
            const auto value = it->get<uint64_t>();
            if (value <= std::numeric_limits<uint32_t>::max()) field = static_cast<uint32_t>(value);
            return;
        }
        const auto value = it->get<int64_t>();
        if (value >= 0 && value <= std::numeric_limits<uint32_t>::max()) field = static_cast<uint32_t>(value);
    };
    auto readText = [&data](const char* key, std::string& field) {
        const auto it = data.find(key);
        if (it != data.end() && it->is_string()) field = it->get<std::string>();
    };
    readVersion("currentVersion", versionModel->currentVersion);
    readVersion("newVersion", versionModel->newVersion);
    readText("patchFile", versionModel->patchFile);
    readText("md5Sum", versionModel->md5Sum);
}

void ResourcesManager::clearTempRes() { clearTempResIn(resourceFolder, packageName); }

// Static, with folder and name passed in, so the downloader's callback can run it without a
// manager. The version is reset and flushed before the files go: if the app dies in between, the
// store does not claim a version whose package was removed.
void ResourcesManager::clearTempResIn(const std::string& folder, const std::string& packageName) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kVersionKey, 1);
    store->flush();
    // The files a failed install leaves: the package, the downloaded patch, the patched copy.
    const std::string base = folder + (packageName.empty() ? std::string(kGamePackage) : packageName);
    // Folder "/data/" with an empty name removes "/data/game.zip", "/data/game_patch.zip" and
    // "/data/game_new.zip". An unpacked folder is left alone.
    removeIfPresent(base + ".zip");
    removeIfPresent(base + "_patch.zip");
    removeIfPresent(base + "_new.zip");
}

void ResourcesManager::prepareDownloader() {
    PackagePatch patch;
    patch.folder = resourceFolder;
    patch.md5Sum = versionModel->md5Sum;
    patch.apply = &ResourcesManager::bspatch_main;
    // Captures copies rather than this, so a later change of folder or package name does not
    // redirect the clean-up of a download already prepared.
    patch.clearTempRes = [folder = resourceFolder, name = packageName] { clearTempResIn(folder, name); };
    ResDownLoadManager* downloader = ResDownLoadManager::getInstance();
    downloader->setPackagePatch(std::move(patch));
    // The singleton may be gone by the time a progress value arrives.
    downloader->setProgressHold([] { return hasInstance() && getInstance()->isUpdatingProgress; });
}

// Returns true once the package is unpacked. The name is stored first because the clean-up on the
// failure paths builds its file names from it.
bool ResourcesManager::checkIsFileZipExist(const std::string& name) {
    packageName = name;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string zip = resourceFolder + name + ".zip";
    if (files->isFileExist(zip)) {
        // This one layout file stands for the whole unpacked folder. If it is missing, the zip
        // already there is unpacked again.
        if (files->isFileExist(resourceFolder + name + "/GameMapLayer.csb")) return true;
    } else {
        // First run: the package shipped with the app becomes the installed one.
        const engine::Data shipped = files->getDataFromFile(name + ".zip");
        if (shipped.isNull() || !files->writeDataToFile(shipped, zip)) {
            clearTempRes();
            return false;
        }
    }
    if (!CommonFunction::unCompress(zip.c_str(), "")) {
        clearTempRes();
        return false;
    }
    engine::UserDefault::getInstance()->setIntegerForKey(kVersionKey, 1);
    return true;
}

bool ResourcesManager::deleteFileZip(const std::string& name) {
    // An empty name would turn the folder path below into the resource folder itself, and
    // everything in it would be removed.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    bool result = false;
    const std::string zip = resourceFolder + name + ".zip";
    if (files->isFileExist(zip)) result = files->removeFile(zip);
    const std::string folder = resourceFolder + name + "/";
    if (files->isDirectoryExist(folder)) result = files->removeDirectory(folder);
    return result;
}

} // namespace zuvo
