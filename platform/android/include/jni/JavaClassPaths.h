#pragma once
// Every Java class the library calls or is called by. Paths are handed to the JNI helper as
// they stand: the base and medal activities with dots, the others with slashes.
//
// The host app's own names are kept as it fixes them; the book activity's package, the engine
// helper, the base activity's class and the base activity's end entry are names of our own.
//
// Classes that call in (exported natives, standard JNI naming):
//   org.zuvo.app.AppActivity                      book activity
//   com.pelu.zuvo.base.ZuvoBaseActivity           base activity; its end entry is nativeEngineEnd
//   com.pelu.zuvo.module.medal.MedalActivity      medal activity
//   com.pelu.cryptozuvo.CryptoZuvoLib             decryption answer (decryptSuccess)
//   org.zuvo.lib.ZuvoRenderer                     the GL thread's renderer (surface, frame, input)

namespace zuvo {
namespace javaclass {

// The engine's Java helper, extended by the host with finishActivity().
constexpr const char* kEngineHelper = "org/zuvo/lib/ZuvoHelper";
// The book player's activity and its crypto helper in the same package.
constexpr const char* kBookActivity = "org/zuvo/app/AppActivity";
constexpr const char* kCryptoHelper = "org/zuvo/app/CryptoHelper";
// The host's base activity of all native pages.
constexpr const char* kBaseActivity = "com.pelu.zuvo.base.ZuvoBaseActivity";
constexpr const char* kMedalActivity = "com.pelu.zuvo.module.medal.MedalActivity";
// The host's audio player.
constexpr const char* kAudioPlayer = "com/pelu/zuvo/media/ZuVoAudioPlayer";

// Classes calling in, for lookups from native code.
constexpr const char* kRenderer = "org/zuvo/lib/ZuvoRenderer";
constexpr const char* kCryptoLib = "com/pelu/cryptozuvo/CryptoZuvoLib";

} // namespace javaclass
} // namespace zuvo
