#pragma once
// Book-activity calls outside the host bridge.
#include <string>

#include "App/Singleton.h"

namespace zuvo {

class AndroidControl : public Singleton<AndroidControl> {
public:
    void removeLaunchImage();
    std::string getCurBookTargetDirPath(int bookId);

private:
    friend Singleton<AndroidControl>;
    AndroidControl() = default;
};

} // namespace zuvo
