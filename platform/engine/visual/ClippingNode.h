#pragma once
// Shows its children only where the stencil has alpha above the threshold (or, inverted,
// only where it has not). The stencil is not a child; it follows the node's lifecycle.
#include "scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    // Retained; null clips nothing away. A replaced stencil leaves and is cleaned up.
    void setStencil(Node* stencil);
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }
    // 0..1; pixels of the stencil with alpha above it count. 1 means any drawn pixel counts.
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool hasContent() const { return !_children.empty(); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    // Cleans up the stencil too.
    void cleanup() override;
    std::string getDescription() const override;

protected:
    ClippingNode() = default;
    Node* _stencil = nullptr;
    bool _inverted = false;
    float _alphaThreshold = 1.0f;
};

} // namespace engine
