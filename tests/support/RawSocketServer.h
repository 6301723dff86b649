#pragma once
// A TCP server on 127.0.0.1 (a free port) that answers every connection with scripted bytes,
// for replies a client must survive. For each connection it reads the request up to the
// blank line after its headers (kept, byte for byte, in requests()), then plays the steps:
// wait `delayMs`, write `bytes`; then it closes the connection (or holds it open until the
// server stops, when `holdOpen` is set). The destructor stops it and joins its thread.
//
//   RawSocketServer server(RawSocketServer::cutMidBody("0123456789", 4));
//   ... GET server.url("/file") ...
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zuvo_test {

class RawSocketServer {
public:
    struct Step {
        int delayMs = 0;
        std::string bytes;
    };
    struct Script {
        std::vector<Step> steps;
        bool holdOpen = false;
    };

    // A 200 reply whose header arrives in two writes, the split inside a header line.
    static Script splitHeader(const std::string& body);
    // Content-Length of the whole body, but only its first `sent` bytes, then the connection closes.
    static Script cutMidBody(const std::string& body, std::size_t sent);
    // Declares `declaredLength` but sends `body` (longer or shorter), then closes.
    static Script wrongLength(const std::string& body, std::size_t declaredLength);
    // A full reply: status line, headers in the given order, body (Content-Length added).
    static std::string response(int status, const std::string& body,
                                const std::vector<std::string>& headerLines = {});

    explicit RawSocketServer(Script script);
    ~RawSocketServer();
    RawSocketServer(const RawSocketServer&) = delete;
    RawSocketServer& operator=(const RawSocketServer&) = delete;

    int port() const { return _port; }
    std::string url(const std::string& path = "/") const;
    // Raw request heads ("GET / HTTP/1.1\r\n...\r\n\r\n") in arrival order.
    std::vector<std::string> requests() const;

    struct Impl;

private:
    std::shared_ptr<Impl> _impl;
    std::thread _thread;
    int _port = 0;
};

} // namespace zuvo_test
