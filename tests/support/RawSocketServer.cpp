/*
 * Plays scripted bytes to each client from one background thread. A connection goes from accept to
 * readHead to nextStep, which starts a timer, writes, and is called again by the write's
 * completion until the steps run out. Handlers run only on that thread, so the script and sessions
 * need no lock; the request list has one because the test reads it from its own thread. The script
 * must be in place before the thread starts and stay unchanged afterwards.
 */
#include "support/RawSocketServer.h"

#include <boost/asio.hpp>

#include <chrono>
#include <functional>
#include <list>

namespace zuvo_test {

namespace asio = boost::asio;
using asio::ip::tcp;

// The context is declared first so that it is destroyed last, after the acceptor that uses it.
struct RawSocketServer::Impl {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    Script script;
    mutable std::mutex mutex;
    std::vector<std::string> requests;

    // Kept alive only by the pointer captured in its pending handler. Once no handler holds it,
    // the session and its socket are gone.
    struct Session {
        explicit Session(asio::io_context& io) : socket(io), timer(io) {}
        tcp::socket socket;
        asio::steady_timer timer;
        asio::streambuf in;
        std::size_t step = 0;
    };

    void accept() {
        auto session = std::make_shared<Session>(io);
        Impl* self = this;  // outlives every handler: they die with `io`
        acceptor.async_accept(session->socket, [self, session](boost::system::error_code ec) {
            if (ec) return;  // closed: the server stops
            self->readHead(session);
            // Asks for the next connection at once, so a slow or held session does not block
            // others.
            self->accept();
        });
    }

    void readHead(std::shared_ptr<Session> s) {
        Impl* self = this;  // outlives every handler: they die with `io`
        asio::async_read_until(s->socket, s->in, "\r\n\r\n",
                               [self, s](boost::system::error_code ec, std::size_t n) {
                                   if (ec) return;
                                   // The read may take in bytes past the blank line. `n` ends just
                                   // after it, so only the head is copied and any body bytes stay
                                   // in the buffer.
                                   std::string head(asio::buffers_begin(s->in.data()),
                                                    asio::buffers_begin(s->in.data()) + std::ptrdiff_t(n));
                                   {
                                       // The inner block releases the lock before the reply
                                       // starts.
                                       std::lock_guard<std::mutex> lock(self->mutex);
                                       self->requests.push_back(head);
                                   }
                                   self->nextStep(s);
                               });
    }

    void nextStep(std::shared_ptr<Session> s) {
        if (s->step >= script.steps.size()) {
            if (script.holdOpen) {
                // Held by a timer that only the server's stop ends.
                s->timer.expires_after(std::chrono::hours(1));
                // The handler is empty because its job is to own `s`, which keeps the socket open.
                s->timer.async_wait([s](boost::system::error_code) {});
                return;
            }
            // The client may already have gone. Without the error code these calls would throw out
            // of the handler and end the server thread.
            boost::system::error_code ignored;
            s->socket.shutdown(tcp::socket::shutdown_both, ignored);
            s->socket.close(ignored);
            return;
        }
        // A reference is enough because the script does not change while the server runs. It also
        // has to last: asio::buffer does not copy, so the bytes must exist until the write
        // completes.
        const Step& step = script.steps[s->step++];
        Impl* self = this;  // outlives every handler: they die with `io`
        s->timer.expires_after(std::chrono::milliseconds(step.delayMs));
        s->timer.async_wait([self, s, &step](boost::system::error_code ec) {
            if (ec) return;
            asio::async_write(s->socket, asio::buffer(step.bytes),
                              [self, s](boost::system::error_code ec2, std::size_t) {
                                  if (ec2) return;
                                  self->nextStep(s);
                              });
        });
    }
};

std::string RawSocketServer::response(int status, const std::string& body,
                                      const std::vector<std::string>& headerLines) {
    std::string r = "HTTP/1.1 " + std::to_string(status) + (status < 400 ? " OK" : " Error") + "\r\n";
    for (const auto& h : headerLines) r += h + "\r\n";
    r += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return r;
}

RawSocketServer::Script RawSocketServer::splitHeader(const std::string& body) {
    std::string all = response(200, body, {"Content-Type: text/plain"});
    // "Content" has 7 letters, so the first write ends with it and the second begins with "-Type".
    // This header comes before Content-Length, so the search finds the right place.
    std::size_t cut = all.find("Content-Type") + 7;  // inside "Content-Type"
    Script s;
    s.steps.push_back({0, all.substr(0, cut)});
    // The pause of 100 ms makes it likely that the client sees two separate reads.
    s.steps.push_back({100, all.substr(cut)});
    return s;
}

RawSocketServer::Script RawSocketServer::cutMidBody(const std::string& body, std::size_t sent) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n\r\n";
    Script s;
    // With "0123456789" and 4, the head promises 10 bytes and "0123" follows. A larger `sent` is
    // capped, giving the whole body.
    s.steps.push_back({0, head + body.substr(0, std::min(sent, body.size()))});
    return s;
}

RawSocketServer::Script RawSocketServer::wrongLength(const std::string& body, std::size_t declaredLength) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(declaredLength) +
                       "\r\nConnection: close\r\n\r\n";
    Script s;
    s.steps.push_back({0, head + body});
    return s;
}

RawSocketServer::RawSocketServer(Script script) : _impl(std::make_shared<Impl>()) {
    _impl->script = std::move(script);
    // Port 0 lets the system choose a free one, which can be read back only after the bind.
    tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), 0);
    _impl->acceptor.open(ep.protocol());
    _impl->acceptor.set_option(tcp::acceptor::reuse_address(true));
    _impl->acceptor.bind(ep);
    // Listening begins before the constructor returns, so a client may connect as soon as the
    // object exists.
    _impl->acceptor.listen();
    _port = _impl->acceptor.local_endpoint().port();
    // Must come before the thread starts: run() returns at once when there is no work waiting.
    _impl->accept();
    // The thread holds its own share of the state for as long as it runs.
    auto impl = _impl;
    _thread = std::thread([impl] { impl->io.run(); });
}

RawSocketServer::~RawSocketServer() {
    // Makes run() return without waiting for pending timers, so a held connection does not delay
    // the join by its hour.
    _impl->io.stop();
    if (_thread.joinable()) _thread.join();
}

std::string RawSocketServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

std::vector<std::string> RawSocketServer::requests() const {
    // The copy is made under the lock, so the caller can read it while more requests arrive.
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->requests;
}

} // namespace zuvo_test
