#pragma once
// The id-based audio engine. Headless: nothing is heard, but every sound keeps time.
// A sound's duration is read from its file; it advances on the stepped frame clock
// (a per-frame update on the Director's scheduler), a non-looping sound ends after its
// duration and its finish callback then runs on the GL thread. Every call is thread-safe;
// callbacks never run under the engine's lock.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;

    enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

    // Plays a file (resolved through the search paths); INVALID_AUDIO_ID when it cannot be read.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f);
    static void setLoop(int audioID, bool loop);
    static bool isLoop(int audioID);
    static void setVolume(int audioID, float volume);
    static float getVolume(int audioID);
    static void pause(int audioID);
    static void pauseAll();
    static void resume(int audioID);
    static void resumeAll();
    // Stopping calls no finish callback.
    static void stop(int audioID);
    static void stopAll();
    static bool setCurrentTime(int audioID, float seconds);
    static float getCurrentTime(int audioID);
    static float getDuration(int audioID);
    // ERROR for an id that is not (or no longer) playing or paused.
    static AudioState getState(int audioID);
    static void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);

    // Reads a file's duration ahead of play; false when unreadable.
    static bool preload(const std::string& filePath);
    static void uncache(const std::string& filePath);
    static void uncacheAll();
    // Stops everything and frees the engine; the next call creates it again.
    static void end();

    // Queries for tests.
    struct AudioInfo {
        int id = INVALID_AUDIO_ID;
        std::string filePath;  // as given to play2d
        bool loop = false;
        float volume = 1.0f;
        AudioState state = AudioState::ERROR;
        float currentTime = 0;
        float duration = TIME_UNKNOWN;
    };
    // Every sound that is playing or paused, in id order.
    static std::vector<AudioInfo> getAudioInfos();
    static bool getAudioInfo(int audioID, AudioInfo* info);
    // Count of paths whose duration is cached.
    static std::size_t getCachedFileCount();
};

} // namespace engine
