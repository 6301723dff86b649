/*
 * Runs libcurl transfers on one thread owned by the worker. add puts a job in the queue under the
 * mutex and wakes the thread; run moves jobs into the multi handle up to the cap, drives them, and
 * calls finished on those that end. The multi handle and the running list belong to that thread
 * until the destructor has joined it.
 */
#include "network/CurlWorker.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine {
namespace network {

void ensureCurlGlobalInit() {
    // A function-local static is initialised once even when several threads arrive together.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

CurlJob::~CurlJob() { curl_easy_cleanup(easy); }

CurlWorker::CurlWorker(std::size_t maxConcurrent) : _max(maxConcurrent) {
    ensureCurlGlobalInit();
    _multi = curl_multi_init();
    _thread = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    // Ends a poll that may be waiting, so the join need not sit out its time-out. _stop is set
    // first so that the woken thread sees it.
    curl_multi_wakeup(_multi);
    _thread.join();
    // Jobs are deleted here, on the owner's thread, never having reported.
    for (auto& j : _running) curl_multi_remove_handle(_multi, j->easy);
    _running.clear();
    _queued.clear();
    curl_multi_cleanup(_multi);
}

void CurlWorker::add(std::unique_ptr<CurlJob> job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stop) return;
        _queued.push_back(std::move(job));
    }
    curl_multi_wakeup(_multi);
}

void CurlWorker::run() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stop) return;
            // With a cap of 2 and two jobs running, a third stays queued until one of them ends.
            while (!_queued.empty() && (_max == 0 || _running.size() < _max)) {
                _running.push_back(std::move(_queued.front()));
                _queued.pop_front();
                curl_multi_add_handle(_multi, _running.back()->easy);
            }
        }
        int still = 0;
        curl_multi_perform(_multi, &still);
        int left = 0;
        bool ended = false;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode result = msg->data.result;
            // The message is not valid after this call, which is why the handle and result were
            // copied out first.
            curl_multi_remove_handle(_multi, easy);
            auto it = std::find_if(_running.begin(), _running.end(),
                                   [easy](const std::unique_ptr<CurlJob>& j) { return j->easy == easy; });
            if (it == _running.end()) continue;
            std::unique_ptr<CurlJob> job = std::move(*it);
            _running.erase(it);
            // The job is destroyed at the end of this pass, after its handle has left the multi
            // handle.
            job->finished(int(result));
            ended = true;
        }
        // A freed slot lets a queued job start at once.
        if (ended) continue;
        curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
    }
}

} // namespace network
} // namespace engine
