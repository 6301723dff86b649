#pragma once
// The medal album's background music and effects, straight over the engine's simple audio
// engine; no state of its own. Also used by the coin centre's showcase and the host's finish.
class MediaManager {
public:
    static constexpr const char* kBackgroundMusic = "Medal/Sound/medal_background.mp3";

    // Loops the album music at half volume.
    static void playBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    // Stops the music and releases its data.
    static void stopBackgroundMusic();
    static bool isBackgroundMusicPlaying();
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void stopAllEffects();
};
