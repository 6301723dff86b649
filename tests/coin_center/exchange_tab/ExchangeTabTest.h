/*
 * Builds medal list replies and puts the pictures they name either on the loopback server or in
 * the local cache. pictureUrl is the shared key: the JSON and the cache path both come from it, so
 * a cached file is found under the URL that the reply carries. A test should serve or cache its
 * pictures before it creates the views that want them. The remaining helpers search the node tree
 * and the server's request log.
 */
#pragma once
// The exchange tab's fixture: the garden's physics scene with medals and pictures on loopback.
#include <fstream>
#include <string>
#include <vector>

#include "App/CommonFunction.h"
#include "App/MedalRecords.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "Network/ImageDownLoad.h"
#include "coin_center/GardenTest.h"
#include "effects/ParticleSystem.h"
#include "ui/ImageView.h"

namespace exchangetest {

inline engine::Node* find(engine::Node* root, const char* name) {
    return zuvo::CommonFunction::TLSeekNodeByName(root, name);
}

// Counts at every depth below the node, but not the node itself.
inline int particlesUnder(engine::Node* node) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) {
        if (dynamic_cast<engine::ParticleSystem*>(child)) ++n;
        n += particlesUnder(child);
    }
    return n;
}

class ExchangeTabTest : public cointest::GardenTest {
protected:
    void teardownSingletons() override {
        // The downloader goes first, while the network manager and the game manager still exist.
        zuvo::ImageDownLoad::purgeInstance();
        GardenTest::teardownSingletons();
    }
    // A medal of the list reply; its gained picture is served by the loopback server.
    nlohmann::json medal(unsigned id, int price = 30, unsigned gained = 0) {
        // Ownership is sent as a number, 0 or 1. The unowned picture has a URL too, but
        // servePictures does not serve it.
        return {{"medalId", id}, {"name", "m" + std::to_string(id)}, {"zuvoCoin", price}, {"isGain", gained},
                {"gainImg", pictureUrl(id)}, {"unGainImg", server.url("/img/u" + std::to_string(id) + ".png")}};
    }
    nlohmann::json category(unsigned id, const std::vector<unsigned>& ids) {
        nlohmann::json list = nlohmann::json::array();
        for (unsigned m : ids) list.push_back(medal(m));
        return {{"categoryId", id}, {"medalExtendVOList", list}};
    }
    std::string pictureUrl(unsigned id) { return server.url("/img/g" + std::to_string(id) + ".png"); }
    std::string cachedPicture(unsigned id) { return zuvo::medalPictureCachePath(id, pictureUrl(id)); }
    static std::string picturePng() { return std::string(ZUVO_RESOURCES_DIR) + "/zuvoCoinCenter/view/image/medal_sparkle.png"; }
    void cachePicture(unsigned id) {
        const std::string path = cachedPicture(id);
        // An output stream does not create missing folders, so the part of the path before the
        // last slash is made first.
        zuvo::CommonFunction::createDirectory(path.substr(0, path.rfind('/')));
        std::ifstream in(picturePng(), std::ios::binary);
        std::ofstream(path, std::ios::binary) << in.rdbuf();
    }
    // Serves every medal's gained picture.
    void servePictures(const std::vector<unsigned>& ids) {
        for (unsigned id : ids)
            server.on("GET", "/img/g" + std::to_string(id) + ".png@200w", zuvo_test::TestHttpServer::Reply::file(picturePng()));
    }
    // Hides the base class's helper of the same name and can be called on a const fixture.
    std::size_t requestsTo(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server.requests()) n += r.path == path;
        return n;
    }
    std::string lastQueryOf(const std::string& path) const {
        // Tells a path that was not requested from one requested with an empty query.
        std::string query = "<none>";
        for (const auto& r : server.requests())
            if (r.path == path) query = r.query;
        return query;
    }
};

} // namespace exchangetest
