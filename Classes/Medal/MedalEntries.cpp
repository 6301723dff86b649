// The album's native of the host's medal activity, called on the engine's GL thread. The
// activity's other natives live with the frame (Main/NativeEntries.cpp).
#include <jni.h>

#include "Medal/MedalDataFactory.h"

extern "C" {

// Medal activity: com.pelu.zuvo.module.medal.MedalActivity

// May come before the album starts: the settings are made here then.
JNIEXPORT void JNICALL Java_com_pelu_zuvo_module_medal_MedalActivity_setDefaultCategoryId(JNIEnv*, jclass, jint id) {
    MedalDataFactory::getInstance()->setDefaultCategoryId(id);
}

} // extern "C"
