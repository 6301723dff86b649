/*
 * Answers HTTP requests from replies and handlers that tests register by method and path. Every
 * routed request passes through dispatch, which records it and copies the matching setup under
 * _mutex, then answers with the lock released. Streamed bodies are produced by callbacks that run
 * after dispatch has returned, so they own what they need. Setting _stopping ends the waits in
 * sleepFor, which lets the destructor join the server thread without sitting out a delay.
 */
#include "support/TestHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <strings.h>

namespace zuvo_test {

namespace {
// Upper limit of one wait, for delayed replies and stalled bodies alike.
constexpr int kMaxDelayMs = 30000;
}

TestHttpServer::Reply TestHttpServer::Reply::text(const std::string& body, int status) {
    Reply r;
    r.status = status;
    r.body = body;
    return r;
}

TestHttpServer::Reply TestHttpServer::Reply::statusCode(int status) {
    Reply r;
    r.status = status;
    r.body = "status " + std::to_string(status);
    return r;
}

// The status stays at 200, which dispatch needs to see before it turns a Range request into a 206.
TestHttpServer::Reply TestHttpServer::Reply::file(const std::string& path) {
    Reply r;
    r.filePath = path;
    r.contentType = "application/octet-stream";
    return r;
}

std::string TestHttpServer::Request::header(const std::string& name) const {
    // With repeated headers the first match is returned. An empty value looks the same as an
    // absent header.
    for (const auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
    return "";
}

TestHttpServer::TestHttpServer() : _server(new httplib::Server()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res); };
    // The pattern matches all paths, so unknown ones also reach dispatch and are recorded before
    // they get their 404.
    _server->Get(".*", handler);
    _server->Post(".*", handler);
    _server->Put(".*", handler);
    _server->Delete(".*", handler);
    _server->Patch(".*", handler);
    // One request per connection: stopping never waits on an idle keep-alive connection.
    _server->set_keep_alive_max_count(1);
    _server->set_keep_alive_timeout(1);
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("TestHttpServer: cannot bind 127.0.0.1");
    // Listening blocks until stop(), hence the separate thread. Waiting for it to run means that
    // clients can use url() as soon as the constructor returns.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    // Must come before stop() and join(): a request thread in sleepFor notices the flag within
    // about 5 ms, where it could otherwise hold up the join for 30 seconds.
    _stopping = true;
    _server->stop();
    if (_thread.joinable()) _thread.join();
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void TestHttpServer::on(const std::string& method, const std::string& path, const Reply& reply) {
    std::lock_guard<std::mutex> lock(_mutex);
    // A key lives in only one of the two maps. dispatch looks at _handlers first, so a handler
    // left here would hide the new reply.
    _handlers.erase({method, path});
    _replies[{method, path}] = reply;
}

void TestHttpServer::onHandler(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(_mutex);
    _replies.erase({method, path});
    _handlers[{method, path}] = std::move(handler);
}

std::string TestHttpServer::envelope(int code, const nlohmann::json& data) {
    return nlohmann::json{{"code", code}, {"data", data}}.dump();
}

void TestHttpServer::json(const std::string& path, int code, const nlohmann::json& data, const std::string& method) {
    Reply r;
    r.body = envelope(code, data);
    r.contentType = "application/json";
    on(method, path, r);
}

// Returns a copy, so the caller can walk it while new requests arrive.
std::vector<TestHttpServer::Request> TestHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

std::size_t TestHttpServer::requestCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests.size();
}

bool TestHttpServer::sleepFor(int ms) const {
    // The steady clock keeps the wait right when the system time changes. Zero or a negative value
    // ends it at once.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min(ms, kMaxDelayMs));
    while (std::chrono::steady_clock::now() < end) {
        if (_stopping) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Catches a stop that came during the last short sleep.
    return !_stopping;
}

// The count in _active is tied to the life of done: a shared_ptr given a deleter runs it even for
// a null pointer. Streamed replies copy done into their release callback, so the count drops only
// when the body is finished with; other paths drop it on return.
void TestHttpServer::dispatch(const httplib::Request& req, httplib::Response& res) {
    int now = ++_active;
    // Raises the recorded peak without a lock. A failed exchange reloads seen, so the loop ends
    // once now is stored or another thread has stored a peak at least as high.
    int seen = _maxActive.load();
    while (now > seen && !_maxActive.compare_exchange_weak(seen, now)) {
    }
    // Counts down when the reply is fully sent (streamed bodies) or when we return.
    auto done = std::shared_ptr<void>(nullptr, [this](void*) { --_active; });

    Request rec;
    rec.method = req.method;
    rec.path = req.path;
    auto q = req.target.find('?');
    if (q != std::string::npos) rec.query = req.target.substr(q + 1);
    for (const auto& h : req.headers) rec.headers.emplace_back(h.first, h.second);
    rec.body = req.body;

    Reply reply;
    Handler handler;
    bool found = false;
    {
        // Recording comes before the answer, so a client that has its reply will find the request
        // in requests(). Copying the setup out lets slow replies run without blocking on() or
        // other requests.
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back(rec);
        auto h = _handlers.find({req.method, req.path});
        if (h != _handlers.end()) {
            handler = h->second;
            found = true;
        } else {
            auto r = _replies.find({req.method, req.path});
            if (r != _replies.end()) {
                reply = r->second;
                found = true;
            }
        }
    }
    // An empty handler still counts as found and falls through to a default Reply: status 200 with
    // an empty body.
    if (handler) {
        handler(req, res);
        return;
    }
    if (!found) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    if (reply.delayMs > 0 && !sleepFor(reply.delayMs)) {
        res.status = 503;
        return;
    }
    res.status = reply.status;
    for (const auto& h : reply.headers) res.set_header(h.first.c_str(), h.second);

    if (!reply.filePath.empty()) {
        // Shared because the callback must be copyable, which a stream is not, and must keep the
        // file open after dispatch returns.
        auto in = std::make_shared<std::ifstream>(reply.filePath, std::ios::binary);
        if (!*in) {
            res.status = 404;
            return;
        }
        in->seekg(0, std::ios::end);
        std::size_t size = std::size_t(in->tellg());
        // A status the test chose itself, such as 500, is kept even for a Range request.
        if (res.status == 200 && !req.ranges.empty()) res.status = 206;
        long stall = reply.stallAfterBytes;
        // The server cuts the provider's window to the requested range and answers 206.
        res.set_content_provider(
            size, reply.contentType,
            [this, in, stall](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // offset counts from the start of the file, not of the range: with a stall at 100,
                // a range starting at 150 sends nothing. Returning false then aborts the transfer.
                if (stall >= 0 && offset >= std::size_t(stall)) {
                    sleepFor(kMaxDelayMs);
                    return false;
                }
                // Sends at most 256 KiB per call; the library calls again with a later offset
                // until the length is reached.
                std::vector<char> buf(std::min<std::size_t>(length, 256 * 1024));
                // The check above ensures offset is below stall, so the subtraction cannot wrap:
                // stall 100 at offset 60 leaves 40 bytes.
                if (stall >= 0) buf.resize(std::min<std::size_t>(buf.size(), std::size_t(stall) - offset));
                in->seekg(std::streamoff(offset));
                in->read(buf.data(), std::streamsize(buf.size()));
                auto got = in->gcount();
                // Nothing could be read, for example because the file has shrunk since its size
                // was taken.
                if (got <= 0) return false;
                return sink.write(buf.data(), std::size_t(got));
            },
            [done](bool) {});
        return;
    }
    // The full body size is announced, so the client keeps waiting for the rest: 10 bytes with a
    // stall at 4 deliver 4. A body no longer than the stall point is sent whole and never stalls.
    if (reply.stallAfterBytes >= 0) {
        std::string body = reply.body;
        long stall = reply.stallAfterBytes;
        res.set_content_provider(
            body.size(), reply.contentType,
            [this, body, stall](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset >= std::size_t(stall)) {
                    sleepFor(kMaxDelayMs);
                    return false;
                }
                std::size_t n = std::min(length, std::size_t(stall) - offset);
                return sink.write(body.data() + offset, n);
            },
            [done](bool) {});
        return;
    }
    res.set_content(reply.body, reply.contentType);
}

} // namespace zuvo_test
