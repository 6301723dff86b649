#pragma once
// The engine's HTTP client over libcurl. Transfers run on a worker thread; every response is
// handed to the GL thread through the Director's main-thread queue and given to the request's
// callback there. After destroyInstance, responses still in flight call nothing.
#include <memory>

#include "base/LifeToken.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

namespace engine {
namespace network {

class CurlWorker;

class HttpClient {
public:
    static HttpClient* getInstance();
    // Idempotent.
    static void destroyInstance();
    // Whether the client exists, without creating it.
    static bool exists();

    // Retains the request until its response has been delivered.
    void send(HttpRequest* request);

    // Seconds; defaults 30 (connect) and 60 (whole transfer).
    void setTimeoutForConnect(int seconds) { _timeoutForConnect = seconds; }
    int getTimeoutForConnect() const { return _timeoutForConnect; }
    void setTimeoutForRead(int seconds) { _timeoutForRead = seconds; }
    int getTimeoutForRead() const { return _timeoutForRead; }

private:
    HttpClient();
    ~HttpClient();

    int _timeoutForConnect = 30;
    int _timeoutForRead = 60;
    // Watched by responses in flight; ends when the client is destroyed.
    LifeToken<HttpClient> _life{this};
    std::unique_ptr<CurlWorker> _worker;
};

} // namespace network
} // namespace engine
