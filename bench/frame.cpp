// Cost of one frame and of one touch dispatch on a busy scene: 5,000 nodes, 1,000 running
// schedules and 1,000 touch listeners. Ends with `frame_ms VALUE` (milliseconds per frame).
#include <benchmark/benchmark.h>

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

constexpr int kNodes = 5000;
constexpr int kSchedules = 1000;
constexpr int kListeners = 1000;
constexpr int kGroups = 50; // layers of 99 children each under the scene

long long g_ticks = 0;
int g_hits = 0;

// A listener that claims touches inside its node, as buttons and pieces do.
void addTouchListener(Node* node) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [node](Touch* t, Event*) {
        const Vec2 p = node->convertToNodeSpace(t->getLocation());
        const Size& s = node->getContentSize();
        return Rect(0, 0, s.width, s.height).containsPoint(p);
    };
    l->onTouchEnded = [](Touch*, Event*) { ++g_hits; };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
}

void buildScene() {
    Director* d = Director::getInstance();
    GLView* view = GLView::create("bench");
    view->setFrameSize(750, 1334);
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::EXACT_FIT);
    d->setOpenGLView(view);
    Scene* scene = Scene::create();
    int made = 1;
    std::vector<Node*> leaves;
    for (int g = 0; g < kGroups && made < kNodes; ++g) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(g % 5) * 150, static_cast<float>(g / 5) * 130);
        scene->addChild(group, g % 3);
        ++made;
        for (int i = 0; made < kNodes && i < kNodes / kGroups - 1; ++i, ++made) {
            Node* n = Node::create();
            n->setContentSize(Size(12, 12));
            n->setPosition(static_cast<float>(i % 10) * 14, static_cast<float>(i / 10) * 13);
            group->addChild(n, i % 4);
            leaves.push_back(n);
        }
    }
    for (int i = 0; i < kSchedules; ++i) {
        Node* n = leaves[(i * 7) % leaves.size()];
        // Half run every frame, half on an interval, as animations and timers do.
        const float interval = (i % 2) ? 0.0f : 0.1f;
        n->schedule([](float dt) { g_ticks += dt > 0; }, interval, "tick" + std::to_string(i));
    }
    // The corner node of the first group claims the benchmark's tap; the others are spread out.
    addTouchListener(leaves[0]);
    for (int i = 1; i < kListeners; ++i) addTouchListener(leaves[(i * 13 + 5) % leaves.size()]);
    d->runWithScene(scene);
    d->mainLoop(0);
}

void BM_Frame(benchmark::State& state) {
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(g_ticks);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// A touch that every listener above the claimant inspects first; its end is not timed.
void BM_TouchDispatch(benchmark::State& state) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    const Vec2 p(3, 3); // the corner of the lowest group: drawn first, asked last
    for (auto _ : state) {
        events->dispatchTouch(EventTouch::EventCode::BEGAN, 1, p);
        state.PauseTiming();
        events->dispatchTouch(EventTouch::EventCode::ENDED, 1, p);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(g_hits);
}
BENCHMARK(BM_TouchDispatch)->Unit(benchmark::kMicrosecond);

// Prints as usual and keeps the frame's time for the closing line.
class FrameReporter : public benchmark::ConsoleReporter {
public:
    double frameMs = -1;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_name.function_name == "BM_Frame" && r.run_type == Run::RT_Iteration)
                frameMs = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    buildScene();
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Director* d = Director::getInstance();
    d->end();
    d->purgeImmediately();
    // Shows that the schedules ran and the taps were claimed.
    std::fprintf(stderr, "ticks %lld hits %d\n", g_ticks, g_hits);
    if (reporter.frameMs >= 0) std::printf("frame_ms %.4f\n", reporter.frameMs);
    return 0;
}
