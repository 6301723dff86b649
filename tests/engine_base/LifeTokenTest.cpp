// The liveness token that late replies, download reports and timer steps ask.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "base/LifeToken.h"

namespace {

struct Screen {
    engine::LifeToken<Screen> life{this};
};

} // namespace

TEST(LifeToken, AWatchAnswersTheOwnerUntilItGoes) {
    engine::LifeToken<Screen>::Watch watch;
    EXPECT_EQ(watch.get(), nullptr);  // a watch of nothing
    {
        Screen screen;
        watch = screen.life.watch();
        EXPECT_EQ(watch.get(), &screen);
        EXPECT_TRUE(watch.alive());
    }
    // The watch outlives the owner and its token and still answers.
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_FALSE(watch.alive());
}

TEST(LifeToken, EndingBeforeTheDestructorSilencesEveryWatch) {
    auto screen = std::make_unique<Screen>();
    auto before = screen->life.watch();
    screen->life.end();
    auto after = screen->life.watch();
    EXPECT_EQ(before.get(), nullptr);
    EXPECT_EQ(after.get(), nullptr);
}

TEST(LifeToken, AnotherThreadSeesTheEnd) {
    auto screen = std::make_unique<Screen>();
    auto watch = screen->life.watch();
    screen.reset();
    bool seen = true;
    std::thread([&] { seen = watch.alive(); }).join();
    EXPECT_FALSE(seen);
}
