#pragma once
// One thread driving libcurl transfers through a multi handle, shared by the HTTP client
// and the file downloader. Jobs beyond the concurrency cap wait in FIFO order.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef void CURL;
typedef void CURLM;

namespace engine {
namespace network {

class CurlJob {
public:
    explicit CurlJob(CURL* easy) : easy(easy) {}
    // Cleans up the easy handle.
    virtual ~CurlJob();
    // On the worker thread, once the transfer has ended; `result` is a CURLcode.
    virtual void finished(int result) = 0;
    CURL* const easy;
};

class CurlWorker {
public:
    // maxConcurrent 0: no cap.
    explicit CurlWorker(std::size_t maxConcurrent = 0);
    // Aborts running transfers and drops queued ones without calling `finished`; returns promptly.
    ~CurlWorker();
    void add(std::unique_ptr<CurlJob> job);

private:
    void run();

    std::size_t _max;
    CURLM* _multi;
    std::mutex _mutex;
    std::deque<std::unique_ptr<CurlJob>> _queued;
    std::vector<std::unique_ptr<CurlJob>> _running;  // worker thread only
    bool _stop = false;
    std::thread _thread;
};

// Process-wide libcurl initialisation, done once.
void ensureCurlGlobalInit();

} // namespace network
} // namespace engine
