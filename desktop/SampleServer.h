#pragma once
// The embedded sample back-end on 127.0.0.1: the book list, covers, book packages, quiz
// pictures and sounds, and the JSON replies of the book API, all from the samples folder.
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "CoinBackend.h"
#include "GameBackend.h"

namespace httplib { class Server; }

namespace desktop {

class SampleServer {
public:
    // samples: the samples/ folder; packages: where the build put each book's book.zip
    // (<packages>/books/<id>/book.zip).
    SampleServer(const std::string& samples, const std::string& packages);
    ~SampleServer();
    // Listens on a free port of 127.0.0.1; false when it cannot.
    bool start();
    void stop();
    int port() const { return _port; }
    // "http://127.0.0.1:<port>"
    std::string base() const;

    // Requests being answered now, or answered less than `settle` ago: the client may not
    // have handed the reply to the engine thread yet.
    bool busy(std::chrono::milliseconds settle) const;
    // The next `times` requests for this path are answered with status 503.
    void failNext(const std::string& path, int times = 1);
    // Requests for this path are answered only after `delay`.
    void slowDown(const std::string& path, std::chrono::milliseconds delay);
    // How many requests for the path were answered (any status).
    int requestCount(const std::string& path) const;

private:
    void routes();
    std::string samplesFile(const std::string& relative) const;
    // The samples' texts name the server as "{server}".
    std::string withBase(std::string text) const;

    std::atomic<int> _inFlight{0};
    std::atomic<long long> _lastDoneMs{0};
    mutable std::mutex _mutex;
    std::map<std::string, int> _failures;  // by path
    std::map<std::string, int> _counts;    // by path
    std::map<std::string, std::chrono::milliseconds> _delays;  // by path

    std::string _samples;
    std::string _packages;
    // The child's coins: the game and the coin centre spend and earn the same balance.
    std::atomic<unsigned> _purse{0};
    GameBackend _game;
    CoinBackend _coin;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};

} // namespace desktop
