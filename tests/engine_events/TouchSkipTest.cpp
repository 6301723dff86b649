// Listeners that claim only inside their node are skipped for touches off their on-screen box:
// every case runs once with every listener asked and once with the skipping on, and the same
// listener must claim each touch both times.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>

#include "EventTestNodes.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Nodes = std::map<std::string, Node*>;

struct Step {
    // Touches that begin and end together (one finger: a tap), or a change to the tree.
    std::vector<Vec2> fingers;
    // Set for a tree change and empty for a touch step. run() tells the two apart by this alone,
    // and a change step adds no entry to the list of claimants.
    std::function<void(Nodes&)> change;
    // Who claimed, in claiming order ("" when nobody did).
    std::string claimants;
};

Step tap(Vec2 p, std::string claimant) { return {{p}, nullptr, std::move(claimant)}; }
Step fingers(std::vector<Vec2> ps, std::string claimants) { return {std::move(ps), nullptr, std::move(claimants)}; }
Step change(std::function<void(Nodes&)> fn) { return {{}, std::move(fn), ""}; }

struct Case {
    const char* name;
    // Makes the nodes under `root`; each gets a listener that claims touches inside it, except
    // those named "any...", which claim every touch and so keep the full path, and plain
    // parents named "p...", which get none.
    std::function<void(Node* root, Nodes&)> build;
    // Played in order on one tree, so a change stays in force for the steps after it.
    std::vector<Step> steps;
};

// Also files the node under its name, which is how change steps and the listener set-up find it.
// Names have to be unique within a case: a repeated one would replace the earlier entry and leave
// that node without a listener.
Node* add(Node* parent, Nodes& nodes, const std::string& name, Vec2 pos, Size size = Size(100, 100), int z = 0) {
    auto* n = Node::create();
    n->setContentSize(size);
    n->setPosition(pos);
    parent->addChild(n, z, name);
    nodes[name] = n;
    return n;
}

const Case kCases[] = {
    {"topmost of two overlapping boxes",
     [](Node* r, Nodes& n) {
         // Both have z 0, so the later "b" lies on top and wins the shared corner at (60, 60).
         add(r, n, "a", {0, 0});
         add(r, n, "b", {50, 50});
     },
     {tap({60, 60}, "b"), tap({20, 20}, "a"), tap({300, 300}, "")}},
    {"local z changed after the order was made",
     [](Node* r, Nodes& n) {
         // Here z 1 lifts "a" over the later "b" until the change to -1 puts it below.
         add(r, n, "a", {0, 0}, Size(100, 100), 1);
         add(r, n, "b", {50, 50});
     },
     {tap({60, 60}, "a"), change([](Nodes& n) { n["a"]->setLocalZOrder(-1); }), tap({60, 60}, "b")}},
    {"global z",
     [](Node* r, Nodes& n) {
         add(r, n, "a", {0, 0});
         add(r, n, "b", {50, 50});
     },
     {tap({60, 60}, "b"), change([](Nodes& n) { n["a"]->setGlobalZOrder(5); }), tap({60, 60}, "a")}},
    {"turned box: its corners on screen are off the node",
     [](Node* r, Nodes& n) {
         // Turned by 45 degrees about its centre, "a" becomes a diamond reaching 50 * 1.414 = 70.7
         // from (300, 300). The point (345, 345) is inside the diamond's upright bounding box, but
         // 45 + 45 = 90 is more than 70.7, so "back" gets it. Straight up, 65 still hits and 72
         // misses.
         add(r, n, "back", {0, 0}, Size(750, 1334));
         Node* a = add(r, n, "a", {300, 300});
         a->setAnchorPoint({0.5f, 0.5f});
         a->setRotation(45);
     },
     {tap({300, 300}, "a"), tap({345, 345}, "back"), tap({300, 365}, "a"), tap({300, 372}, "back")}},
    {"mirrored and scaled parent",
     [](Node* r, Nodes& n) {
         // The scale of -2 flips the child to the left of x = 300, where it covers x 200 to 300
         // and y 300 to 400. So 250 hits, while 350 falls on the unmirrored side and 199 is just
         // past the far edge. The parent claims whatever the child declines.
         Node* p = add(r, n, "anyParentless", {300, 300}, Size(0, 0));
         p->setScale(-2, 2);
         add(p, n, "child", {0, 0}, Size(50, 50));
     },
     {tap({250, 350}, "child"), tap({350, 350}, "anyParentless"), tap({199, 350}, "anyParentless")}},
    {"moved node and moved parent",
     [](Node* r, Nodes& n) {
         // After both moves "a" starts at 400 - 300 = 100, so it covers x 100 to 200: 420 now
         // misses and 120 hits. The second change never touches "a" itself, only its parent.
         Node* p = add(r, n, "p", {0, 0}, Size(0, 0));
         add(p, n, "a", {0, 0});
     },
     {tap({20, 20}, "a"), change([](Nodes& n) { n["a"]->setPosition(400, 400); }), tap({20, 20}, ""),
      tap({420, 420}, "a"), change([](Nodes& n) { n["p"]->setPosition(-300, 0); }), tap({420, 420}, ""),
      tap({120, 420}, "a")}},
    {"node moved to another parent",
     [](Node* r, Nodes& n) {
         add(r, n, "p1", {0, 0}, Size(0, 0));
         add(r, n, "p2", {500, 500}, Size(0, 0));
         add(n["p1"], n, "a", {0, 0});
     },
     {tap({20, 20}, "a"), change([](Nodes& n) {
          Node* a = n["a"];
          // Held across the move, since the old parent's reference goes before the new parent
          // takes one. The release below balances it.
          a->retain();
          a->removeFromParentAndCleanup(false);
          n["p2"]->addChild(a);
          a->release();
      }),
      tap({20, 20}, ""), tap({520, 520}, "a")}},
    {"resized node",
     [](Node* r, Nodes& n) { add(r, n, "a", {0, 0}); },
     {tap({250, 250}, ""), change([](Nodes& n) { n["a"]->setContentSize(Size(300, 300)); }), tap({250, 250}, "a")}},
    {"anchor, and an anchor ignored for the position",
     [](Node* r, Nodes& n) {
         // With its anchor at the top right corner the box covers 0 to 100. Once the anchor is
         // ignored, the position is the lower left corner and the box covers 100 to 200.
         Node* a = add(r, n, "a", {100, 100});
         a->setAnchorPoint({1, 1});
     },
     {tap({50, 50}, "a"), tap({150, 150}, ""), change([](Nodes& n) { n["a"]->setIgnoreAnchorPointForPosition(true); }),
      tap({150, 150}, "a"), tap({50, 50}, "")}},
    {"edges of the box",
     [](Node* r, Nodes& n) { add(r, n, "a", {10, 10}); },
     {tap({10, 10}, "a"), tap({110, 110}, "a"), tap({110.01f, 50}, ""), tap({9.99f, 50}, "")}},
    {"a listener that claims outside its box keeps the full path",
     [](Node* r, Nodes& n) {
         add(r, n, "anyCatcher", {0, 0}, Size(0, 0));
         add(r, n, "a", {0, 0});
     },
     {tap({500, 500}, "anyCatcher"), tap({20, 20}, "a")}},
    {"empty and vanished nodes",
     [](Node* r, Nodes& n) {
         // Edges count as inside, so a node of size zero still claims the one point (40, 40). The
         // node scaled to zero claims nothing, not even at its own position, until its scale comes
         // back.
         add(r, n, "dot", {40, 40}, Size(0, 0));
         add(r, n, "gone", {200, 200})->setScale(0);
     },
     {tap({40, 40}, "dot"), tap({41, 40}, ""), tap({200, 200}, ""), change([](Nodes& n) { n["gone"]->setScale(1); }),
      tap({250, 250}, "gone")}},
    {"the whole tree moved",
     [](Node* r, Nodes& n) { add(r, n, "a", {0, 0}); },
     {tap({20, 20}, "a"), change([](Nodes& n) { n["root"]->setPosition(600, 0); }), tap({20, 20}, ""),
      tap({620, 20}, "a")}},
    {"two fingers at once, each to its own box",
     [](Node* r, Nodes& n) {
         add(r, n, "a", {0, 0});
         add(r, n, "b", {400, 400});
     },
     {fingers({{20, 20}, {420, 420}}, "a b"), fingers({{420, 420}, {700, 700}}, "b"), fingers({{700, 700}, {20, 20}}, "a")}},
};

// Found by GoogleTest through its name and argument types, so a failing case is shown by its name
// and not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TouchSkipTest : public EngineTest, public ::testing::WithParamInterface<Case> {};

// The claimants of each step, with or without skipping.
std::vector<std::string> run(Scene* scene, const Case& c, bool skip, const std::function<void()>& frame) {
    Nodes nodes;
    Node* root = Node::create();
    scene->addChild(root);
    nodes["root"] = root;
    c.build(root, nodes);
    std::vector<std::string> claimed;
    std::string* current = nullptr;
    // The map hands out nodes in name order, not in the order they were drawn, so who is asked
    // first has to come from the tree and not from the order of registration.
    for (auto& [name, node] : nodes) {
        if (name == "root" || name[0] == 'p') continue; // plain parents hear nothing
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        const bool any = name.rfind("any", 0) == 0;
        // A listener that claims everywhere never gets the flag, because touches off its box would
        // then pass it by.
        l->setClaimsOnlyInsideNode(skip && !any);
        Node* n = node;
        l->onTouchBegan = [n, any](Touch* t, Event*) { return any || inside(n, t); };
        const std::string who = name;
        // Claimants are read from the end of a touch, which goes only to listeners that claimed
        // its beginning.
        l->onTouchEnded = [&current, who](Touch*, Event*) {
            if (current) *current += (current->empty() ? "" : " ") + who;
        };
        events()->addEventListenerWithSceneGraphPriority(l, node);
    }
    // The only frame of a run. Change steps are followed by none, so a moved or resized node has
    // to be found at its new place by the very next dispatch.
    frame();
    int id = 1;
    for (const Step& s : c.steps) {
        if (s.change) {
            s.change(nodes);
            continue;
        }
        std::vector<std::pair<int, Vec2>> points;
        // Each finger gets an id not used before in this run, so no step can pick up a claim from
        // an earlier one.
        for (const Vec2& p : s.fingers) points.emplace_back(id++, p);
        claimed.emplace_back();
        events()->dispatchTouches(EventTouch::EventCode::BEGAN, points);
        // Points into the vector, so it is set after emplace_back and cleared before the next one,
        // which may move the strings.
        current = &claimed.back();
        events()->dispatchTouches(EventTouch::EventCode::ENDED, points);
        current = nullptr;
    }
    // The callbacks hold a reference to the local `current`, so the nodes they are bound to leave
    // the scene before this function returns.
    root->removeFromParent();
    return claimed;
}

TEST_P(TouchSkipTest, SameClaimantWithAndWithoutSkipping) {
    const Case& c = GetParam();
    std::vector<std::string> expected;
    // Change steps are left out here as in run(), so both lists line up entry by entry.
    for (const Step& s : c.steps)
        if (!s.change) expected.push_back(s.claimants);
    const auto frame = [this] { frames(1); };
    // Both runs are held against the written claimants and not against each other, so a mistake
    // common to both would still show.
    EXPECT_EQ(run(scene(), c, false, frame), expected) << "every listener asked";
    EXPECT_EQ(run(scene(), c, true, frame), expected) << "listeners off the touch skipped";
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique:
// "global z" becomes "global_z". The cast matters because isalnum is undefined for negative char
// values.
INSTANTIATE_TEST_SUITE_P(Cases, TouchSkipTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

} // namespace
