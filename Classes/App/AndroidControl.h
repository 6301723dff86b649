#pragma once
// Book-activity calls outside the host bridge.
#include <string>

namespace zuvo {

class AndroidControl {
public:
    static AndroidControl* getInstance();
    static void purgeInstance();

    void removeLaunchImage();
    std::string getCurBookTargetDirPath(int bookId);

private:
    AndroidControl() = default;
};

} // namespace zuvo
