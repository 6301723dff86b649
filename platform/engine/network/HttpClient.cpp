/*
 * Sends HTTP requests through a CurlWorker without a cap and hands the results to the GL thread.
 * send builds a response and an HttpJob, which gathers body and headers on the worker thread. When
 * the transfer ends, the job passes the response to a Delivery queued on the Director's scheduler,
 * and the request's callback runs there if the client still exists. The response has one holder at
 * a time, first the job and then the Delivery, and that holder releases it.
 */
#include "network/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <cstring>

#include "network/CurlWorker.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace engine {
namespace network {

namespace {

HttpClient* g_client = nullptr;

// Releases the response on the thread that destroys it: the GL thread, whether the queued
// function ran or its queue was dropped.
struct Delivery {
    HttpResponse* response;
    LifeToken<HttpClient>::Watch client;
    ~Delivery() { response->release(); }
};

// Serves both body and headers; userdata selects the vector. Returning the full size tells libcurl
// that everything was taken.
size_t appendTo(char* ptr, size_t size, size_t n, void* userdata) {
    auto* v = static_cast<std::vector<char>*>(userdata);
    v->insert(v->end(), ptr, ptr + size * n);
    return size * n;
}

class HttpJob : public CurlJob {
public:
    HttpJob(CURL* easy, HttpResponse* response, LifeToken<HttpClient>::Watch life)
        : CurlJob(easy), _response(response), _life(std::move(life)) {
        _error[0] = 0;
    }
    ~HttpJob() override {
        // Only reached with a response when the client is destroyed, on its thread.
        if (_response) _response->release();
        curl_slist_free_all(_headers);
    }

    void setUp(HttpRequest* req, int connectTimeout, int readTimeout) {
        curl_easy_setopt(easy, CURLOPT_URL, req->getUrl());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _error);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, long(connectTimeout));
        // Limits the whole transfer, connecting included, not the gap between reads.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, long(readTimeout));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendTo);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &_body);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendTo);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &_header);
        // libcurl does not copy this list, so it stays in a member until the job is destroyed.
        for (const std::string& h : req->getHeaders()) _headers = curl_slist_append(_headers, h.c_str());
        if (_headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, _headers);
        bool withBody = false;
        switch (req->getRequestType()) {
        case HttpRequest::Type::POST:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            withBody = true;
            break;
        case HttpRequest::Type::PUT:
            // Changes only the method word; the post fields set below supply the body.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
            withBody = true;
            break;
        case HttpRequest::Type::DELETE:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            // A DELETE without data is sent without a body.
            withBody = req->getRequestDataSize() > 0;
            break;
        default:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        }
        if (withBody) {
            // The request may change after send; libcurl keeps its own copy.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(req->getRequestDataSize()));
            // The size is set first because libcurl copies that many bytes, which keeps data with
            // zero bytes whole. A null pointer becomes "", since null would make libcurl ask its
            // read callback for the body.
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, req->getRequestData() ? req->getRequestData() : "");
        }
    }

    void finished(int result) override {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        HttpResponse* r = _response;
        // The response now passes to the Delivery; clearing the member keeps the destructor from
        // releasing it again.
        _response = nullptr;
        if (result == CURLE_OK) {
            r->setResponseCode(status);
            // Success needs a 2xx status. A 404 is a completed transfer: its code is 404, but
            // succeed is false. Redirects are not followed, so a 302 ends up the same way.
            r->setSucceed(status >= 200 && status < 300);
        } else {
            // Marks a transfer that failed, whatever status had come in before. Bytes received so
            // far are still handed over below.
            r->setResponseCode(-1);
            r->setSucceed(false);
            r->setErrorBuffer(_error[0] ? _error : curl_easy_strerror(CURLcode(result)));
        }
        r->setResponseData(_body);
        r->setResponseHeader(_header);
        // Shared because std::function copies its target; the response is released once, when the
        // last copy goes.
        std::shared_ptr<Delivery> d(new Delivery{r, _life});
        if (!Director::exists()) {
            // Nobody steps frames any more: drop it here rather than leak it.
            return;
        }
        Director::getInstance()->getScheduler()->performFunctionInMainThread([d] {
            HttpClient* client = d->client.get();
            // The client was destroyed while this waited; the response is released without a
            // callback.
            if (!client) return;
            HttpRequest* req = d->response->getHttpRequest();
            if (req && req->getCallback()) req->getCallback()(client, d->response);
        });
    }

private:
    HttpResponse* _response;
    LifeToken<HttpClient>::Watch _life;
    curl_slist* _headers = nullptr;
    std::vector<char> _body;
    std::vector<char> _header;
    char _error[CURL_ERROR_SIZE];
};

} // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_client) g_client = new HttpClient();
    return g_client;
}

bool HttpClient::exists() { return g_client != nullptr; }

void HttpClient::destroyInstance() {
    HttpClient* c = g_client;
    // Cleared before the delete, so exists() is already false during destruction, and a second
    // call deletes null, which does nothing.
    g_client = nullptr;
    delete c;
}

HttpClient::HttpClient() { _worker.reset(new CurlWorker(0)); }

HttpClient::~HttpClient() {
    // Ending the life first silences deliveries already queued; the reset then joins the thread
    // and destroys unfinished jobs, which release their responses.
    _life.end();
    _worker.reset();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    CURL* easy = curl_easy_init();
    if (!easy) return;
    auto* response = new HttpResponse(request);
    std::unique_ptr<HttpJob> job(new HttpJob(easy, response, _life.watch()));
    // Completed before add, after which the job belongs to the worker.
    job->setUp(request, _timeoutForConnect, _timeoutForRead);
    _worker->add(std::move(job));
}

} // namespace network
} // namespace engine
