/*
 * Forwards each call to a static method of the Java class named by kAudioPlayer; no playback state
 * is kept on the C++ side. A caller gets an id from one of the prepare methods and passes it to
 * the calls that act on one player, while release takes no id. The method names are plain strings,
 * so renaming a Java method breaks the call at run time, not at build time.
 */
#include "App/ZuVoAudioEngine.h"

#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"

using engine::JniHelper;
using zuvo::javaclass::kAudioPlayer;

namespace zuvo {

int ZuVoAudioEngine::prepare(const std::string& path, bool loop, float volume) {
    return JniHelper::callStaticIntMethod(kAudioPlayer, "prepare", path, loop, volume);
}

// The offset, length and key go to Java as given; nothing is decrypted here.
int ZuVoAudioEngine::prepareEncrypted(const std::string& path, long offset, int length, const std::string& key,
                                      bool loop, float volume) {
    return JniHelper::callStaticIntMethod(kAudioPlayer, "prepareEncrypted", path, offset, length, key, loop, volume);
}

void ZuVoAudioEngine::start(int id) { JniHelper::callStaticVoidMethod(kAudioPlayer, "start", id); }
void ZuVoAudioEngine::pause(int id) { JniHelper::callStaticVoidMethod(kAudioPlayer, "pause", id); }
void ZuVoAudioEngine::stop(int id) { JniHelper::callStaticVoidMethod(kAudioPlayer, "stop", id); }

int ZuVoAudioEngine::getCurrentPosition(int id) {
    return JniHelper::callStaticIntMethod(kAudioPlayer, "getCurrentPosition", id);
}

int ZuVoAudioEngine::getDuration(int id) { return JniHelper::callStaticIntMethod(kAudioPlayer, "getDuration", id); }

// A long has 32 bits in a 32-bit Android build, which bounds the position there.
void ZuVoAudioEngine::seekTo(int id, long position) {
    JniHelper::callStaticVoidMethod(kAudioPlayer, "seekTo", id, position);
}

void ZuVoAudioEngine::setLoop(int id, bool loop) { JniHelper::callStaticVoidMethod(kAudioPlayer, "setLoop", id, loop); }

void ZuVoAudioEngine::setVolume(int id, float volume) {
    JniHelper::callStaticVoidMethod(kAudioPlayer, "setVolume", id, volume);
}

void ZuVoAudioEngine::release() { JniHelper::callStaticVoidMethod(kAudioPlayer, "release"); }

} // namespace zuvo
