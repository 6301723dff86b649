#include "App/AndroidControl.h"

#include <new>

#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"

namespace zuvo {

namespace {
AndroidControl* s_instance = nullptr;
}

AndroidControl* AndroidControl::getInstance() {
    if (!s_instance) s_instance = new (std::nothrow) AndroidControl();
    return s_instance;
}

void AndroidControl::purgeInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void AndroidControl::removeLaunchImage() {
    engine::JniHelper::callStaticVoidMethod(zuvo::javaclass::kBookActivity, "removeLaunchImage");
}

std::string AndroidControl::getCurBookTargetDirPath(int bookId) {
    return engine::JniHelper::callStaticStringMethod(zuvo::javaclass::kBookActivity, "getCurBookTargetDirPath", bookId);
}

} // namespace zuvo
