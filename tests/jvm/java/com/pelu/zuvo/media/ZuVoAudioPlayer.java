package com.pelu.zuvo.media;

import org.zuvo.testhost.Calls;

/** The host's audio player, by player id. */
public final class ZuVoAudioPlayer {
    private ZuVoAudioPlayer() {}

    public static int prepare(String path, boolean loop, float volume) {
        Calls.record("ZuVoAudioPlayer", "prepare", path, loop, volume);
        return Calls.number("prepare");
    }
    public static int prepareEncrypted(String path, long offset, int length, String key, boolean loop, float volume) {
        Calls.record("ZuVoAudioPlayer", "prepareEncrypted", path, offset, length, key, loop, volume);
        return Calls.number("prepareEncrypted");
    }
    public static void start(int id) { Calls.record("ZuVoAudioPlayer", "start", id); }
    public static void pause(int id) { Calls.record("ZuVoAudioPlayer", "pause", id); }
    public static void stop(int id) { Calls.record("ZuVoAudioPlayer", "stop", id); }
    public static int getCurrentPosition(int id) {
        Calls.record("ZuVoAudioPlayer", "getCurrentPosition", id);
        return Calls.number("getCurrentPosition");
    }
    public static int getDuration(int id) {
        Calls.record("ZuVoAudioPlayer", "getDuration", id);
        return Calls.number("getDuration");
    }
    public static void seekTo(int id, long position) { Calls.record("ZuVoAudioPlayer", "seekTo", id, position); }
    public static void setLoop(int id, boolean loop) { Calls.record("ZuVoAudioPlayer", "setLoop", id, loop); }
    public static void setVolume(int id, float volume) { Calls.record("ZuVoAudioPlayer", "setVolume", id, volume); }
    public static void release() { Calls.record("ZuVoAudioPlayer", "release"); }
}
