// The desktop book player: plays the host app's role on Linux. It starts a sample back-end on
// 127.0.0.1 (or uses --server), runs the start scene, taps the first book, lets it download
// and be read aloud page by page, and traces scenes, screens, pages, requests, host calls and
// sounds. Frames are stepped at 60 per second of virtual time, as fast as the machine allows.
#include <cxxabi.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "App/CommonFunction.h"
#include "Main/GameManager.h"
#include "Book/BookBaseLayer.h"
#include "Book/BookEndScene.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPlayLayer.h"
#include "Book/BookPageContent.h"
#include "Book/BookPageSprite.h"
#include "Book/BookPrepareLayer.h"
#include "Book/ImageViewItem.h"
#include "Book/StartSceneWin32.h"
#include "DesktopHost.h"
#include "SampleServer.h"
#include "Trace.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "jni/AndroidRenderer.h"
#include "jni/AppInit.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"
#include "scene/TransitionScene.h"
#include "ui/ListView.h"

#ifndef ZUVO_SOURCE_DIR
#define ZUVO_SOURCE_DIR "."
#endif
#ifndef ZUVO_SAMPLE_PACKAGES
#define ZUVO_SAMPLE_PACKAGES "."
#endif

using desktop::Trace;

namespace {

const char* kUsage =
    "usage: zuvo-desktop [options]\n"
    "\n"
    "Plays a sample picture book from start to end without a device: starts a sample\n"
    "back-end on 127.0.0.1, shows the book list, taps a book, downloads and unpacks it and\n"
    "reads it page by page, the narration turning the pages. Prints a trace of scenes,\n"
    "screens, pages, requests, host calls and sounds.\n"
    "\n"
    "options:\n"
    "  --server HOST:PORT  use this book back-end instead of the embedded one\n"
    "  --book ID           the book to tap (default: the first of the list)\n"
    "  --real-time         step frames at the wall clock's pace (default: as fast as possible)\n"
    "  --seconds N         give up after N seconds of stepped time (default 300)\n"
    "  --samples DIR       folder of the sample back-end's data (default: the source samples/)\n"
    "  --verbose           also show the engine's own log lines\n"
    "  --quiet             print only the final result (the request client still writes its\n"
    "                      \"response string = ...\" lines to standard output)\n"
    "  --help              show this text\n"
    "\n"
    "Exit status: 0 when the book was read to its end, 1 when something failed, 2 for a bad option.\n";

struct Options {
    std::string server;
    int bookId = 0;
    bool realTime = false;
    double seconds = 300;
    std::string samples = std::string(ZUVO_SOURCE_DIR) + "/samples";
    bool verbose = false;
    bool quiet = false;
};

int usageError(const std::string& message) {
    std::fprintf(stderr, "zuvo-desktop: %s\nTry 'zuvo-desktop --help'.\n", message.c_str());
    return 2;
}

// 0 when parsed, 1 for --help, 2 for a bad option (already reported).
int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 1;
        } else if (a == "--server") {
            if (!value(v)) return usageError("--server needs HOST:PORT");
            auto colon = v.rfind(':');
            bool portOk = colon != std::string::npos && colon + 1 < v.size() &&
                          v.find_first_not_of("0123456789", colon + 1) == std::string::npos;
            if (colon == 0 || !portOk) return usageError("--server needs HOST:PORT, got '" + v + "'");
            o.server = v;
        } else if (a == "--book") {
            if (!value(v) || v.empty() || v.find_first_not_of("0123456789") != std::string::npos)
                return usageError("--book needs a book id (digits)");
            o.bookId = std::atoi(v.c_str());
        } else if (a == "--seconds") {
            char* end = nullptr;
            if (!value(v) || (o.seconds = std::strtod(v.c_str(), &end), *end != '\0') || o.seconds <= 0)
                return usageError("--seconds needs a positive number");
        } else if (a == "--samples") {
            if (!value(v)) return usageError("--samples needs a folder");
            o.samples = v;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            return usageError("unknown option '" + a + "'");
        }
    }
    return 0;
}

// The node's dynamic class, without the program's namespace.
std::string typeName(engine::Node* node) {
    const std::type_info& type = typeid(*node);
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    if (out.rfind("zuvo::", 0) == 0) out = out.substr(6);
    return out;
}

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

template <typename T>
T* findNode(engine::Node* root) {
    if (!root) return nullptr;
    T* found = nullptr;
    root->visit([&](engine::Node* n) {
        if (!found) found = dynamic_cast<T*>(n);
        return !found;
    });
    return found;
}

void tapAt(engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    engine::Vec2 p = node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    auto* d = engine::Director::getInstance()->getEventDispatcher();
    d->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 0, p);
    d->dispatchTouch(engine::EventTouch::EventCode::ENDED, 0, p);
}

// Watches the running engine and prints what changed since the last frame.
class Observer {
public:
    void frame() {
        auto* director = engine::Director::getInstance();
        engine::Scene* scene = director->getRunningScene();
        if (scene != _scene) {
            _scene = scene;
            if (auto* t = dynamic_cast<engine::TransitionScene*>(scene))
                Trace::line("scene", "%s -> %s", typeName(t).c_str(), t->getInScene() ? typeName(t->getInScene()).c_str() : "?");
            else if (scene)
                Trace::line("scene", "%s", typeName(scene).c_str());
        }
        engine::Node* root = scene;
        if (auto* t = dynamic_cast<engine::TransitionScene*>(scene)) root = t->getInScene();
        std::set<const void*> seen;
        zuvo::BookPlayLayer* reading = nullptr;
        if (root) {
            root->visit([&](engine::Node* n) {
                if (auto* layer = dynamic_cast<zuvo::BookBaseLayer*>(n)) {
                    seen.insert(layer);
                    if (!_screens.count(layer)) Trace::line("screen", "%s", typeName(layer).c_str());
                    if (!reading) reading = dynamic_cast<zuvo::BookPlayLayer*>(layer);
                }
                return true;
            });
        }
        _screens = seen;
        if (reading) {
            int index = reading->getPageIndex();
            if (reading != _reading || index != _page) {
                _reading = reading;
                _page = index;
                const auto& pages = zuvo::BookLoadControl::getInstance()->detail.pages;
                std::string sound = index >= 0 && index < static_cast<int>(pages.size()) ? pages[index].sound : "";
                Trace::line("page", "%d/%d%s%s", index + 1, reading->getPageCount(), sound.empty() ? " (no narration)" : " narration ",
                            sound.c_str());
                _pagesShown.insert(index);
            }
        } else {
            _reading = nullptr;
            _page = -1;
        }
        sounds();
    }

    const std::set<int>& pagesShown() const { return _pagesShown; }

private:
    void sounds() {
        std::map<int, std::string> now;
        for (const auto& info : engine::AudioEngine::getAudioInfos()) {
            now[info.id] = info.filePath;
            if (!_sounds.count(info.id)) Trace::line("sound", "play %s (%.2f s)", fileName(info.filePath).c_str(), info.duration);
        }
        for (const auto& [id, path] : _sounds) {
            if (!now.count(id)) Trace::line("sound", "end %s", fileName(path).c_str());
        }
        _sounds = now;
    }

    engine::Scene* _scene = nullptr;
    std::set<const void*> _screens;
    const void* _reading = nullptr;
    int _page = -1;
    std::set<int> _pagesShown;
    std::map<int, std::string> _sounds;
};

bool reachable(const std::string& hostPort, std::string& why) {
    httplib::Client client("http://" + hostPort);
    client.set_connection_timeout(3, 0);
    client.set_read_timeout(5, 0);
    auto res = client.Get("/book_list.json");
    if (!res) {
        why = res.error() == httplib::Error::Connection ? "the connection was refused or failed"
                                                         : "request failed (" + httplib::to_string(res.error()) + ")";
        return false;
    }
    if (res->status != 200) {
        why = "HTTP status " + std::to_string(res->status) + " for /book_list.json";
        return false;
    }
    return true;
}

std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zuvo-desktop-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return std::string(buf.data()) + "/";
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (int r = parseOptions(argc, argv, options)) return r == 1 ? 0 : 2;
    Trace::setQuiet(options.quiet);

    std::unique_ptr<desktop::SampleServer> server;
    std::string hostPort = options.server;
    if (hostPort.empty()) {
        if (!std::filesystem::exists(options.samples + "/server/book_list.json")) {
            std::fprintf(stderr, "zuvo-desktop: no sample book list at %s/server/book_list.json\n", options.samples.c_str());
            return 1;
        }
        server = std::make_unique<desktop::SampleServer>(options.samples, ZUVO_SAMPLE_PACKAGES);
        if (!server->start()) {
            std::fprintf(stderr, "zuvo-desktop: cannot start the sample back-end on 127.0.0.1\n");
            return 1;
        }
        hostPort = "127.0.0.1:" + std::to_string(server->port());
        Trace::line("server", "sample back-end on http://%s serving %s", hostPort.c_str(), options.samples.c_str());
    }
    std::string why;
    if (!reachable(hostPort, why)) {
        std::fprintf(stderr, "zuvo-desktop: cannot reach the book-list server at %s: %s\n", hostPort.c_str(), why.c_str());
        return 1;
    }

    std::string writable = makeTempFolder();
    if (writable.empty()) {
        std::fprintf(stderr, "zuvo-desktop: cannot create a temporary folder\n");
        return 1;
    }

    engine::setLogCapture([&options](int priority, const std::string& tag, const std::string& text) {
        if (options.verbose || tag == "zuvo" || priority >= engine::LOG_WARN) Trace::line("log", "%s: %s", tag.c_str(), text.c_str());
    });

    desktop::DesktopHost host("http://" + hostPort);
    engine::JniHelper::setHost(&host);
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable);
    files->setDefaultResourceRootPath(std::string(ZUVO_SOURCE_DIR) + "/Resources/");
    zuvo::GameManager::getInstance()->runSceneType = zuvo::GameManager::kSceneBook;
    engine::AndroidRenderer::surfaceCreated(750, 1334, &androidAppInit);
    zuvo::StartSceneWin32::setBookListServer(hostPort);

    auto* director = engine::Director::getInstance();
    auto* dispatcher = director->getEventDispatcher();
    float lastProgress = -1;
    bool downloadFailed = false;
    dispatcher->addCustomEventListener("kUpdateDownLoadProgress", [&](engine::EventCustom* e) {
        auto* v = static_cast<engine::Float*>(e->getUserData());
        float p = v ? v->getValue() : 0;
        if ((p >= 1 && lastProgress < 1) || p - lastProgress >= 0.25f) {
            lastProgress = p;
            Trace::line("event", "kUpdateDownLoadProgress %.0f%%", p * 100);
        }
    });
    dispatcher->addCustomEventListener("kDownLoadSuccess", [](engine::EventCustom*) { Trace::line("event", "kDownLoadSuccess"); });
    dispatcher->addCustomEventListener("kDownLoadResAndPatchError", [&](engine::EventCustom*) {
        Trace::line("event", "kDownLoadResAndPatchError");
        downloadFailed = true;
    });
    dispatcher->addCustomEventListener("httpRequestErrorTag", [](engine::EventCustom* e) {
        auto* v = static_cast<engine::Integer*>(e->getUserData());
        Trace::line("event", "httpRequestErrorTag %d", v ? v->getValue() : 0);
    });

    director->runWithScene(zuvo::StartSceneWin32::create());

    Observer observer;
    enum class Step { PickBook, Prepare, Reading, Quiz, End } step = Step::PickBook;
    double listShownAt = -1, prepareReadyAt = -1, endAt = -1, quizAt = -1;
    bool answered = false, touchedSprite = false;
    double readingAt = -1;
    std::string failure;
    int exitCode = 0;
    auto wallStart = std::chrono::steady_clock::now();
    bool paced = options.realTime;

    while (true) {
        engine::AndroidRenderer::drawFrame();
        if (!engine::Director::exists()) break;
        double t = director->getTotalTime();
        Trace::setClock(t);
        observer.frame();
        // While the book list, covers and package are on their way, frames follow the wall clock
        // so that network time-outs keep their meaning; reading runs as fast as it can.
        bool waitingForNetwork = step == Step::PickBook || step == Step::Prepare;
        if (options.realTime || waitingForNetwork) {
            if (!options.realTime && !paced) {
                paced = true;
                wallStart = std::chrono::steady_clock::now() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                 std::chrono::duration<double>(t));
            }
            std::this_thread::sleep_until(wallStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(t)));
        } else {
            paced = false;
        }

        engine::Scene* scene = director->getRunningScene();
        bool inTransition = director->isInTransition();
        if (host.finishRequested()) {
            if (step != Step::End) failure = "the player closed its page before the end of the book";
            break;
        }
        if (downloadFailed) {
            failure = "the book package could not be downloaded";
            break;
        }
        if (t > options.seconds) {
            failure = "the book was not read to its end within " + std::to_string(static_cast<int>(options.seconds)) +
                      " s of stepped time";
            break;
        }
        if (inTransition) continue;

        if (step == Step::PickBook) {
            auto* start = dynamic_cast<zuvo::StartSceneWin32*>(scene);
            if (!start || !start->getListView()) continue;
            const auto& books = start->getBooks();
            if (books.empty()) continue;
            if (listShownAt < 0) {
                listShownAt = t;
                for (const auto& b : books) Trace::line("books", "%d \"%s\"", b.bookId, b.name.c_str());
            }
            // Give the covers a moment to arrive, as a child would look before tapping.
            if (t - listShownAt < 1.0) continue;
            engine::ui::Widget* tile = nullptr;
            for (auto* item : start->getListView()->getItems()) {
                if (options.bookId == 0 || item->getTag() == options.bookId) {
                    tile = item;
                    break;
                }
            }
            if (!tile) {
                failure = "book " + std::to_string(options.bookId) + " is not in the book list";
                break;
            }
            Trace::line("input", "tap book %d", tile->getTag());
            tapAt(tile);
            step = Step::Prepare;
        } else if (step == Step::Prepare) {
            auto* prepare = findNode<zuvo::BookPrepareLayer>(scene);
            if (!prepare || prepare->isDownloading()) continue;
            if (prepareReadyAt < 0) prepareReadyAt = t;
            if (t - prepareReadyAt < 0.5) continue;
            engine::Node* play = zuvo::CommonFunction::TLSeekNodeByName(prepare, "play_book_button");
            if (!play) {
                failure = "the prepare screen has no play button";
                break;
            }
            auto* button = dynamic_cast<engine::ui::Widget*>(play);
            if (button && button->isAncestorsVisible() && button->isVisible()) {
                Trace::line("input", "tap play");
                tapAt(play);
            } else {
                // The screen keeps its play button hidden (no download display to take its place).
                Trace::line("input", "start reading (the play button is hidden)");
                prepare->startPlayBookScene(nullptr);
            }
            step = Step::Reading;
        } else if (step == Step::Reading) {
            // On the first page, touch a speaking sprite once, as a child would.
            auto* reading = findNode<zuvo::BookPlayLayer>(scene);
            if (!touchedSprite && reading && reading->getPageIndex() == 0 && !reading->isTurning()) {
                if (readingAt < 0) readingAt = t;
                auto* page = reading->getPageNode();
                if (t - readingAt >= 1.0 && page && page->getBackground()) {
                    touchedSprite = true;
                    for (auto* child : page->getBackground()->getChildren()) {
                        auto* sprite = dynamic_cast<zuvo::BookPageSprite*>(child);
                        if (!sprite || !sprite->getModel() || sprite->getModel()->sound.empty()) continue;
                        Trace::line("input", "tap sprite %d (%s)", sprite->getTag(), sprite->getModel()->image.c_str());
                        tapAt(sprite);
                        break;
                    }
                }
            }
            if (dynamic_cast<zuvo::BookEndScene*>(scene)) {
                Trace::line("done", "end of the book after %zu pages", observer.pagesShown().size());
                step = Step::Quiz;
                quizAt = t;
            }
        } else if (step == Step::Quiz) {
            // The quiz, when there is one: answer it as a child would, then the end screen follows.
            engine::Node* quiz = scene->getChildByName("BookQuestionLayer");
            auto* control = zuvo::BookLoadControl::getInstance();
            if (quiz && !answered && t - quizAt >= 1.0 && !control->quiz.questions.empty() &&
                !control->quiz.questions[0].answer.empty()) {
                int tag = control->quiz.questions[0].answer[0] - 1;
                zuvo::ImageViewItem* option = nullptr;
                quiz->visit([&](engine::Node* n) {
                    if (!option && n->getTag() == tag) option = dynamic_cast<zuvo::ImageViewItem*>(n);
                    return !option;
                });
                if (option) {
                    Trace::line("input", "tap quiz option %d", tag + 1);
                    tapAt(option);
                    answered = true;
                }
            }
            if (scene->getChildByName("BookEndLayer") && !quiz) {
                step = Step::End;
                endAt = t;
            } else if (t - quizAt > 15) {
                Trace::line("note", "the end screen did not follow the quiz");
                step = Step::End;
                endAt = t;
            }
        } else if (step == Step::End) {
            if (t - endAt >= 1.0) break;
        }
    }

    if (!failure.empty()) {
        exitCode = 1;
        std::fprintf(stderr, "zuvo-desktop: %s\n", failure.c_str());
    } else if (options.quiet) {
        std::printf("read %zu pages to the end\n", observer.pagesShown().size());
    } else {
        Trace::line("result", "read %zu pages to the end", observer.pagesShown().size());
    }

    // Shut down through the host's end entry's teardown, then remove this run's files.
    zuvo::GameManager::exitEngine();
    if (engine::Director::exists()) engine::Director::getInstance()->purgeImmediately();
    zuvo::GameManager::unloadProgram();
    engine::AudioEngine::end();
    engine::setLogCapture({});
    if (server) server->stop();
    engine::JniHelper::setHost(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
    return exitCode;
}
