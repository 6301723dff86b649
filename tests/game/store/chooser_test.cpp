// The store's chooser over the real room screen: the restylable widgets as pictures standing
// in for the room's, a tap opening the skin pop-up, and the ways it closes.
#include "App/GameUtils.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Store/SelectReplaceWidgetLayer.h"
#include "Game/Store/WidgetReplacePopupLayer.h"
#include "Game/View/GameRoomLayer.h"
#include "game/room_screen/RoomScreenTest.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

using zuvo::GameRoomLayer;
using zuvo::SelectReplaceWidgetLayer;
using zuvo::WidgetReplacePopupLayer;

namespace {

// Fixture that shows the chooser over a real room layer. enterRoom() has to succeed first:
// chooser() uses the layer without a null check, and marker() expects a chooser that is open.
class ChooserTest : public roomscreen::RoomScreenTest {
protected:
    // Room 2 at level 8: levels 6 and 7 done, so two widgets can change their skins.
    GameRoomLayer* enterRoom() {
        playAt(8, 2, {1, 1, 2, 0, 0});
        storeBool("SOUND_ROOM_INTRODUCE_2", true);
        zuvo::GameUtils::SetCurDayForKey("zuvo_enter");
        layer = GameRoomLayer::create(2, 8);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is only
        // noted here and the caller asserts on the returned pointer.
        EXPECT_TRUE(layer);
        if (layer) scene()->addChild(layer, 0, GameRoomLayer::kName);
        frames(2);
        return layer;
    }
    // The chooser hangs under the room's root, not under the scene. Null means it is closed, which
    // the tests rely on.
    SelectReplaceWidgetLayer* chooser() {
        return layer->getRoot()->getChildByName<SelectReplaceWidgetLayer*>(SelectReplaceWidgetLayer::kName);
    }
    // Markers carry no widget id, so the nth child named levelup_arrow is paired with the nth
    // widget offered. If 2011 and 2021 are offered in that order, asking for 2021 gives
    // markers[1]. An id not offered, or one without a marker, gives null.
    engine::Node* marker(SelectReplaceWidgetLayer* c, unsigned widgetId) {
        // Markers come in the order of the widgets offered.
        std::vector<engine::Node*> markers;
        for (engine::Node* child : c->getChildren())
            if (child->getName() == "levelup_arrow") markers.push_back(child);
        const auto& offered = c->getWidgets();
        for (std::size_t i = 0; i < offered.size() && i < markers.size(); ++i)
            if (offered[i]->getWidgetId() == widgetId) return markers[i];
        return nullptr;
    }
    // Taps the middle of a node at any depth: for a size of 100 x 40 the local point (50, 20) is
    // converted to world space, where touches are given.
    void tapNode(engine::Node* n) {
        const engine::Size s = n->getContentSize();
        tap(n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }

    GameRoomLayer* layer = nullptr;
};

TEST_F(ChooserTest, TheRestylableWidgetsStandInAsPulsingPicturesWithTheirMarkers) {
    ASSERT_TRUE(enterRoom());
    layer->showSelectReplaceLayer();
    frames(1);
    SelectReplaceWidgetLayer* c = chooser();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->getWidgets().size(), 2u);
    for (zuvo::PuzzleGameWidget* widget : c->getWidgets()) {
        EXPECT_FALSE(widget->getWidgetNode()->isVisible()) << widget->getWidgetId();
        auto* picture = dynamic_cast<engine::ui::ImageView*>(c->getChildByTag(static_cast<int>(widget->getWidgetId())));
        ASSERT_NE(picture, nullptr);
        // The tens digit of the id names the folder: 2021 / 10 % 10 = 2 gives
        // game_room_2/image/widget_2/widget_2021.png.
        EXPECT_EQ(picture->getRenderFile(), "game_room_2/image/widget_" +
                                                std::to_string(widget->getWidgetId() / 10 % 10) + "/widget_" +
                                                std::to_string(widget->getWidgetId()) + ".png");
        EXPECT_GT(picture->getNumberOfRunningActions(), 0u) << "it pulses";
        engine::Node* m = marker(c, widget->getWidgetId());
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->getChildByName("arrow")->isVisible()) << "skins are left to put on";
        EXPECT_FALSE(m->getChildByName("ultimate")->isVisible());
    }
    tap(engine::Vec2(40, 40));
    frames(1);
    EXPECT_FALSE(chooser()) << "a tap on the dark mask closes it";
    // The chooser and its list are gone by now, so the widgets are fetched from the room by id.
    for (zuvo::PuzzleGameWidget* widget : {layer->getWidget(2011), layer->getWidget(2021)})
        EXPECT_TRUE(widget->getWidgetNode()->isVisible()) << "the room's widgets come back";
}

TEST_F(ChooserTest, AMarkerOpensTheSkinPopUpOverItsWidget) {
    ASSERT_TRUE(enterRoom());
    layer->showSelectReplaceLayer();
    frames(1);
    engine::Node* button = marker(chooser(), 2021)->getChildByName("click_btn");
    tapNode(button);
    frames(1);
    EXPECT_FALSE(chooser());
    auto* popup = layer->getRoot()->getChildByName<WidgetReplacePopupLayer*>(WidgetReplacePopupLayer::kName);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getRoomWidget(), layer->getWidget(2021));
    EXPECT_FALSE(layer->getWidget(2021)->getWidgetNode()->isVisible()) << "the pop-up shows it";
    EXPECT_TRUE(layer->getWidget(2011)->getWidgetNode()->isVisible());
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    // The pop-up is given 0.6 s to close, where the chooser needed a single frame.
    step(0.6f);
    EXPECT_FALSE(layer->getRoot()->getChildByName(WidgetReplacePopupLayer::kName));
    EXPECT_TRUE(layer->getWidget(2021)->getWidgetNode()->isVisible()) << "the room shows it again";
}

TEST_F(ChooserTest, TheBackKeyClosesTheChooserAndStopsThere) {
    ASSERT_TRUE(enterRoom());
    // Listening starts before the key press, so a map request by the room would be counted. The
    // key has to be used up by the chooser on top.
    Heard map;
    listen("kShowGameMapLayer", &map);
    layer->showSelectReplaceLayer();
    frames(1);
    ASSERT_TRUE(chooser());
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    frames(1);
    EXPECT_FALSE(chooser());
    EXPECT_EQ(map.count, 0) << "the room does not hear the key";
    EXPECT_TRUE(scene()->getChildByName(GameRoomLayer::kName));
}

} // namespace
