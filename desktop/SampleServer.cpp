/*
 * Serves the sample back-end over HTTP on the loopback address, from a thread of its own, so a run
 * needs no outside server. start() registers the routes, binds a free port and then listens;
 * stop() ends the listening and joins the thread. A request passes the pre-routing handler, which
 * counts it and applies delays and failures, then its route, then the logger, which closes the
 * count. The tables of delays, failures and counts are shared between the server's threads and the
 * caller under `_mutex`. Replies come from files read anew on each request.
 */
#include "SampleServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Trace.h"

namespace desktop {

namespace {

// Binary mode keeps images, sounds and packages byte for byte. An empty file still succeeds with
// an empty `out`; a file that cannot be opened leaves `out` as it was.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::string contentType(const std::string& name) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        // The length test comes first, as the unsigned subtraction would wrap for names shorter
        // than the extension.
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".png")) return "image/png";
    if (ends(".jpg")) return "image/jpeg";
    if (ends(".wav")) return "audio/wav";
    if (ends(".json")) return "application/json";
    if (ends(".zip")) return "application/zip";
    return "application/octet-stream";
}

// Wraps a reply as {"code":200,"data":...}, the form shared by the JSON requests here; the book
// list is sent without it.
std::string envelope(const nlohmann::json& data) { return nlohmann::json{{"code", 200}, {"data", data}}.dump(); }

} // namespace

// The game's and the coin centre's parts are both constructed with the same `_purse`.
SampleServer::SampleServer(const std::string& samples, const std::string& packages)
    : _samples(samples),
      _packages(packages),
      _game(samples, packages, samples + "/../Resources/game/doc/widget_property.xml", _purse),
      _coin(samples, _purse),
      _server(std::make_unique<httplib::Server>()) {}

SampleServer::~SampleServer() { stop(); }

std::string SampleServer::base() const { return "http://127.0.0.1:" + std::to_string(_port); }

std::string SampleServer::samplesFile(const std::string& relative) const { return _samples + "/server/" + relative; }

std::string SampleServer::withBase(std::string text) const {
    const std::string mark = "{server}";
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), base());
        // Continues behind the inserted address, so replaced text is not searched again.
        at += base().size();
    }
    return text;
}

bool SampleServer::start() {
    routes();
    // Idle connections must not hold up the end of the run.
    _server->set_keep_alive_timeout(0);
    // Binding happens before the thread starts, so base() is right as soon as start() returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) return false;
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Waits up to 200 times 5 ms, about a second, for the thread to begin listening; after that
    // start() reports failure.
    for (int i = 0; i < 200 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return _server->is_running();
}

// The joinable test lets this run after a failed bind, or a second time from the destructor.
void SampleServer::stop() {
    if (_server) _server->stop();
    if (_thread.joinable()) _thread.join();
}

namespace {
// A steady clock, so a change of the system time cannot stretch or cut the settling time in
// busy().
long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Stays true for `settle` after the last reply, to bridge the gap between a reply and the request
// it leads to. With 100 ms and a reply finished at 5000, it is true up to 5099 and false from
// 5100, if nothing else arrives.
bool SampleServer::busy(std::chrono::milliseconds settle) const {
    return _inFlight > 0 || nowMs() - _lastDoneMs < settle.count();
}

// Adds to what is still outstanding: calls with 1 and 2 make three requests fail. The path must
// match exactly and has no query.
void SampleServer::failNext(const std::string& path, int times) {
    std::lock_guard<std::mutex> lock(_mutex);
    _failures[path] += times;
}

// Unlike failNext(), a new delay replaces the old one, and it stays in force for later requests.
void SampleServer::slowDown(const std::string& path, std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(_mutex);
    _delays[path] = delay;
}

// Includes requests answered with an error, and counts a request only once it has reached the
// logger.
int SampleServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _counts.find(path);
    return it == _counts.end() ? 0 : it->second;
}

void SampleServer::routes() {
    auto& s = *_server;
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Raised before any delay, so busy() holds during a slowed request; the logger lowers it
        // again.
        ++_inFlight;
        std::chrono::milliseconds delay{0};
        {
            // The lock is released before the sleep. Holding it would block other requests and
            // requestCount() for the whole delay.
            std::lock_guard<std::mutex> lock(_mutex);
            auto slow = _delays.find(req.path);
            if (slow != _delays.end()) delay = slow->second;
        }
        // On the server's own worker thread: the player's frames go on meanwhile.
        if (delay.count() > 0) std::this_thread::sleep_for(delay);
        // A path that is both slow and failing waits first and then gets its 503. Looking up and
        // lowering the number under one lock keeps two requests from using the same failure.
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _failures.find(req.path);
        if (it == _failures.end() || it->second <= 0) return httplib::Server::HandlerResponse::Unhandled;
        --it->second;
        res.status = 503;
        return httplib::Server::HandlerResponse::Handled;
    });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::string query = req.params.empty() ? "" : "?";
        // The size is 1 while only "?" is there, so the first parameter gets no "&".
        for (const auto& [k, v] : req.params) query += (query.size() > 1 ? "&" : "") + k + "=" + v;
        Trace::line("server", "%s %s%s -> %d (%zu bytes)", req.method.c_str(), req.path.c_str(), query.c_str(),
                    res.status, res.body.size());
        {
            std::lock_guard<std::mutex> lock(_mutex);
            ++_counts[req.path];
        }
        // The time is set before the number in flight drops. The other way round, busy() could see
        // no request together with an old time and end the wait too early.
        _lastDoneMs = nowMs();
        --_inFlight;
    });

    // Captures nothing and is copied into the routes that use it, since they outlive this
    // function.
    auto sendFile = [](httplib::Response& res, const std::string& path) {
        std::string body;
        if (!readFile(path, body)) {
            res.status = 404;
            return;
        }
        res.set_content(body, contentType(path).c_str());
    };

    s.Get("/book_list.json", [this](const httplib::Request&, httplib::Response& res) {
        std::string body;
        if (!readFile(samplesFile("book_list.json"), body)) {
            res.status = 404;
            return;
        }
        res.set_content(withBase(body), "application/json");
    });
    // File names are restricted to plain names: no request reaches outside the samples.
    s.Get(R"(/covers/([A-Za-z0-9_]+\.png))", [this, sendFile](const httplib::Request& req, httplib::Response& res) {
        sendFile(res, samplesFile("covers/" + req.matches[1].str()));
    });
    s.Get(R"(/quiz/([0-9]+)/([A-Za-z0-9_]+\.(png|wav)))", [this, sendFile](const httplib::Request& req,
                                                                         httplib::Response& res) {
        sendFile(res, samplesFile("quiz/" + req.matches[1].str() + "/" + req.matches[2].str()));
    });
    s.Get(R"(/books/([0-9]+)/book\.zip)", [this, sendFile](const httplib::Request& req, httplib::Response& res) {
        sendFile(res, _packages + "/books/" + req.matches[1].str() + "/book.zip");
    });
    // Where background reading fetches the next book's package.
    s.Get(R"(/books2/share/([0-9]+)/([0-9]+)\.zip)", [this, sendFile](const httplib::Request& req, httplib::Response& res) {
        // The id appears twice in the path and both must agree: 7/7.zip is sent, 7/8.zip gives
        // 404.
        if (req.matches[1].str() != req.matches[2].str()) {
            res.status = 404;
            return;
        }
        sendFile(res, _packages + "/books/" + req.matches[1].str() + "/book.zip");
    });
    s.Get("/book2/getQuestionsDetail.json", [this](const httplib::Request& req, httplib::Response& res) {
        std::string id = req.get_param_value("bookId");
        std::string text;
        // Only digits may become part of the file name. A refused or unknown id is reported by the
        // code inside the body, while the HTTP status is left alone.
        bool digits = !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || !readFile(samplesFile("quiz/" + id + ".json"), text)) {
            res.set_content(nlohmann::json{{"code", 404}, {"data", nullptr}}.dump(), "application/json");
            return;
        }
        // The quiz travels as JSON text inside the reply's data.
        auto quiz = nlohmann::json::parse(withBase(text), nullptr, false);
        res.set_content(envelope(quiz.is_discarded() ? "" : quiz.dump()), "application/json");
    });
    s.Get("/book2/getRecommendByItem.json", [this](const httplib::Request&, httplib::Response& res) {
        std::string text;
        // A missing or unreadable list ends as an empty array, so the reply keeps its usual form.
        if (!readFile(samplesFile("recommend.json"), text)) text = "[]";
        auto list = nlohmann::json::parse(withBase(text), nullptr, false);
        res.set_content(envelope(list.is_discarded() ? nlohmann::json::array() : list), "application/json");
    });
    s.Post("/reading/complete2.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(envelope(nlohmann::json::object()), "application/json");
    });
    // The album's three requests: the categories, their medals (only the ids asked for) and
    // one medal's detail, all from samples/server/medal/.
    auto medals = [this] {
        std::string text;
        if (!readFile(samplesFile("medal/medals.json"), text)) text = "[]";
        auto list = nlohmann::json::parse(withBase(text), nullptr, false);
        return list.is_array() ? list : nlohmann::json::array();
    };
    s.Get("/medal/getMedalCategoryList.json", [this](const httplib::Request&, httplib::Response& res) {
        std::string text;
        if (!readFile(samplesFile("medal/categories.json"), text)) text = "[]";
        auto list = nlohmann::json::parse(text, nullptr, false);
        res.set_content(envelope(list.is_array() ? list : nlohmann::json::array()), "application/json");
    });
    s.Get("/medal/getMedalListByCategoryIdList.json", [medals](const httplib::Request& req, httplib::Response& res) {
        // Expects a JSON array such as [1,3]; other text gives an empty list. The reply follows
        // the order of the file, and an id asked for twice does not repeat its category.
        auto ids = nlohmann::json::parse(req.get_param_value("categoryIds"), nullptr, false);
        nlohmann::json out = nlohmann::json::array();
        if (ids.is_array())
            for (const auto& category : medals())
                if (category.is_object() && std::find(ids.begin(), ids.end(), category.value("categoryId", 0)) != ids.end())
                    out.push_back(category);
        res.set_content(envelope(out), "application/json");
    });
    s.Get("/medal/getMedalDetail.json", [this, medals](const httplib::Request& req, httplib::Response& res) {
        const std::string id = req.get_param_value("medalId");
        for (const auto& category : medals())
            for (const auto& medal : category.value("medalExtendVOList", nlohmann::json::array()))
                if (medal.is_object() && std::to_string(medal.value("medalId", 0)) == id) {
                    res.set_content(envelope(medal), "application/json");
                    return;
                }
        // The coin centre's exchangeable medals share the detail request.
        unsigned number = 0;
        // At most nine digits reach stoul, which would throw on text without a number or on one
        // too large; other ids are looked up as 0.
        if (!id.empty() && id.size() < 10 && id.find_first_not_of("0123456789") == std::string::npos)
            number = static_cast<unsigned>(std::stoul(id));
        if (nlohmann::json detail = _coin.medalDetail(number); !detail.is_null()) {
            res.set_content(envelope(detail), "application/json");
            return;
        }
        res.set_content(nlohmann::json{{"code", 404}, {"data", nullptr}}.dump(), "application/json");
    });
    // Passes a function instead of the address itself, because routes() runs before the port is
    // bound.
    _game.addRoutes(s, [this] { return base(); });
    _coin.addRoutes(s);
}

} // namespace desktop
