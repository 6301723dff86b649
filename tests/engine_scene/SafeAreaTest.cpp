#include <gtest/gtest.h>

#include "scene/Director.h"
#include "scene/GLView.h"
#include "support/EngineTest.h"

using namespace engine;

using SafeAreaTest = EngineTest;

namespace {
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}
} // namespace

TEST_F(SafeAreaTest, IsTheVisibleRectangleUntilThePlatformSetsInsets) {
    Director* d = director();
    expectRect(d->getSafeAreaRect(), 0, 0, 750, 1334);

    // Insets in the order the host gives them: top, left, bottom, right.
    d->setSafeAreaInsets(44, 10, 34, 20);
    expectRect(d->getSafeAreaRect(), 10, 34, 720, 1256);

    // Negative insets count as none; insets larger than the view leave an empty rectangle.
    d->setSafeAreaInsets(-5, -5, 0, 0);
    expectRect(d->getSafeAreaRect(), 0, 0, 750, 1334);
    d->setSafeAreaInsets(1000, 0, 1000, 0);
    expectRect(d->getSafeAreaRect(), 0, 1000, 750, 0);
    d->setSafeAreaInsets(0, 0, 0, 0);
}

TEST_F(SafeAreaTest, FollowsTheVisibleRectangleOfTheView) {
    // A wider frame with no-border fit shows part of the design: the safe area is that part.
    GLView* view = director()->getOpenGLView();
    view->setFrameSize(1500, 2000);
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::NO_BORDER);
    const Vec2 o = director()->getVisibleOrigin();
    const Size v = director()->getVisibleSize();
    expectRect(director()->getSafeAreaRect(), o.x, o.y, v.width, v.height);
    director()->setSafeAreaInsets(0, 0, 50, 0);
    expectRect(director()->getSafeAreaRect(), o.x, o.y + 50, v.width, v.height - 50);
    director()->setSafeAreaInsets(0, 0, 0, 0);
}
