#pragma once
// The host's audio player, by player id.
#include <string>

namespace zuvo {

class ZuVoAudioEngine {
public:
    // The player id the host gives.
    static int prepare(const std::string& path, bool loop, float volume);
    static int prepareEncrypted(const std::string& path, long offset, int length, const std::string& key, bool loop,
                                float volume);
    static void start(int id);
    static void pause(int id);
    static void stop(int id);
    static int getCurrentPosition(int id);
    static int getDuration(int id);
    static void seekTo(int id, long position);
    static void setLoop(int id, bool loop);
    static void setVolume(int id, float volume);
    static void release();
};

} // namespace zuvo
