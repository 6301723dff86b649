/*
 * Sends the coin centre's requests and keeps a counted reference to each one's user value until
 * its reply is handled. send passes the box to the client and, once that is accepted, hold files
 * it under the tag. The reply side calls finishTimed, drop or take, which remove it from the table
 * again. A reply must match by both tag and pointer.
 */
#include "CoinCenter/CoinRequest.h"

#include <map>

#include "App/Interface.h"
#include "App/TimeUtil.h"
#include "base/Value.h"

namespace zuvo {
namespace coinrequest {

namespace {

std::map<std::string, engine::Ref*>& boxes() {
    static std::map<std::string, engine::Ref*> table;
    return table;
}

void hold(const std::string& tag, engine::Ref* box) {
    auto& table = boxes();
    auto it = table.find(tag);
    if (it != table.end()) {
        // The earlier request of this tag will call nothing any more.
        it->second->release();
        table.erase(it);
    }
    if (box) {
        // The table's own reference keeps the box alive after the autorelease pool has let go of
        // it.
        box->retain();
        table.emplace(tag, box);
    }
}

} // namespace

bool send(const char* function, const std::string& tag, const std::string& path, ServerReplyCallback callback) {
    // The low 32 bits of the milliseconds since midnight.
    auto* start = engine::Integer::create(static_cast<int>(TimeUtil::getMillTime() & 0xffffffff));
    return send(function, tag, path, callback, start);
}

bool send(const char* function, const std::string& tag, const std::string& path, ServerReplyCallback callback,
          engine::Ref* box) {
    NetworkManager* client = NetworkManager::getInstance();
    client->showLoadingLayer(false);
    const int result = client->SendHttpRequest(tag, path, callback, box);
    Interface::getInstance()->logToFile(std::string(">>>>>>>>>ZuVoCoinCenter ") + function + " " + path);
    // A refused send leaves the box to its autorelease and the pending request's box alone.
    if (result != NetworkManager::kSent) return false;
    hold(tag, box);
    return true;
}

engine::Ref* take(const char* tag, void* userData) {
    auto& table = boxes();
    auto it = table.find(tag ? tag : "");
    // userData is only compared, never read, as a late reply may carry a pointer to a box that was
    // released already.
    if (it == table.end() || it->second != userData) return nullptr;
    engine::Ref* box = it->second;
    table.erase(it);
    return box;
}

void finishTimed(const char* tag, void* userData, const char* function, const std::string& path,
                 const char* label) {
    // The cast relies on the tag having been sent through the send without a box parameter, which
    // boxes an Integer.
    auto* start = static_cast<engine::Integer*>(take(tag, userData));
    if (!start) return;
    // Going through unsigned keeps a set top bit from spreading into the upper half.
    const auto began = static_cast<unsigned long long>(static_cast<unsigned>(start->getValue()));
    start->release();
    const auto elapsed = static_cast<unsigned long long>(TimeUtil::getMillTime()) - began;
    Interface::getInstance()->logToFile(std::string("<<<<<<<<<<<<<<<ZuVoCoinCenter ") + function + " " + path +
                                        label + std::to_string(elapsed));
}

void drop(const char* tag, void* userData) {
    if (engine::Ref* box = take(tag, userData)) box->release();
}

void releaseAll() {
    for (auto& entry : boxes()) entry.second->release();
    boxes().clear();
}

} // namespace coinrequest
} // namespace zuvo
