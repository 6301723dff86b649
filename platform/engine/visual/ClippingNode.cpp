/*
 * Carries a stencil node beside the children and hands it the lifecycle calls this node gets. The
 * stencil is not among the children, so each override passes the call on itself: after the base
 * class when entering, before it when leaving.
 */
#include "visual/ClippingNode.h"

#include <new>

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = new (std::nothrow) ClippingNode();
    if (c && c->init(stencil)) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

ClippingNode::~ClippingNode() {
    if (_stencil) {
        // Someone else may still hold the stencil, so its link to this dying node is cut.
        _stencil->setParent(nullptr);
        _stencil->release();
    }
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same stencil again must not release it or restart its lifecycle.
    if (stencil == _stencil) return;
    if (_stencil) {
        // A stencil replaced while running gets the exit calls it would otherwise miss.
        if (_running) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->cleanup();
        _stencil->setParent(nullptr);
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil) {
        _stencil->retain();
        // Parent link only, so the stencil's transform follows this node; it is not a child.
        _stencil->setParent(this);
        if (_running) {
            _stencil->onEnter();
            // Sent only if this node has already had the event; otherwise the override below
            // delivers it later.
            if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
        }
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (_stencil) _stencil->cleanup();
}

std::string ClippingNode::getDescription() const { return "<ClippingNode | name = " + _name + ">"; }

} // namespace engine
