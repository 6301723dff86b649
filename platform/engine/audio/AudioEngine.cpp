#include "audio/AudioEngine.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "base/Log.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace engine {

namespace {

using FinishCallback = std::function<void(int, const std::string&)>;

struct Sound {
    std::string path;  // as given
    bool loop = false;
    float volume = 1.0f;
    double duration = 0;
    double time = 0;
    bool paused = false;
    FinishCallback finish;
};

// Lives as long as the scheduler keeps our update function; expiry means "register again".
struct TickToken {
    std::atomic<bool> alive{true};
};

struct Impl {
    std::map<int, Sound> sounds;
    std::unordered_map<std::string, double> durations;  // full path -> seconds
    // Only the scheduler's update holds the token, so expiry means the schedule is gone
    // (a purged Director's scheduler, even when a new one reuses its address).
    std::weak_ptr<TickToken> registered;
    Scheduler* scheduler = nullptr;
};

std::mutex g_mutex;
Impl* g_impl = nullptr;
// Never reused across end(), so a stale id cannot name a new sound. 0 stays free: the simple
// engine reads 0 as "nothing played".
int g_nextId = 1;
std::atomic<std::thread::id> g_glThread{std::thread::id()};

Impl& impl() {
    if (!g_impl) g_impl = new Impl();
    return *g_impl;
}

Sound* find(int id) {
    if (!g_impl) return nullptr;
    auto it = g_impl->sounds.find(id);
    return it == g_impl->sounds.end() ? nullptr : &it->second;
}

float clampVolume(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Duration in seconds; negative when libsndfile cannot read the file.
double readDuration(const std::string& fullPath) {
    SF_INFO info{};
    SNDFILE* f = sf_open(fullPath.c_str(), SFM_READ, &info);
    if (!f) return -1;
    double d = info.samplerate > 0 ? double(info.frames) / info.samplerate : -1;
    sf_close(f);
    return d;
}

// Under g_mutex. Cached, so the file is read once per path.
double durationFor(Impl& im, const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    auto it = im.durations.find(full);
    if (it != im.durations.end()) return it->second;
    double d = readDuration(full);
    if (d >= 0) im.durations[full] = d;
    return d;
}

void tick(float dt);

// Under g_mutex: makes sure our update runs on the current Director's scheduler. A purged
// Director drops its schedules (and with them our token), so we register again next time.
void ensureTicking(Impl& im) {
    if (!Director::exists()) return;
    Scheduler* s = Director::getInstance()->getScheduler();
    if (!s) return;
    if (!im.registered.expired() && im.scheduler == s) return;
    if (auto stale = im.registered.lock()) stale->alive = false;  // on a scheduler still alive
    std::thread::id gl = g_glThread.load();
    // Until a frame has run we cannot tell the GL thread from a background one.
    bool known = gl != std::thread::id();
    bool onGl = known && gl == std::this_thread::get_id();
    auto token = std::make_shared<TickToken>();
    im.registered = token;
    im.scheduler = s;
    // The scheduler that runs these is alive while it runs them.
    auto reg = [token, s]() {
        s->scheduleUpdate(token.get(), Scheduler::PRIORITY_SYSTEM, false, [token, s](float dt) {
            g_glThread.store(std::this_thread::get_id());
            if (!token->alive) {
                auto keep = token;
                s->unscheduleUpdate(keep.get());
                return;
            }
            tick(dt);
        });
    };
    if (onGl) {
        reg();
    } else if (known) {
        s->performFunctionInMainThread(reg);  // schedules are GL-thread state
    } else {
        // Queued to the end of this frame, after its updates ran: the frame's time is
        // counted here so the sounds lose none of it.
        s->performFunctionInMainThread([reg, token, s] {
            g_glThread.store(std::this_thread::get_id());
            if (!token->alive) return;
            reg();
            tick(Director::getInstance()->getDeltaTime() * s->getTimeScale());
        });
    }
}

void tick(float dt) {
    struct Finished {
        int id;
        std::string path;
        FinishCallback callback;
    };
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_impl) return;
        for (auto it = g_impl->sounds.begin(); it != g_impl->sounds.end();) {
            Sound& s = it->second;
            if (!s.paused) {
                s.time += dt;
                if (s.time >= s.duration) {
                    if (s.loop && s.duration > 0) {
                        s.time = std::fmod(s.time, s.duration);
                    } else {
                        finished.push_back({it->first, s.path, std::move(s.finish)});
                        it = g_impl->sounds.erase(it);
                        continue;
                    }
                }
            }
            ++it;
        }
    }
    for (auto& f : finished)
        if (f.callback) f.callback(f.id, f.path);
}

} // namespace

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Impl& im = impl();
    if (filePath.empty()) return INVALID_AUDIO_ID;
    double d = durationFor(im, filePath);
    if (d < 0) {
        logPrint(LOG_WARN, "audio", "cannot read %s", filePath.c_str());
        return INVALID_AUDIO_ID;
    }
    ensureTicking(im);
    int id = g_nextId++;
    if (g_nextId <= 0) g_nextId = 1;
    Sound& s = im.sounds[id];
    s.path = filePath;
    s.loop = loop;
    s.volume = clampVolume(volume);
    s.duration = d;
    return id;
}

void AudioEngine::setLoop(int id, bool loop) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (Sound* s = find(id)) s->loop = loop;
}

bool AudioEngine::isLoop(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(id);
    return s && s->loop;
}

void AudioEngine::setVolume(int id, float volume) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (Sound* s = find(id)) s->volume = clampVolume(volume);
}

float AudioEngine::getVolume(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(id);
    return s ? s->volume : 0.0f;
}

void AudioEngine::pause(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (Sound* s = find(id)) s->paused = true;
}

void AudioEngine::pauseAll() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_impl)
        for (auto& kv : g_impl->sounds) kv.second.paused = true;
}

void AudioEngine::resume(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (Sound* s = find(id)) {
        s->paused = false;
        ensureTicking(*g_impl);
    }
}

void AudioEngine::resumeAll() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_impl) return;
    for (auto& kv : g_impl->sounds) kv.second.paused = false;
    if (!g_impl->sounds.empty()) ensureTicking(*g_impl);
}

void AudioEngine::stop(int id) {
    FinishCallback dropped;  // destroyed outside the lock: it may own anything
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_impl) return;
    auto it = g_impl->sounds.find(id);
    if (it == g_impl->sounds.end()) return;
    dropped = std::move(it->second.finish);
    g_impl->sounds.erase(it);
}

void AudioEngine::stopAll() {
    std::map<int, Sound> dropped;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_impl) dropped.swap(g_impl->sounds);
}

bool AudioEngine::setCurrentTime(int id, float seconds) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(id);
    if (!s || seconds < 0 || seconds > s->duration) return false;
    s->time = seconds;
    return true;
}

float AudioEngine::getCurrentTime(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(id);
    return s ? float(s->time) : 0.0f;
}

float AudioEngine::getDuration(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(id);
    return s ? float(s->duration) : TIME_UNKNOWN;
}

AudioEngine::AudioState AudioEngine::getState(int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    Sound* s = find(id);
    if (!s) return AudioState::ERROR;
    return s->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

void AudioEngine::setFinishCallback(int id, const std::function<void(int, const std::string&)>& callback) {
    FinishCallback old;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (Sound* s = find(id)) {
        old = std::move(s->finish);
        s->finish = callback;
    }
}

bool AudioEngine::preload(const std::string& filePath) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return !filePath.empty() && durationFor(impl(), filePath) >= 0;
}

void AudioEngine::uncache(const std::string& filePath) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_impl) g_impl->durations.erase(FileUtils::getInstance()->fullPathForFilename(filePath));
}

void AudioEngine::uncacheAll() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_impl) g_impl->durations.clear();
}

void AudioEngine::end() {
    Impl* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        old = g_impl;
        g_impl = nullptr;
        // The update unschedules itself on its next run.
        if (old)
            if (auto t = old->registered.lock()) t->alive = false;
    }
    delete old;
}

std::vector<AudioEngine::AudioInfo> AudioEngine::getAudioInfos() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<AudioInfo> out;
    if (!g_impl) return out;
    for (auto& kv : g_impl->sounds) {
        AudioInfo i;
        i.id = kv.first;
        i.filePath = kv.second.path;
        i.loop = kv.second.loop;
        i.volume = kv.second.volume;
        i.state = kv.second.paused ? AudioState::PAUSED : AudioState::PLAYING;
        i.currentTime = float(kv.second.time);
        i.duration = float(kv.second.duration);
        out.push_back(i);
    }
    return out;
}

bool AudioEngine::getAudioInfo(int id, AudioInfo* info) {
    for (auto& i : getAudioInfos())
        if (i.id == id) {
            if (info) *info = i;
            return true;
        }
    return false;
}

std::size_t AudioEngine::getCachedFileCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_impl ? g_impl->durations.size() : 0;
}

} // namespace engine
