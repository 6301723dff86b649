// Headless demo of the engine stand-in: a small scene with actions and schedules, stepped
// through a few seconds of virtual time, printing the node tree as it goes.
#include <cstdio>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Ref.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

using namespace engine;

namespace {

constexpr float kSeconds = 3.0f;

void printTree(Node* node, int depth) {
    const Vec2& p = node->getPosition();
    std::printf("%*s%s \"%s\" pos=(%.1f, %.1f) scale=%.2f rot=%.1f opacity=%d%s%s\n", depth * 2, "",
                node->getDescription().c_str(), node->getName().c_str(), p.x, p.y, node->getScaleX(),
                node->getRotation(), node->getDisplayedOpacity(), node->isVisible() ? "" : " hidden",
                node->getNumberOfRunningActions() ? " [animating]" : "");
    for (Node* child : node->getChildren()) printTree(child, depth + 1);
}

Node* makeNode(Node* parent, const std::string& name, const Vec2& pos, int z = 0) {
    Node* n = Node::create();
    n->setName(name);
    n->setContentSize(Size(100, 100));
    n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    n->setPosition(pos);
    parent->addChild(n, z);
    return n;
}

Scene* buildScene() {
    Scene* scene = Scene::create();
    scene->setName("demo");
    scene->addChild(LayerColor::create(Color4B(20, 60, 120, 255)), -1, "sea");

    // A boat crossing the screen and back, eased at both ends.
    Node* boat = makeNode(scene, "boat", Vec2(100, 300));
    boat->runAction(Sequence::create(EaseInOut::create(MoveBy::create(1.2f, Vec2(550, 0)), 2.0f),
                                     EaseInOut::create(MoveBy::create(1.2f, Vec2(-550, 0)), 2.0f)));
    makeNode(boat, "sail", Vec2(50, 120))->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));

    // A bubble that rises, fades and removes itself.
    Node* bubble = makeNode(scene, "bubble", Vec2(375, 200), 2);
    bubble->runAction(Sequence::create(Spawn::create(MoveBy::create(2.0f, Vec2(0, 800)), FadeOut::create(2.0f)),
                                       CallFunc::create([] { std::printf("-- the bubble has surfaced\n"); }),
                                       RemoveSelf::create()));

    // A star that appears after a second, with a bounce.
    scene->scheduleOnce([scene](float) {
        Node* star = makeNode(scene, "star", Vec2(375, 1100), 3);
        star->setScale(0.0f);
        star->runAction(EaseBounceOut::create(ScaleTo::create(0.8f, 1.0f)));
        std::printf("-- a star appears\n");
    }, 1.0f, "star");
    return scene;
}

} // namespace

int main() {
    Director* director = Director::getInstance();
    GLView* view = GLView::create("zuvo demo");
    view->setFrameSize(750, 1334);
    view->setDesignResolutionSize(750, 1334, ResolutionPolicy::EXACT_FIT);
    director->setOpenGLView(view);
    director->setAnimationInterval(1.0 / 60);

    director->runWithScene(buildScene());
    director->mainLoop(0); // the scene enters at the first frame boundary

    for (float t = 0; t <= kSeconds + 1e-3f; t += 1.5f) {
        if (t > 0) director->stepSeconds(1.5f);
        std::printf("== t = %.1f s (frame %llu)\n", director->getTotalTime(), director->getTotalFrames());
        printTree(director->getRunningScene(), 1);
    }

    director->end();
    director->mainLoop(0); // the purge
    AutoreleasePool::getInstance()->clear();
    return Director::exists() ? 1 : 0;
}
