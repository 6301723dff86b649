/*
 * Forwards each call through JNI to a static Java method of kBookActivity.
 */
#include "App/AndroidControl.h"

#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"

namespace zuvo {

// The method is looked up by name at run time, so a Java rename still compiles here.
void AndroidControl::removeLaunchImage() {
    engine::JniHelper::callStaticVoidMethod(zuvo::javaclass::kBookActivity, "removeLaunchImage");
}

std::string AndroidControl::getCurBookTargetDirPath(int bookId) {
    return engine::JniHelper::callStaticStringMethod(zuvo::javaclass::kBookActivity, "getCurBookTargetDirPath", bookId);
}

} // namespace zuvo
