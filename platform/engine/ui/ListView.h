#pragma once
// A scroll view whose widget children are items placed one after another in the inner
// container, from the top (vertical) or the left (horizontal), separated by the items
// margin and placed across by the gravity. The inner container grows to hold them all.
// Placement runs whenever items are added or removed and on forceDoLayout().
#include <vector>
#include "ui/ScrollView.h"

namespace engine::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    ~ListView() override;
    bool init() override;

    // The template cloned by pushBackDefaultItem / insertDefaultItem (retained).
    void setItemModel(Widget* model);
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeLastItem();
    void removeItem(ssize_t index);
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { pruneItems(); return _items; }
    ssize_t getIndex(Widget* item) const;
    std::size_t getItemsCount() const { pruneItems(); return _items.size(); }

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setDirection(Direction dir) override;

    void forceDoLayout() override { doLayout(); }
    void refreshView() { doLayout(); }

    // Moves the container so that the item's point at itemAnchor (fractions of its size)
    // meets the view's point at positionRatioInView (fractions of the view), within bounds.
    void jumpToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor);
    void scrollToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor, float seconds = 1.0f);

    // Widget children become items; the items keep the order in which they were added.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    std::string getDescription() const override;

protected:
    ListView();
    void doLayout() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    Vec2 itemTargetPosition(ssize_t index, const Vec2& ratio, const Vec2& anchor) const;

    // Drops items that left the inner container by other means (removeFromParent).
    void pruneItems() const;

    mutable std::vector<Widget*> _items; // retained
    Widget* _model = nullptr;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
    float _itemsMargin = 0;
    bool _inLayout = false;
};

} // namespace engine::ui
