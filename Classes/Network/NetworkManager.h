#pragma once
// The one client of the app's back-end API. Each request is named by a tag; its callback runs
// on the GL thread with the reply's "data" unwrapped from the {"code", "data"} envelope, and
// every failure is posted as "httpRequestErrorTag" with an integer code: -1 no connection,
// -2 the loading overlay's time-out, the HTTP status when it is not 200, else the envelope's
// "code". A status-200 body that is not a JSON object with an integer "code" calls no
// callback and posts the HTTP status (200), like a reply the engine did not mark succeeded.
//
// A tag's callback and user pointer are taken out of the tables before the callback runs, so
// the callback may send the same tag again. Header values are never logged.
//
// A request still pending when the overlay's time-out (-2) fires stays registered, so a late
// success is still delivered; but a send of its tag after the time-out replaces it: the old
// request counts as cancelled and its late reply calls and posts nothing.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <nlohmann/json.hpp>

namespace engine { namespace network { class HttpClient; class HttpResponse; } }

#include "App/Singleton.h"
#include "base/LifeToken.h"

namespace zuvo {

typedef void (*ServerReplyCallback)(const char* tag, bool ok, nlohmann::json& data, const char* errorText,
                                    void* userData);

// A modal dialog that tells its box type, so that the request client can close a module's
// network time-out box, found by node name, without depending on the module.
class TypedMessageBox {
public:
    virtual ~TypedMessageBox() = default;
    virtual int getMessageBoxType() const = 0;
};

class NetworkManager : public Singleton<NetworkManager> {
public:
    static constexpr const char* kErrorEvent = "httpRequestErrorTag";
    // Results of the send operations.
    static constexpr int kSent = 0;
    static constexpr int kInvalid = -6;
    static constexpr int kPending = -14;

    // Also destroys the engine's HTTP client: replies still in flight call nothing.
    virtual ~NetworkManager();

    // GET. 0 when sent, -6 for an empty tag, -14 when the tag is already pending.
    int SendHttpRequest(const std::string& tag, const std::string& path, ServerReplyCallback cb, void* userData);
    // POST of a raw body; -6 also for a null body.
    int SendHttpRequest(const std::string& tag, const std::string& path, const char* body, ServerReplyCallback cb,
                        void* userData);
    // POST of a form body built from a JSON object; -6 also for a value that is not an object.
    int SendHttpRequest(const std::string& tag, const std::string& path, const nlohmann::json& params,
                        ServerReplyCallback cb, void* userData);
    int SendHttpRequestHelper(const std::string& tag, const std::string& path, const char* body,
                              ServerReplyCallback cb, void* userData);
    void OnHttpRequestCompleted(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void CancelHttpRequest(const char* tag);
    void CancelAllHttpRequest();

    void showLoadingLayer(bool invisible);
    void hideLoadingLayer();

    // The form body of the JSON variant: key=value pairs in key order joined by "&", values
    // written as compact JSON, keys and values percent-encoded as the content type requires.
    static std::string buildFormBody(const nlohmann::json& params);
    // The error text of a server code other than 200.
    static const char* errorTextForCode(int code);

    // Whether a callback is stored under the tag.
    bool isPending(const std::string& tag);
    // The loading overlay's time-out: every request pending now may be replaced by a retry.
    static void onLoadingTimedOut();

private:
    friend Singleton<NetworkManager>;
    NetworkManager() = default;
    // False for the late reply of a request that a retry replaced (it is forgotten then).
    bool isCurrent(uint64_t serial);
    // Forgets the tag's request number and time-out mark (callback mutex held).
    void forgetRequest(const std::string& tag);

    // Watched by replies in flight and across a reply callback, which may purge the client.
    engine::LifeToken<NetworkManager> _life{this};
    std::map<std::string, ServerReplyCallback> _callbacks;
    std::mutex _callbackMutex;
    // Guarded by the callback mutex: the number of each tag's request with a callback, the
    // tags whose request outlived the overlay's time-out, and replaced requests not yet answered.
    std::map<std::string, uint64_t> _serials;
    std::set<std::string> _timedOut;
    std::set<uint64_t> _replaced;
    uint64_t _nextSerial = 0;
    std::map<std::string, void*> _userData;
    std::mutex _userDataMutex;
};

} // namespace zuvo
