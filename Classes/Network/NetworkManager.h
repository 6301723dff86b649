#pragma once
// The one client of the app's back-end API. Each request is named by a tag; its callback runs
// on the GL thread with the reply's "data" unwrapped from the {"code", "data"} envelope, and
// every failure is posted as "httpRequestErrorTag" with an integer code.
#include <map>
#include <mutex>
#include <string>
#include <nlohmann/json.hpp>

namespace engine { namespace network { class HttpClient; class HttpResponse; } }

namespace zuvo {

typedef void (*ServerReplyCallback)(const char* tag, bool ok, nlohmann::json& data, const char* errorText,
                                    void* userData);

class NetworkManager {
public:
    static NetworkManager* getInstance();
    static void purgeInstance();
    // Whether the singleton exists, without creating it.
    static bool hasInstance() { return s_pNetworkManager != nullptr; }
    virtual ~NetworkManager();

    // GET. 0 when sent, -6 for an empty tag, -14 when the tag is already pending.
    int SendHttpRequest(const std::string& tag, const std::string& path, ServerReplyCallback cb, void* userData);
    // POST of a raw body.
    int SendHttpRequest(const std::string& tag, const std::string& path, const char* body, ServerReplyCallback cb,
                        void* userData);
    // POST of a form body built from a JSON object.
    int SendHttpRequest(const std::string& tag, const std::string& path, const nlohmann::json& params,
                        ServerReplyCallback cb, void* userData);
    int SendHttpRequestHelper(const std::string& tag, const std::string& path, const char* body,
                              ServerReplyCallback cb, void* userData);
    void OnHttpRequestCompleted(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void CancelHttpRequest(const char* tag);
    void CancelAllHttpRequest();

    void showLoadingLayer(bool invisible);
    void hideLoadingLayer();

    // The form body of the JSON variant: key=value pairs joined by "&", keys and values
    // percent-encoded, values written as compact JSON.
    static std::string buildFormBody(const nlohmann::json& params);

    bool isPending(const std::string& tag);

private:
    NetworkManager() = default;
    static NetworkManager* s_pNetworkManager;
    std::map<std::string, ServerReplyCallback> _callbacks;
    std::mutex _callbackMutex;
    std::map<std::string, void*> _userData;
    std::mutex _userDataMutex;
};

} // namespace zuvo
