#pragma once
// The embedded sample back-end on 127.0.0.1: the book list, covers, book packages, quiz
// pictures and sounds, and the JSON replies of the book API, all from the samples folder.
#include <memory>
#include <string>
#include <thread>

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

private:
    void routes();
    std::string samplesFile(const std::string& relative) const;
    // The samples' texts name the server as "{server}".
    std::string withBase(std::string text) const;

    std::string _samples;
    std::string _packages;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};

} // namespace desktop
