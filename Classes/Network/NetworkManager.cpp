/*
 * Sends signed back-end requests and routes each reply to the callback stored under its tag. A
 * send stores the callback, its serial and the user pointer first, then builds the headers and
 * hands the request to the engine's HTTP client. The reply takes those entries out, reads the JSON
 * envelope, posts an error or closes time-out boxes, runs the callback and hides the overlay once
 * no callback is left waiting. The callback and user data tables have a mutex each; the two are
 * not held together, and neither is held while a callback runs.
 */
#include "Network/NetworkManager.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "App/Interface.h"
#include "App/ZuvoLog.h"
#include "Network/NetworkLoadingLayer.h"
#include "base/JsonDepth.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "scene/Director.h"
#include "scene/Scene.h"

using engine::Director;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace zuvo {

namespace {

// Serialises every whole send.
std::mutex s_sendMutex;

constexpr const char* kContentType = "application/x-www-form-urlencoded; charset=utf-8";

void postError(int code) {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(NetworkManager::kErrorEvent,
                                                                       engine::Integer::create(code));
}

// Form encoding: letters, digits and "*-._" stay, a blank becomes "+", every other byte %XX.
std::string formEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The bytes must be unsigned: with a signed char a UTF-8 byte would give a negative index into
    // hex. Byte 0xE5 becomes "%E5", from hex[14] and hex[5].
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
            c == '.' || c == '_') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A free function that reads no member, so the reply handler can still call it after a callback
// has destroyed the manager. With no running scene or no overlay in it, nothing happens.
void hideOverlay() {
    if (!Director::exists()) return;
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (engine::Node* layer = scene->getChildByName(NetworkLoadingLayer::kName)) scene->removeChild(layer);
}

// Closes a module's time-out box, known by its node name and box type.
void removeBox(engine::Scene* scene, const char* name, int type) {
    engine::Node* node = scene->getChildByName(name);
    auto* box = dynamic_cast<TypedMessageBox*>(node);
    if (box && box->getMessageBoxType() == type) node->removeFromParent();
}

// The envelope's code, or false when the body is not an object with an integer "code".
bool readEnvelope(const std::string& body, nlohmann::json& envelope, int& code) {
    // The reply is copied and walked recursively later: too deep a nesting is not read.
    if (!engine::jsonDepthWithin(body)) return false;
    try {
        envelope = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& e) {
        ZLOGD("message: %s", e.what());
        ZLOGD("exception id: %d", e.id);
        return false;
    }
    if (!envelope.is_object()) return false;
    auto it = envelope.find("code");
    if (it == envelope.end() || !it->is_number_integer()) return false;
    // is_number_integer also accepts unsigned values. One above the signed 64-bit range would turn
    // negative in the next step: 18446744073709551615 would read as -1 and pass the range check.
    if (it->is_number_unsigned() && it->get<unsigned long long>() > (unsigned long long)INT_MAX) return false;
    const long long value = it->get<long long>();
    if (value < INT_MIN || value > INT_MAX) return false;
    code = int(value);
    return true;
}

// The value stored under tag, removed from the table; null when there is none.
template <typename Pointer>
Pointer takeOut(std::map<std::string, Pointer>& table, std::mutex& mutex, const std::string& tag) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = table.find(tag);
    if (it == table.end()) return nullptr;
    Pointer value = it->second;
    table.erase(it);
    return value;
}

} // namespace

NetworkManager::~NetworkManager() {
    HttpClient::destroyInstance();
}

int NetworkManager::SendHttpRequest(const std::string& tag, const std::string& path, ServerReplyCallback cb,
                                    void* userData) {
    if (tag.empty()) {
        // A refused call brings no reply that could hide the overlay, so one the caller has put up
        // is taken down here.
        hideLoadingLayer();
        return kInvalid;
    }
    return SendHttpRequestHelper(tag, path, nullptr, cb, userData);
}

int NetworkManager::SendHttpRequest(const std::string& tag, const std::string& path, const char* body,
                                    ServerReplyCallback cb, void* userData) {
    if (tag.empty() || !body) {
        hideLoadingLayer();
        return kInvalid;
    }
    return SendHttpRequestHelper(tag, path, body, cb, userData);
}

int NetworkManager::SendHttpRequest(const std::string& tag, const std::string& path, const nlohmann::json& params,
                                    ServerReplyCallback cb, void* userData) {
    // Only an object has members to send.
    if (tag.empty() || !params.is_object()) {
        hideLoadingLayer();
        return kInvalid;
    }
    // An empty object gives "", which is not null and so still goes out as a POST.
    const std::string body = buildFormBody(params);
    return SendHttpRequestHelper(tag, path, body.c_str(), cb, userData);
}

std::string NetworkManager::buildFormBody(const nlohmann::json& params) {
    std::string body;
    if (!params.is_object()) return body;
    // The object iterates in sorted key order. Strings keep their JSON quotes: {"b":1,"a":"x y"}
    // becomes a=%22x+y%22&b=1.
    for (auto it = params.begin(); it != params.end(); ++it) {
        body += formEncode(it.key());
        body += '=';
        body += formEncode(it.value().dump());
        body += '&';
    }
    if (!body.empty()) body.pop_back();
    return body;
}

const char* NetworkManager::errorTextForCode(int code) {
    switch (code) {
    case 401: return "Unauthorized";
    case 403: return "无权访问";
    case 500: return "内部错误 ";
    case 501: return "未登录 ";
    default: return "小朋友，薇摩世界出问题了，退出去，重新再进入试试";
    }
}

// Registers the request before sending it, so that the reply finds its callback. The check for a
// pending tag is made only when cb is given; a send without a callback keeps serial 0 and is not
// tracked as pending.
int NetworkManager::SendHttpRequestHelper(const std::string& tag, const std::string& path, const char* body,
                                          ServerReplyCallback cb, void* userData) {
    std::lock_guard<std::mutex> sendLock(s_sendMutex);
    uint64_t serial = 0;
    if (cb) {
        bool replaced = false;
        {
            std::lock_guard<std::mutex> lock(_callbackMutex);
            auto it = _callbacks.find(tag);
            if (it != _callbacks.end()) {
                // Still waiting and not timed out: the first request goes on with its own callback
                // and user pointer, and the new ones are not stored.
                if (_timedOut.count(tag) == 0) {
                    hideLoadingLayer();
                    return kPending;
                }
                // A retry after the time-out: the old request is cancelled.
                if (_serials.count(tag)) _replaced.insert(_serials[tag]);
                // Clears the old time-out mark, so the retry counts as pending in its own right
                // and a further send is refused until the overlay times out again.
                forgetRequest(tag);
                it->second = cb;
                replaced = true;
            } else {
                _callbacks.emplace(tag, cb);
            }
            // Numbers start at 1. Serial 0 stays for requests without a callback and is never put
            // in _replaced, so isCurrent lets their replies through.
            serial = ++_nextSerial;
            _serials[tag] = serial;
        }
        if (replaced) {
            std::lock_guard<std::mutex> lock(_userDataMutex);
            // The old request's pointer must go even when the retry passes none, or the new
            // callback would be handed the earlier one.
            _userData.erase(tag);
        }
    }
    if (userData) {
        std::lock_guard<std::mutex> lock(_userDataMutex);
        _userData[tag] = userData;
    }

    Interface* host = Interface::getInstance();
    const std::string method = body ? "POST" : "GET";
    const std::string bodyText = body ? body : "";
    // Each value is read once and used for both signature and header: a date fetched twice could
    // differ, and the signature would no longer fit what is sent.
    const std::string accept = host->getAcceptString();
    const std::string date = host->getDateString();
    const std::string rdi = host->getRDIString();
    const std::string authorization =
        host->getAuthorizationString(method, accept, kContentType, date, rdi, path, bodyText);

    auto* request = new HttpRequest();
    request->setUrl(host->getServerDomainName() + path);
    request->setHeaders({
        "User-Agent:" + host->getUserAgentString(),
        "Cookie:" + host->getCookieString(),
        "Accept:" + accept,
        std::string("Content-Type:") + kContentType,
        "Date:" + date,
        "RDI:" + rdi,
        "Authorization:" + authorization,
    });
    if (body) {
        request->setRequestType(HttpRequest::Type::POST);
        request->setRequestData(bodyText.data(), bodyText.size());
    } else {
        request->setRequestType(HttpRequest::Type::GET);
    }
    request->setTag(tag);
    // The reply holds a watch on the manager and its own serial, not a bare pointer, so it can
    // tell a destroyed manager or a replaced request before it touches the tables.
    request->setResponseCallback([life = _life.watch(), serial](HttpClient* client, HttpResponse* response) {
        // A purged client destroys the HTTP client too, so this is only a guard.
        NetworkManager* self = life.get();
        if (self && self->isCurrent(serial)) self->OnHttpRequestCompleted(client, response);
    });
    HttpClient::getInstance()->send(request);
    request->release();
    return kSent;
}

void NetworkManager::OnHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    if (!response) {
        hideLoadingLayer();
        return;
    }
    const std::string tag = response->getHttpRequest() ? response->getHttpRequest()->getTag() : "";
    // Taken out before the callback runs, so that the callback may send the same tag again.
    ServerReplyCallback cb = takeOut(_callbacks, _callbackMutex, tag);
    {
        std::lock_guard<std::mutex> lock(_callbackMutex);
        forgetRequest(tag);
    }
    void* userData = takeOut(_userData, _userDataMutex, tag);

    const long status = response->getResponseCode();
    // The callback is not called for such a reply, but its table entries are already gone, so the
    // tag is free for a new send.
    if (status != 200) {
        postError(int(status));
    } else {
        const std::string body = response->getResponseDataString();
        std::printf("response string = %s\n", body.c_str());
        nlohmann::json envelope;
        int code = 0;
        if (!readEnvelope(body, envelope, code)) {
            // Nothing to hand to the callback: reported like any other failed reply.
            ZLOGD("OnHttpRequestCompleted  %s unreadable reply", tag.c_str());
            postError(200);
        } else {
            bool ok = false;
            // Stays a JSON null when the envelope has no "data", so the callback must check the
            // type before reading members.
            nlohmann::json data;
            std::string errorText;
            if (code == 200) {
                // Envelope code 200 alone is not enough: when the engine did not mark the transfer
                // succeeded, ok stays false, 200 is posted as the error, and the callback still
                // runs with the data.
                ok = response->isSucceed();
                auto it = envelope.find("data");
                if (it != envelope.end()) data = *it;
                errorText = response->getErrorBuffer();
            } else {
                errorText = errorTextForCode(code);
            }
            if (!ok) {
                postError(code);
            } else if (engine::Scene* scene = Director::getInstance()->getRunningScene()) {
                removeBox(scene, "MessageBoxLayer", 4);
                removeBox(scene, "ZuVoCenterMessageBox", 3);
            }
            if (cb) {
                ZLOGD("OnHttpRequestCompleted  %s success,data:%s", tag.c_str(), body.c_str());
                const auto life = _life.watch();
                cb(tag.c_str(), ok, data, errorText.c_str(), userData);
                // The callback may have purged us (a screen leaving): nothing of ours is left.
                if (!life.alive()) {
                    // Goes through the free function because this no longer points to a live
                    // object; the table check below would read freed memory.
                    hideOverlay();
                    return;
                }
            }
        }
    }

    bool none;
    {
        std::lock_guard<std::mutex> lock(_callbackMutex);
        // The callback may have sent a new request, which is counted here, so the overlay stays
        // for it. Requests sent without a callback do not keep it up.
        none = _callbacks.empty();
    }
    if (none) hideOverlay();
}

void NetworkManager::CancelHttpRequest(const char* tag) {
    hideLoadingLayer();
    if (!tag) return;
    {
        std::lock_guard<std::mutex> lock(_callbackMutex);
        _callbacks.erase(tag);
        forgetRequest(tag);
    }
    std::lock_guard<std::mutex> lock(_userDataMutex);
    _userData.erase(tag);
}

void NetworkManager::CancelAllHttpRequest() {
    hideLoadingLayer();
    {
        std::lock_guard<std::mutex> lock(_callbackMutex);
        // _replaced is left as it is: the requests listed there may still answer, and isCurrent
        // needs their serials to drop the replies.
        _callbacks.clear();
        _serials.clear();
        _timedOut.clear();
    }
    std::lock_guard<std::mutex> lock(_userDataMutex);
    _userData.clear();
}

bool NetworkManager::isPending(const std::string& tag) {
    std::lock_guard<std::mutex> lock(_callbackMutex);
    return _callbacks.count(tag) != 0;
}

// The overlay calls this before it posts -2, so a listener that sends the tag again from that
// event is already treated as a retry. hasInstance is asked first so as not to create a manager
// just for this.
void NetworkManager::onLoadingTimedOut() {
    if (!hasInstance()) return;
    NetworkManager* self = getInstance();
    std::lock_guard<std::mutex> lock(self->_callbackMutex);
    for (const auto& entry : self->_callbacks) self->_timedOut.insert(entry.first);
}

bool NetworkManager::isCurrent(uint64_t serial) {
    std::lock_guard<std::mutex> lock(_callbackMutex);
    // erase returns 1 for a replaced serial and 0 otherwise, so one call both tests the serial and
    // uses up its entry.
    return _replaced.erase(serial) == 0;
}

// Takes no lock: the callers hold _callbackMutex, and a std::mutex must not be locked twice by the
// same thread.
void NetworkManager::forgetRequest(const std::string& tag) {
    _serials.erase(tag);
    _timedOut.erase(tag);
}

void NetworkManager::showLoadingLayer(bool invisible) {
    if (!Director::exists()) return;
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    // An overlay already up is kept with its own invisible setting and running time-out; asking
    // again does not restart the 15 s.
    if (!scene || scene->getChildByName(NetworkLoadingLayer::kName)) return;
    NetworkLoadingLayer* layer = NetworkLoadingLayer::create(invisible);
    if (!layer) return;
    scene->addChild(layer, NetworkLoadingLayer::kZOrder, NetworkLoadingLayer::kName);
}

void NetworkManager::hideLoadingLayer() { hideOverlay(); }

} // namespace zuvo
