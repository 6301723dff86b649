/*
 * Takes the game from a loading screen to the map and its rooms through events: one step sends a
 * request or posts an event, and a listener set up in onEnter starts the next. The version reply
 * leads to initData, at once or after a patch download, then come the profile, the map data and
 * the map screen. Map and room replace each other as named children of the scene, and those names
 * tell which screen is up. Network errors take their own path to a message box, whose answer
 * either leaves the game or goes on waiting.
 */
#include "Game/GameScene.h"

#include <new>

#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/ZuvoLog.h"
#include "Game/Antiaddiction.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameProperties.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/ResourcesManager.h"
#include "Game/View/GameBaseLayer.h"
#include "Game/View/GameEvents.h"
#include "Game/View/GameLoadingLayer.h"
#include "Game/View/GameMapLayer.h"
#include "Game/View/GameRoomLayer.h"
#include "Game/View/MessageBoxLayer.h"
#include "Game/View/ResourceLoadingLayer.h"
#include "Main/GameManager.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "base/Utils.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"
#include "scene/Director.h"

namespace zuvo {

namespace {

const char* const kVersionTag = "requestGameResVersionTag";
const char* const kDownLoadSuccess = "kDownLoadSuccess";
const char* const kDownLoadError = "kDownLoadResAndPatchError";
const char* const kEnterMap = "kEnterMap";
const char* const kShowMap = "kShowGameMapLayer";
const char* const kTimeOutKey = "httpConnectTimeOut";
const char* const kExitKey = "delayExitGame";
const char* const kGamePackage = "game";

struct ErrorBox {
    const char* messageKey;
    int type;
    const char* sound;
    int repeats;
};

// Only -2 yields the time-out type, which onMessageBoxCallback requires before it sets another
// timer. Both -1 and any other code, such as 500, yield the confirm-only type.
ErrorBox errorBoxFor(int code) {
    if (code == -2) return {"NETWORK_TIME_OUT", kBoxNetworkTimeOut, "animation/sound/net_weak.mp3", 2};
    if (code == -1) return {"NO_HAVE_NETWORK", kBoxConfirmOnly, "animation/sound/net_break.mp3", 2};
    return {"HTTP_REQUEST_ERROR", kBoxConfirmOnly, "animation/sound/net_error.mp3", 3};
}

// Asks hasInstance first, so with no manager the answer is plainly false and getInstance is not
// called.
bool requestPending() { return NetworkManager::hasInstance() && NetworkManager::getInstance()->hasPendingRequests(); }

} // namespace

bool splitPackageAddress(const std::string& address, std::string& host, std::string& path) {
    // The host is the authority after "//"; the path starts at the first "/" after it.
    const std::size_t scheme = address.find("//");
    if (scheme == std::string::npos) return false;
    const std::size_t start = scheme + 2;
    const std::size_t slash = address.find('/', start);
    if (slash == std::string::npos || slash == start) return false;
    host = address.substr(start, slash - start);
    path = address.substr(slash);
    return true;
}

GameScene* GameScene::create() {
    auto* scene = new (std::nothrow) GameScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    // Not yet handed to the autorelease pool at this point, so a scene whose init failed is
    // deleted directly.
    delete scene;
    return nullptr;
}

GameScene::~GameScene() {
    Antiaddiction::purgeInstance();
    unscheduleAllCallbacks();
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    ZLOGD("GameScene::init()");
    displayLoadingLayer();
    // The version request is delayed rather than made here, because the listener for its reply is
    // registered only in onEnter.
    scheduleOnce(
        [this](float) {
            postProgress(static_cast<float>(engine::Random48::nextInt(30, 50)));
            ResourcesManager::getInstance()->requestRoomResVersionInfo();
        },
        0.2f, "delayInitData");
    return true;
}

// The listeners are bound to this node and taken off again in onExit, so entering a second time
// does not leave two of each.
void GameScene::onEnter() {
    Scene::onEnter();
    listenOnNode(this, kVersionTag, [this](engine::EventCustom*) { onResVersion(); });
    // A finished download skips the version comparison and goes straight to loading the data.
    listenOnNode(this, kDownLoadSuccess, [this](engine::EventCustom*) { initData(); });
    listenOnNode(this, GameControl::kUserInfoTag, [this](engine::EventCustom*) {
        postProgress(static_cast<float>(engine::Random48::nextInt(70, 80)));
        GameControl::getInstance()->requestGameMapInfo();
    });
    listenOnNode(this, GameControl::kMapInfoTag, [this](engine::EventCustom*) {
        scheduleOnce([this](float) { displayMapLayer(); }, 0.1f, "delayShowMapLayer");
    });
    // The map is put up before the loading layer goes, so there is no moment with neither. Both
    // kinds of loading layer carry the same name, so the cast tells them apart: the animated one
    // dismisses itself, the plain one is simply removed.
    listenOnNode(this, kEnterMap, [this](engine::EventCustom*) {
        displayMapLayer();
        engine::Node* loading = getChildByName(kLoadingLayerName);
        if (auto* animated = dynamic_cast<ResourceLoadingLayer*>(loading)) animated->dismiss();
        else if (loading) loading->removeFromParent();
    });
    listenOnNode(this, GameWidgetControl::kRoomInfoTag,
                 [this](engine::EventCustom* event) { onRoomInfo(event->getUserData()); });
    listenOnNode(this, kShowMap, [](engine::EventCustom*) { GameControl::getInstance()->requestGameMapInfo(); });
    listenOnNode(this, NetworkManager::kErrorEvent,
                 [this](engine::EventCustom* event) { onHttpRequestError(eventInt(event, 0)); });

    // If nothing has set loadingScreenShown within one second of entering, the game is left.
    scheduleOnce(
        [](float) {
            if (!GameControl::getInstance()->loadingScreenShown) Interface::getInstance()->exitGame();
        },
        1.f, "delay_on_enter");
}

void GameScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    Interface* host = Interface::getInstance();
    host->noticeNativeInitialized();
    host->track(host->getIsVip() ? "game_view_vip" : "game_view_notvip");
}

void GameScene::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Scene::onExit();
}

void GameScene::displayLoadingLayer() {
    if (getChildByName(kLoadingLayerName)) return;
    engine::Node* layer = nullptr;
    if (GameManager::getInstance()->isAndroidHD) layer = GameLoadingLayer::create();
    else layer = ResourceLoadingLayer::create();
    if (!layer) return;
    addChild(layer, 1, kLoadingLayerName);
}

void GameScene::onResVersion() {
    if (_dataInitialised) return;
    const ResourcesVersionModel& version = ResourcesManager::getInstance()->getVersionModel();
    // With nothing stored the version counts as 1: a patch to version 3 is then downloaded, while
    // an offer of version 1 goes straight to initData. The server's number is widened to a signed
    // 64-bit value so that the comparison with the stored int is a signed one.
    const int stored = engine::UserDefault::getInstance()->getIntegerForKey("currentVersion", 1);
    // A newer package the server offers a patch for is installed before the data is read.
    if (version.patchFile.empty() || static_cast<int64_t>(version.newVersion) <= stored) {
        initData();
        return;
    }
    startDownLoadPatchZip();
}

void GameScene::initData() {
    // The version reply and a package install may both ask for it.
    if (_dataInitialised) return;
    // Set before the tables are loaded, so a later event cannot run this a second time, even after
    // a failure.
    _dataInitialised = true;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("currentVersion",
                            static_cast<int>(ResourcesManager::getInstance()->getVersionModel().newVersion));
    store->flush();
    if (GameControl::getInstance()->initStaticData()) {
        postProgress(static_cast<float>(engine::Random48::nextInt(60, 70)));
        if (GameControl::hasInstance()) GameControl::getInstance()->requestGameUserInfo();
        return;
    }
    // Without its tables the chain ends here: no profile is requested, and so neither the profile
    // reply nor the map request follows.
    ResourcesManager::getInstance()->clearTempRes();
    postGameEvent(kDownLoadError);
    Interface::getInstance()->showToast("initStaticData failed");
}

void GameScene::startDownLoadPatchZip() {
    ResourcesManager* resources = ResourcesManager::getInstance();
    const std::string folder = resources->getResourceFolder();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The patch applies to the installed package; on a first run that is the shipped one.
    const bool installed = files->isFileExist(folder + kGamePackage + ".zip") ||
                           resources->checkIsFileZipExist(kGamePackage);
    std::string host, path;
    // The address is split only when a package is there to patch. If either is lacking, the error
    // event is posted and nothing is downloaded.
    if (!installed || !splitPackageAddress(resources->getVersionModel().patchFile, host, path)) {
        ZLOGD("GameScene: no package to patch or no patch address");
        postGameEvent(kDownLoadError);
        return;
    }
    resources->setIsUpdatingProgress(false);
    resources->prepareDownloader();
    ResDownLoadManager::getInstance()->GetHttpFile(host, path, folder + kGamePackage + "_patch.zip", true);
}

// May be called repeatedly, by the delayed timer and by the enter-map event; a map already up is
// kept and its sounds go on.
void GameScene::displayMapLayer() {
    if (getChildByName(kMapLayerName)) return;
    SoundManager::stopAllEffect();
    if (engine::Node* room = getChildByName(kRoomLayerName)) room->removeFromParent();
    if (GameMapLayer* map = GameMapLayer::create()) addChild(map, 0, kMapLayerName);
}

void GameScene::displayRoomLayer(unsigned roomId, unsigned focusLevel) {
    if (getChildByName(kRoomLayerName)) return;
    SoundManager::stopAllEffect();
    ZLOGD("GameScene: room %u, focus level %u", roomId, focusLevel);
    // Set before the layer is created, so code that runs during its creation already sees the new
    // room.
    GameControl::getInstance()->openedRoomId = roomId;
    // A room whose layout is missing leaves the child on the map rather than on nothing.
    GameRoomLayer* room = GameRoomLayer::create(roomId, focusLevel);
    if (!room) return;
    if (engine::Node* map = getChildByName(kMapLayerName)) map->removeFromParent();
    addChild(room, 0, kRoomLayerName);
}

void GameScene::onRoomInfo(void* widgetRow) {
    // A room reply without its widget names no room: the child goes back to the map.
    if (!widgetRow) {
        GameControl::getInstance()->requestGameMapInfo();
        return;
    }
    // The cast is unchecked: whoever posts the room event must pass a GameWidgetProperty or null.
    const auto* row = static_cast<const GameWidgetProperty*>(widgetRow);
    // A room entered right after the map came up is not replaced by the map's delayed display.
    unschedule("delayShowMapLayer");
    displayRoomLayer(row->roomId, row->focusLevel);
}

void GameScene::onHttpRequestError(int code) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    // The box goes on the running scene, which need not be this one, so the old box is looked up
    // there too. Dropping the timer keeps an earlier wait from raising a second time-out soon
    // after this box.
    if (engine::Node* old = running->getChildByName("MessageBoxLayer")) old->removeFromParent();
    unschedule(kTimeOutKey);

    const ErrorBox choice = errorBoxFor(code);
    MessageBoxLayer* box = MessageBoxLayer::create();
    if (!box) return;
    // Remembered because the box's callback receives only the yes or no, not which error it
    // answers.
    _boxType = choice.type;
    running->addChild(box, 5000);
    box->displayMessageBox(this, [this](bool confirm) { onMessageBoxCallback(confirm); }, choice.type,
                           GameDataManager::getInstance()->getLocalString(choice.messageKey), "", false, false);
    box->playSpeakAni(choice.sound, choice.repeats);
}

void GameScene::onMessageBoxCallback(bool confirm) {
    if (confirm) {
        // Unscheduling first means that repeated confirmations leave one exit timer, not several.
        unschedule(kExitKey);
        scheduleOnce(
            [](float) {
                Interface::getInstance()->needCloseIntroduceView();
                Interface::getInstance()->exitGame();
            },
            0.1f, kExitKey);
        return;
    }
    // Only a time-out box waits on, and only for a request still out: an error box, or a
    // reply that came meanwhile, brings no time-out of its own.
    unschedule(kTimeOutKey);
    if (_boxType != kBoxNetworkTimeOut || !requestPending()) return;
    // Pending requests are checked again when the timer fires, since a reply may arrive during the
    // 15 seconds. If one is still out, posting -2 goes through onHttpRequestError and shows the
    // time-out box anew, so the cycle repeats until the replies come or the child leaves.
    scheduleOnce(
        [](float) {
            if (requestPending()) postGameEvent(NetworkManager::kErrorEvent, engine::Integer::create(-2));
        },
        kTimeOutRearmSeconds, kTimeOutKey);
}

void GameScene::postProgress(float percent) { postGameEvent(GameControl::kProgressEvent, percent); }

} // namespace zuvo
