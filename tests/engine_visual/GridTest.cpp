// Grid nodes and 3D grid actions: real vertices read back under the stepped clock, the page
// turn and its reverse, stopping and reusing a grid, and an action derived in program code.
#include <cmath>
#include "VisualTest.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "visual/Grid.h"
#include "visual/GridActions.h"
#include "visual/NodeGrid.h"

using namespace engine;
using namespace visualtest;

namespace {

// Runs grid actions on a 100 x 50 grid node and compares the vertices they leave with positions
// worked out by hand. An action puts its grid on the node when it starts, so tests advance the
// clock before asking the node for it. The grid then stays after the action has ended, until
// StopGrid switches it off or another action replaces or reuses it. LiftEdge is an action simple
// enough to predict, and shows what the base class offers to derived ones.
constexpr float kPi = 3.14159265f;

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float eps = 0.01f) {
    // The tolerance applies to each axis separately, not to the distance. A NaN coordinate fails
    // the comparison and so counts as different.
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// Lifts the far edge by t x 10, the way program code derives its own grid effects.
class LiftEdge : public Grid3DAction {
public:
    static LiftEdge* create(float duration) {
        auto* a = new LiftEdge();
        // One cell, so four vertices, with x and y each 0 or 1.
        a->initWithDuration(duration, Size(1, 1));
        a->autorelease();
        return a;
    }
    // Only the duration has to be passed on, since create() fixes the grid size.
    LiftEdge* clone() const override { return create(_duration); }
    void update(float t) override {
        for (float y : {0.f, 1.f}) {
            // Starts from the original vertex, not the current one, so repeated updates do not add
            // up: at t = 0.5 the lift is 5 however many frames came before.
            Vec3 v = getOriginalVertex(Vec2(1, y));
            v.z += t * 10;
            setVertex(Vec2(1, y), v);
        }
    }
};

class GridTest : public VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        grid = NodeGrid::create(Rect(0, 0, 100, 50));
        scene()->addChild(grid);
    }
    // Gives null while the node has no grid, or when its grid is not a Grid3D.
    Grid3D* grid3D() const { return dynamic_cast<Grid3D*>(grid->getGrid()); }
    NodeGrid* grid = nullptr;
};

TEST_F(GridTest, PageTurnMovesRealVertices) {
    auto* turn = PageTurn3D::create(1, Size(2, 2));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(grid->getGrid(), nullptr);
    grid->runAction(Sequence::create(turn, StopGrid::create()));
    // Starts the turn at time zero, so the grid exists but still lies flat. Its 2 x 2 cells of 50
    // x 25 have 3 x 3 = 9 vertices.
    director()->mainLoop(0);
    Grid3D* g = grid3D();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isActive());
    EXPECT_EQ(g->getVertices().size(), 9u);
    for (int x = 0; x <= 2; ++x)
        for (int y = 0; y <= 2; ++y)
            EXPECT_TRUE(near(g->getVertex(Vec2(x, y)), Vec3(x * 50.f, y * 25.f, 0))) << x << "," << y;
    EXPECT_TRUE(near(turn->getOriginalVertex(Vec2(2, 2)), Vec3(100, 50, 0)));

    step(0.5f);
    // Swings a point that lies arm away from the spine through lead half-turns, at y = 0. For arm
    // 100 and lead 0.75 the angle is 135 degrees, giving x = -70.7 and z = 70.7.
    auto turned = [](float arm, float lead) {
        const float a = kPi * lead;
        return Vec3(arm * std::cos(a), 0, arm * std::sin(a));
    };
    Vec3 corner = turned(100, 0.75f); // far edge, bottom: leads
    EXPECT_TRUE(near(turn->getVertex(Vec2(2, 0)), corner));
    Vec3 middleTop = turned(50, 0.375f);
    // The helper leaves y at 0, while this vertex is in the top row.
    middleTop.y = 50;
    EXPECT_TRUE(near(turn->getVertex(Vec2(1, 2)), middleTop));
    EXPECT_TRUE(near(turn->getVertex(Vec2(0, 1)), Vec3(0, 25, 0))) << "the spine stays";
    EXPECT_LT(turn->getVertex(Vec2(2, 0)).x, turn->getVertex(Vec2(2, 2)).x) << "the bottom corner is ahead";

    step(0.5f);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
    // After the full second the page lies on the other side of the spine: x changes sign, y stays,
    // z is back to 0.
    for (int x = 0; x <= 2; ++x)
        for (int y = 0; y <= 2; ++y)
            EXPECT_TRUE(near(g->getVertex(Vec2(x, y)), Vec3(-x * 50.f, y * 25.f, 0))) << "mirrored " << x << "," << y;
    EXPECT_FALSE(g->isActive()) << "StopGrid ran";
}

TEST_F(GridTest, TheReverseRunsTheTurnBackwards) {
    auto* turn = PageTurn3D::create(0.5f, Size(3, 2));
    ActionInterval* back = turn->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), 0.5f);
    grid->runAction(back);
    director()->mainLoop(1.f / 60);
    Grid3D* g = grid3D();
    ASSERT_NE(g, nullptr);
    // One frame into the reverse, the far edge is still close to -100, the end position of the
    // forward turn.
    EXPECT_LT(g->getVertex(Vec2(3, 1)).x, -90) << "starts turned over";
    step(0.25f);
    EXPECT_GT(g->getVertex(Vec2(3, 0)).z, 10) << "lifted halfway";
    step(0.3f);
    EXPECT_TRUE(g->isAtRest()) << "ends flat where it began";
    EXPECT_TRUE(g->isActive()) << "no StopGrid: the grid stays on";
}

TEST_F(GridTest, GridsAreReplacedOrReused) {
    grid->runAction(PageTurn3D::create(0.1f, Size(2, 2)));
    step(0.2f);
    GridBase* first = grid->getGrid();
    ASSERT_NE(first, nullptr);
    // Keeps the old grid alive after the node lets go of it. Otherwise isActive() below could read
    // a freed object, and a new grid at the same address would spoil the pointer comparison.
    first->retain();
    // A following action gets a fresh grid at rest...
    grid->runAction(LiftEdge::create(1));
    director()->mainLoop(0);
    EXPECT_NE(grid->getGrid(), first);
    EXPECT_FALSE(first->isActive());
    first->release();
    EXPECT_EQ(grid->getGrid()->getGridSize(), Size(1, 1));
    // Lets the lift finish with its edge at z = 10, the shape that the reused grid starts from.
    step(1);
    // ...unless the current one is marked for reuse: then it starts from the last shape.
    grid->runAction(Sequence::create(ReuseGrid::create(1), LiftEdge::create(1)));
    step(1);
    Grid3D* g = grid3D();
    // The second lift adds its 10 to the 10 left by the first, which has become the original
    // vertex. The reuse count of 1 is then used up.
    EXPECT_TRUE(near(g->getVertex(Vec2(1, 0)), Vec3(100, 0, 20)));
    EXPECT_TRUE(near(g->getOriginalVertex(Vec2(1, 0)), Vec3(100, 0, 10)));
    EXPECT_EQ(g->getReuseGrid(), 0);
}

TEST_F(GridTest, ADerivedActionWritesItsVertices) {
    auto* lift = LiftEdge::create(1);
    grid->runAction(lift);
    step(0.5f);
    EXPECT_TRUE(near(lift->getVertex(Vec2(1, 1)), Vec3(100, 50, 5)));
    EXPECT_TRUE(near(lift->getVertex(Vec2(0, 1)), Vec3(0, 50, 0)));
    EXPECT_EQ(lift->getGridRect().size, Size(100, 50));
    // Outside the grid: nothing read, nothing written.
    EXPECT_TRUE(near(lift->getVertex(Vec2(2, 0)), Vec3()));
    // Column -1 does not exist in a 1 x 1 grid; the call must simply return.
    lift->setVertex(Vec2(-1, 0), Vec3(1, 1, 1));
    LiftEdge* copy = lift->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 1);
    EXPECT_EQ(copy->getGridSize(), Size(1, 1));
}

TEST_F(GridTest, GridNodeTargetRectAndBadUse) {
    Node* page = Node::create();
    page->setContentSize(Size(30, 40));
    // Counted before the target is set, so the checks show one reference taken by setTarget() and
    // given back when the target is cleared.
    const unsigned before = page->getReferenceCount();
    NodeGrid* plain = NodeGrid::create();
    plain->setTarget(page);
    EXPECT_EQ(plain->getTarget(), page);
    EXPECT_EQ(page->getReferenceCount(), before + 1);
    EXPECT_TRUE(plain->getEffectiveGridRect().equals(Rect(0, 0, 750, 1334))) << "the window by default";
    plain->setTarget(nullptr);
    EXPECT_EQ(page->getReferenceCount(), before);

    // A grid without columns and a rectangle with a NaN are refused at creation, with null.
    EXPECT_EQ(PageTurn3D::create(1, Size(0, 4)), nullptr);
    EXPECT_EQ(Grid3D::create(Size(2, 2), Rect(0, 0, NAN, 1)), nullptr);
    // On a node that is not a grid node a grid action does nothing, and ends.
    scene()->addChild(page);
    // The turn lasts 0.2 s even without a grid to bend, so the sequence passes on to StopGrid and
    // is over well before 0.5 s.
    page->runAction(Sequence::create(PageTurn3D::create(0.2f, Size(4, 4)), StopGrid::create()));
    step(0.5f);
    EXPECT_EQ(page->getNumberOfRunningActions(), 0u);
}

} // namespace
