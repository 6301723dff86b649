/*
 * Stands in for the room screen in tests by overriding the hooks through which it opens other
 * screens. A call arrives from the base class, raises a counter, notes the widget concerned where
 * there is one, and returns showsPopups or a plain node as the answer. A test sets showsPopups
 * before acting, then reads the counters or runs the stored replaceClosed.
 */
#pragma once
// The room screen with its calls into other screens answered by the test: each call is
// counted, and the pop-ups it opens are plain nodes under their names.
#include <new>

#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/View/GameRoomLayer.h"

namespace roomscreen {

class ProbeRoom : public zuvo::GameRoomLayer {
public:
    static ProbeRoom* make(unsigned roomId, unsigned focusLevel) {
        auto* room = new (std::nothrow) ProbeRoom();
        // The room joins the autorelease pool only once init has succeeded, so a failed one is
        // still owned here and is deleted directly.
        if (room && room->init(roomId, focusLevel)) {
            room->autorelease();
            return room;
        }
        delete room;
        return nullptr;
    }

    using GameRoomLayer::finishArrival;
    using GameRoomLayer::onWidgetTouchBegan;
    using GameRoomLayer::onWidgetTouchEnded;

    // The widget whose puzzle or store opened last.
    zuvo::PuzzleGameWidget* opened = nullptr;
    int puzzles = 0, boxPuzzles = 0, drops = 0, replaces = 0, lists = 0;
    // When false, the overrides report that nothing opened, yet they still count the call and
    // record the widget.
    bool showsPopups = true;
    std::function<void()> replaceClosed;

    engine::Node* popup(const char* name) {
        engine::Node* node = engine::Node::create();
        getRoot()->addChild(node, 1000, name);
        return node;
    }

protected:
    bool presentWidgetPuzzle(zuvo::PuzzleGameWidget* widget) override {
        ++puzzles;
        opened = widget;
        if (showsPopups) popup("WidgetPuzzlePopupLayer");
        return showsPopups;
    }
    bool presentWidgetPuzzleWithBox(zuvo::PuzzleGameWidget* widget, const zuvo::PuzzleGiftBoxModel&) override {
        ++boxPuzzles;
        opened = widget;
        return showsPopups;
    }
    engine::Node* createGiftBoxDropOutLayer() override {
        ++drops;
        return engine::Node::create();
    }
    bool presentWidgetReplace(zuvo::PuzzleGameWidget* widget, std::function<void()> onClose) override {
        ++replaces;
        opened = widget;
        // Kept and not called, so the test decides when the pop-up closes.
        replaceClosed = std::move(onClose);
        if (showsPopups) popup("WidgetReplacePopupLayer");
        return showsPopups;
    }
    engine::Node* createSelectReplaceLayer(const std::vector<zuvo::PuzzleGameWidget*>& candidates) override {
        ++lists;
        engine::Node* list = engine::Node::create();
        for (zuvo::PuzzleGameWidget* widget : candidates) {
            engine::Node* cell = engine::Node::create();
            // The tag carries the widget id, letting a test tell which candidate a cell stands
            // for.
            cell->setTag(static_cast<int>(widget->getWidgetId()));
            list->addChild(cell);
        }
        return list;
    }
};

} // namespace roomscreen
