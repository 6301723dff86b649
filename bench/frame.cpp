// Cost of a frame and of a touch dispatch on busy scenes.
//
// `frame_ms`: one whole frame (Director::mainLoop) of a 5,000-node scene with 1,000 schedules,
// of which about 583 fire per frame (half every frame, half every 0.1 s), and 1,000 touch
// listeners: the timer callbacks plus the frame's pass over the tree.
// `frame_pass_ms_N`: one frame of an N-node scene (5,000 and 20,000) without schedules, where
// one group of nodes moves every frame as an animation would: what remains is the frame's pass
// over the tree (world transforms, visibility, the boxes a renderer would walk).
// `ratio touch_scaling`: one touch dispatch (its began phase) at 1,000 listeners over one at
// 10, both on 5,000 nodes, where the claimant is the listener asked last.
// Figures are medians of alternating rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

constexpr int kGroups = 50; // layers of equal size under the scene

long long g_ticks = 0;
int g_hits = 0;

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A listener that claims touches inside its node, as buttons and pieces do.
void addTouchListener(Node* node) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->setClaimsOnlyInsideNode(true);
    l->onTouchBegan = [node](Touch* t, Event*) {
        const Vec2 p = node->convertToNodeSpace(t->getLocation());
        const Size& s = node->getContentSize();
        return Rect(0, 0, s.width, s.height).containsPoint(p);
    };
    l->onTouchEnded = [](Touch*, Event*) { ++g_hits; };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
}

struct SceneShape {
    int nodes = 5000;
    int schedules = 0;
    int listeners = 0;
    bool moving = false; // one group moves every frame
};

// Builds the scene and makes it the running one (the previous scene is cleaned up).
void runScene(const SceneShape& shape) {
    Director* d = Director::getInstance();
    if (!d->getOpenGLView()) {
        GLView* view = GLView::create("bench");
        view->setFrameSize(750, 1334);
        view->setDesignResolutionSize(750, 1334, ResolutionPolicy::EXACT_FIT);
        d->setOpenGLView(view);
    }
    Scene* scene = Scene::create();
    int made = 1;
    std::vector<Node*> groups, leaves;
    const int perGroup = shape.nodes / kGroups - 1;
    for (int g = 0; g < kGroups && made < shape.nodes; ++g) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(g % 5) * 150, static_cast<float>(g / 5) * 130);
        scene->addChild(group, g % 3);
        groups.push_back(group);
        ++made;
        for (int i = 0; made < shape.nodes && i < perGroup; ++i, ++made) {
            Node* n = Node::create();
            n->setContentSize(Size(12, 12));
            // Rows of ten, packed into the group's cell whatever the group's size.
            const int cols = 10, rows = std::max(1, perGroup / cols);
            n->setPosition(static_cast<float>(i % cols) * 14, static_cast<float>(i / cols % rows) * (120.f / rows));
            group->addChild(n, i % 4);
            leaves.push_back(n);
        }
    }
    for (int i = 0; i < shape.schedules; ++i) {
        Node* n = leaves[(i * 7) % leaves.size()];
        // Half run every frame, half on an interval, as animations and timers do.
        const float interval = (i % 2) ? 0.0f : 0.1f;
        n->schedule([](float dt) { g_ticks += dt > 0; }, interval, "tick" + std::to_string(i));
    }
    if (shape.moving) {
        scene->schedule(
            [groups](float) {
                static unsigned frame = 0;
                Node* g = groups[frame++ % groups.size()];
                g->setPositionX(g->getPositionX() + ((frame & 1) ? 1.f : -1.f));
            },
            "move");
    }
    if (shape.listeners > 0) {
        // The corner node of the first group claims the benchmark's tap; the others are spread out.
        addTouchListener(leaves[0]);
        for (int i = 1; i < shape.listeners; ++i) addTouchListener(leaves[(i * 13 + 5) % leaves.size()]);
    }
    if (d->getRunningScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    d->mainLoop(0);
}

// Milliseconds per frame over `frames` frames.
double timeFrames(int frames) {
    Director* d = Director::getInstance();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) d->mainLoop(1.0f / 60);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

// Microseconds per began phase; each touch is ended untimed, as the claimant lets go.
double timeTouches(int touches) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    const Vec2 p(3, 3); // the corner of the lowest group: drawn first, asked last
    Clock::duration spent{};
    for (int i = 0; i < touches; ++i) {
        const auto start = Clock::now();
        events->dispatchTouch(EventTouch::EventCode::BEGAN, 1, p);
        spent += Clock::now() - start;
        events->dispatchTouch(EventTouch::EventCode::ENDED, 1, p);
    }
    return std::chrono::duration<double, std::micro>(spent).count() / touches;
}

void BM_Frame(benchmark::State& state) {
    runScene({5000, 1000, 1000, false});
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(g_ticks);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_FramePass(benchmark::State& state) {
    runScene({static_cast<int>(state.range(0)), 0, 0, true});
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(1.0f / 60);
}
BENCHMARK(BM_FramePass)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_TouchDispatch(benchmark::State& state) {
    runScene({5000, 0, static_cast<int>(state.range(0)), false});
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    const Vec2 p(3, 3);
    for (auto _ : state) {
        events->dispatchTouch(EventTouch::EventCode::BEGAN, 1, p);
        events->dispatchTouch(EventTouch::EventCode::ENDED, 1, p);
    }
    benchmark::DoNotOptimize(g_hits);
}
BENCHMARK(BM_TouchDispatch)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The closing figures: alternating rounds, medians.
    constexpr int kRounds = 7;
    std::vector<double> frame, pass5k, pass20k, touch10, touch1000;
    double callbacksPerFrame = 0;
    std::size_t visited = 0, drawn = 0;
    for (int r = 0; r < kRounds; ++r) {
        runScene({5000, 1000, 1000, false});
        timeFrames(20);
        const long long ticks = g_ticks;
        frame.push_back(timeFrames(200));
        callbacksPerFrame = static_cast<double>(g_ticks - ticks) / 200;
        visited = Director::getInstance()->getVisitedNodeCount();
        drawn = Director::getInstance()->getDrawnNodeCount();
        runScene({5000, 0, 0, true});
        timeFrames(20);
        pass5k.push_back(timeFrames(200));
        runScene({20000, 0, 0, true});
        timeFrames(5);
        pass20k.push_back(timeFrames(50));
        runScene({5000, 0, 10, false});
        timeTouches(200);
        touch10.push_back(timeTouches(4000));
        runScene({5000, 0, 1000, false});
        timeTouches(200);
        touch1000.push_back(timeTouches(4000));
    }
    Director* d = Director::getInstance();
    d->end();
    d->purgeImmediately();
    // Shows that the schedules ran and the taps were claimed.
    std::fprintf(stderr, "ticks %lld hits %d\n", g_ticks, g_hits);
    // What one frame_ms frame holds, so the figure can be read.
    std::printf("frame_callbacks %.0f\nframe_nodes_visited %zu\nframe_nodes_drawn %zu\n", callbacksPerFrame, visited, drawn);
    std::printf("frame_ms %.4f\n", median(frame));
    std::printf("frame_pass_ms_5000 %.4f\n", median(pass5k));
    std::printf("frame_pass_ms_20000 %.4f\n", median(pass20k));
    std::printf("touch_us_10 %.3f\ntouch_us_1000 %.3f\n", median(touch10), median(touch1000));
    std::printf("ratio touch_scaling %.2f\n", median(touch1000) / median(touch10));
    return 0;
}
