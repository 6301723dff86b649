#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for tests, on its own threads.
//
//   TestHttpServer server;
//   server.json("/game/user/info.json", 200, {{"name", "x"}});      // {"code":200,"data":{...}}
//   server.on("GET", "/missing", TestHttpServer::Reply::statusCode(404));
//   server.on("GET", "/big.bin", TestHttpServer::Reply::file(path));  // Range requests get 206
//   ... client code talks to server.url("/game/user/info.json") ...
//   server.requests()  // every request received, in arrival order
//
// Unknown paths get 404. Replies can be delayed (bounded: the destructor cuts delays short).
// The destructor stops the server and joins its threads.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace zuvo_test {

using Headers = std::vector<std::pair<std::string, std::string>>;

class TestHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        Headers headers;
        // Wait before replying, in milliseconds.
        int delayMs = 0;
        // When set, the body is this file's bytes, with Range support (206 replies).
        std::string filePath;
        // With a body: send this many bytes, then stall until the server stops.
        long stallAfterBytes = -1;

        static Reply text(const std::string& body, int status = 200);
        static Reply statusCode(int status);
        static Reply file(const std::string& path);
        Reply& withDelay(int ms) { delayMs = ms; return *this; }
        Reply& withHeader(const std::string& name, const std::string& value) {
            headers.emplace_back(name, value);
            return *this;
        }
    };

    struct Request {
        std::string method;
        std::string path;   // without the query
        std::string query;  // "a=1&b=2", "" when none
        // As parsed by the server: sorted by name (wire order is lost; RawSocketServer keeps it).
        Headers headers;
        std::string body;
        std::string header(const std::string& name) const;  // case-insensitive, "" when absent
    };

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return _port; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path = "/") const;

    // Exact path match (the query is ignored); the last setup for a method and path wins.
    void on(const std::string& method, const std::string& path, const Reply& reply);
    void onHandler(const std::string& method, const std::string& path, Handler handler);
    // {"code": code, "data": data} as application/json.
    void json(const std::string& path, int code, const nlohmann::json& data, const std::string& method = "GET");
    static std::string envelope(int code, const nlohmann::json& data);

    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    // Most requests in progress at once (from arrival until the reply is fully sent).
    int maxConcurrent() const { return _maxActive; }
    int activeNow() const { return _active; }

private:
    void dispatch(const httplib::Request& req, httplib::Response& res);
    // False when the server stopped during the wait.
    bool sleepFor(int ms) const;

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _active{0};
    std::atomic<int> _maxActive{0};
    mutable std::mutex _mutex;
    std::map<std::pair<std::string, std::string>, Reply> _replies;
    std::map<std::pair<std::string, std::string>, Handler> _handlers;
    std::vector<Request> _requests;
};

} // namespace zuvo_test
