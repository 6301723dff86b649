/*
 * Builds albums from a few numbers and lets tests watch what the album tells Java. While a test
 * runs, JniHelper sends its calls to a recording host held by the fixture, which answers those
 * registered in SetUp and keeps the log that the tracking and call counts are read from. Tests
 * drive the album with touches and, for the tablet, switch the view before they create a layer.
 */
#pragma once
// Shared by the album's page, list and scene tests: pages and medals made in code, the album's
// resource folder, and a host that answers the medal picture calls.
#include <string>
#include <vector>

#include "App/MedalRecords.h"
#include "Medal/MedalCategoryVO.h"
#include "Medal/MedalControl.h"
#include "Medal/MedalDataFactory.h"
#include "Network/ImageDownLoadAndroid.h"
#include "Network/NetworkManager.h"
#include "audio/SimpleAudioEngine.h"
#include "files/FileUtils.h"
#include "jni/HostCalls.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"
#include "support/EngineTest.h"

namespace albumtest {

inline zuvo::MedalDetailVO medal(int id, int gained = 0) {
    zuvo::MedalDetailVO m;
    m.medalId = id;
    m.isGain = gained;
    // The picture addresses name the local machine, so no test waits on a server elsewhere.
    m.gainImg = "http://127.0.0.1:1/gain" + std::to_string(id) + ".png";
    m.unGainImg = "http://127.0.0.1:1/ungain" + std::to_string(id) + ".png";
    return m;
}

// A page of `count` medals numbered from category * 100.
inline MedalCategoryVO page(int category, int count, int pageIndex = 0, int pageCount = 1) {
    MedalCategoryVO p;
    p.categoryId = category;
    p.categoryName = "category " + std::to_string(category);
    p.pageIndex = pageIndex;
    p.pageCount = pageCount;
    // The page index shifts the ids by 10, which keeps them apart within a category for up to ten
    // medals a page: page(3, 2, 1, 2) holds 310 and 311.
    for (int i = 0; i < count; ++i) p.medalDetailVOList.push_back(medal(category * 100 + pageIndex * 10 + i));
    // Counts this page alone, not the category across its pages.
    p.totalCount = count;
    return p;
}

// The category ids of `pages`, each once, in order.
inline std::vector<int> idsOf(const std::vector<MedalCategoryVO>& pages) {
    std::vector<int> ids;
    // Only the last id is compared, so the pages of one category have to stand next to each other.
    for (const auto& p : pages)
        if (ids.empty() || ids.back() != p.categoryId) ids.push_back(p.categoryId);
    return ids;
}

class AlbumTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::JniHelper::setHost(&host);
        host.on(zuvo::javaclass::kMedalActivity, "getMedalCachePath", [this](const engine::HostCall&) { return engine::JavaValue(cacheDir()); });
        host.on(zuvo::javaclass::kMedalActivity, "getDownloadMedalImageSuffixStr",
                [](const engine::HostCall&) { return engine::JavaValue(std::string("?size=2")); });
        engine::FileUtils::getInstance()->addSearchPath("Medal");
    }
    void TearDown() override {
        // The album and its downloads end while the host is still set, so a call to Java on the
        // way down finds it. The host goes last, because it is a member and the helper must not
        // keep a pointer to it.
        engine::SimpleAudioEngine::end();
        MedalControl::exitMedal();
        zuvo::NetworkManager::purgeInstance();
        zuvo::ImageDownLoadAndroid::purgeInstance();
        EngineTest::TearDown();
        engine::JniHelper::setHost(nullptr);
    }
    std::string cacheDir() const { return writablePath() + "medals"; }
    void useTablet() {
        engine::GLView* view = director()->getOpenGLView();
        view->setFrameSize(2048, 1536);
        view->setDesignResolutionSize(2048, 1536, engine::ResolutionPolicy::EXACT_FIT);
    }
    int hostCalls(const char* method) { return static_cast<int>(host.callsOf(method).size()); }
    // The "sort_id=..." style items of every track call of `event`.
    std::vector<std::string> tracked(const std::string& event) {
        std::vector<std::string> items;
        // A call without items adds "", so the size of the result is still the number of calls.
        for (const auto& call : host.callsOf("trackHabit"))
            if (!call.args.empty() && std::get<std::string>(call.args[0]) == event)
                items.push_back(call.args.size() > 1 ? std::get<std::string>(call.args[1]) : "");
        return items;
    }
    // A drag from `from` by `dx` along x.
    void swipe(const engine::Vec2& from, float dx) {
        // The touch moves half way and covers the full distance only when it ends.
        touchBegan(from);
        touchMoved(from + engine::Vec2(dx / 2, 0));
        touchEnded(from + engine::Vec2(dx, 0));
    }

    engine::RecordingHost host;
};

} // namespace albumtest
