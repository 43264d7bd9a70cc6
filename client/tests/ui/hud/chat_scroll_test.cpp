/*
 * Runs the chat's wheel scrolling and its scrollbar over layout sizes written by hand, so the
 * expected offsets and thumb sizes follow from plain arithmetic. A test builds a ScrollRig, states
 * the inputs with set(), lets frame() queue wheel messages and update the app once, then reads the
 * components back. The offset on the log node and the ChatPinned resource carry over from frame to
 * frame, which is why some checks run the same rig twice.
 */
#include "ui/hud/chat_scroll.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "common/world_app.h"
#include "engine/ecs/message.h"

namespace client {
namespace {

using engine::Entity;
using engine::ui::ComputedNode;
using engine::ui::Display;
using engine::ui::Interaction;
using engine::ui::px;

// The two scroll systems alone over a chat box whose layout is given: a view of 208 px over 416 px of
// lines (so the largest offset is 208) and a track 212 px high.
struct ScrollRig {
    engine::App app;
    Entity box, log, track, thumb;

    // No layout system is registered, so the ComputedNode sizes given here stay fixed for the life
    // of the rig.
    explicit ScrollRig(float view = 208, float content = 416, float track_height = 212) {
        engine::World& w = app.world();
        w.init_resource<HudFlags>();
        w.init_resource<ChatPinned>();
        app.add_message<engine::MouseWheel>();
        box = w.spawn(ChatBox{}, Interaction::None);
        ComputedNode laid_out;
        laid_out.visible_size = {408, view};
        laid_out.content_size = {408, content};
        log = w.spawn(ChatLogText{}, laid_out, engine::ui::ScrollPosition{0.0f});
        ComputedNode track_box;
        track_box.size = {5, track_height};
        // The track starts hidden and the thumb starts 20 px high, a height no case expects, so a
        // shown track or a right thumb height can only come from the scrollbar system.
        track = w.spawn(ChatScrollTrack{}, engine::ui::Node{.display = Display::None}, track_box);
        thumb = w.spawn(ChatScrollThumb{}, engine::ui::Node{.height = px(20)});
        // The order matters: the scrollbar must see the offset that the wheel produced in the same
        // frame.
        app.add_systems(engine::Schedule::Update, engine::system<chat_scroll_system>(),
                        engine::system<chat_scrollbar_system>().after(chat_scroll_system));
    }
    engine::World& world() { return app.world(); }
    void set(bool chat_open, Interaction pointer, float offset, bool pinned) {
        world().resource_mut<HudFlags>().chat_open = chat_open;
        world().insert(box, pointer);
        world().insert(log, engine::ui::ScrollPosition{offset});
        world().resource_mut<ChatPinned>().value = pinned;
    }
    // Each entry becomes a message of its own, so {1, 1, 1} is three notches within one frame; an
    // empty list is a frame without the wheel.
    void frame(const std::vector<float>& wheel = {}) {
        for (float y : wheel) world().resource_mut<engine::Messages<engine::MouseWheel>>().write({0.0f, y});
        app.update();
    }
    float offset() { return testing::component<engine::ui::ScrollPosition>(world(), log).y; }
    bool pinned() { return world().resource<ChatPinned>().value; }
    const engine::ui::Node& node(Entity e) { return testing::component<engine::ui::Node>(world(), e); }
};

TEST(ChatScroll, wheel_moves_the_open_view_within_the_content_and_pins_at_the_end) {
    struct Case {
        const char* name;
        bool open;
        Interaction pointer;
        float offset;
        bool pinned;
        std::vector<float> wheel;
        float offset_after;
        bool pinned_after;
    };
    constexpr float END = CHAT_SCROLL_END;  // pinned: whatever the next layout's end is
    // One notch is 48 px, and a positive one goes toward older lines. END counts as the largest
    // offset, so {1} gives 208 - 48 = 160. From 100, {1, 1, 1} would give -44 and stops at 0,
    // while {-5} would give 340, past 208, and stores END. From 159.6 one notch down gives 207.6,
    // near enough to 208 to pin.
    const Case cases[] = {
        {"one notch toward older lines", true, Interaction::Hovered, END, true, {1}, 160, false},
        {"pressed counts as over the box", true, Interaction::Pressed, END, true, {1}, 160, false},
        {"never beyond the oldest line", true, Interaction::Hovered, 100, false, {1, 1, 1}, 0, false},
        {"never beyond the newest line, which pins", true, Interaction::Hovered, 100, false, {-5}, END, true},
        {"within half a pixel of the end pins", true, Interaction::Hovered, 159.6f, false, {-1}, END, true},
        {"at the end without the wheel: still pinned", true, Interaction::Hovered, END, true, {}, END, true},
        {"scrolled up: new frames leave the view", true, Interaction::Hovered, 60, false, {}, 60, false},
        {"scrolled up, pointer elsewhere: stays", true, Interaction::None, 60, false, {-1}, 60, false},
        {"pinned, pointer elsewhere: follows the end", true, Interaction::None, 60, true, {1}, END, true},
        {"closed input: the wheel does nothing", false, Interaction::Hovered, END, true, {1}, END, true},
        {"closed input re-pins", false, Interaction::None, 60, false, {}, 60, true},
    };
    for (const Case& c : cases) {
        ScrollRig rig;
        rig.set(c.open, c.pointer, c.offset, c.pinned);
        rig.frame(c.wheel);
        EXPECT_FLOAT_EQ(rig.offset(), c.offset_after) << c.name;
        EXPECT_EQ(rig.pinned(), c.pinned_after) << c.name;
    }

    // A re-pinned view goes to the end on the next frame.
    ScrollRig rig;
    // The first frame only sets the pin and leaves the offset at 60, as in the last case above;
    // the second acts on the pin and stores END.
    rig.set(false, Interaction::None, 60, false);
    rig.frame();
    rig.frame();
    EXPECT_EQ(rig.offset(), END);
}

TEST(ChatScroll, wheel_events_of_a_closed_input_are_consumed) {
    ScrollRig rig;
    rig.set(false, Interaction::Hovered, CHAT_SCROLL_END, true);
    // If these two notches stayed unread while the input is closed, the next frame would apply
    // them and end at 208 - 96 = 112.
    rig.frame({1, 1});
    rig.set(true, Interaction::Hovered, CHAT_SCROLL_END, true);
    rig.frame();
    EXPECT_EQ(rig.offset(), CHAT_SCROLL_END) << "old notches do not act once the input opens";
}

TEST(ChatScrollbar, shown_only_while_open_hovered_and_taller_than_the_view) {
    struct Case {
        const char* name;
        bool open;
        Interaction pointer;
        float content;
        bool shown;
    };
    // An overflow of one pixel (209 - 208) is not enough to show the bar.
    const Case cases[] = {
        {"open, hovered, taller", true, Interaction::Hovered, 416, true},
        {"closed", false, Interaction::Hovered, 416, false},
        {"pointer elsewhere", true, Interaction::None, 416, false},
        {"one pixel taller only", true, Interaction::Hovered, 209, false},
        {"shorter than the view", true, Interaction::Hovered, 100, false},
    };
    for (const Case& c : cases) {
        ScrollRig rig(208, c.content);
        rig.set(c.open, c.pointer, 0, false);
        rig.frame();
        EXPECT_EQ(rig.node(rig.track).display, c.shown ? Display::Flex : Display::None) << c.name;
        // And hidden again once the pointer leaves.
        rig.set(c.open, Interaction::None, 0, false);
        rig.frame();
        EXPECT_EQ(rig.node(rig.track).display, Display::None) << c.name;
    }
}

TEST(ChatScrollbar, thumb_size_and_place_follow_the_view) {
    struct Case {
        float view, content, track, offset;
        float height, top;
    };
    // The thumb takes the visible share of the track: 212 * 208 / 416 = 106. Its top is the
    // scrolled share of the room left over, so offset 104 of 208 gives half of 212 - 106, which is
    // 53. For 4160 px of lines the share is 10.6, raised to 16, and the last offset puts the top
    // at 212 - 16 = 196. The track's own height wins over that minimum, hence 10 in the last case.
    const Case cases[] = {
        {208, 416, 212, 0, 106, 0},    {208, 416, 212, 208, 106, 106},
        {208, 416, 212, 104, 106, 53}, {208, 4160, 212, 3952, 16, 196},  // a long log: never thinner than 16
        {208, 416, 10, 0, 10, 0},  // a track not laid out yet: the thumb fills it
    };
    for (const Case& c : cases) {
        ScrollRig rig(c.view, c.content, c.track);
        // The view is open and unpinned, because a pinned one would jump to the end before the
        // thumb is placed.
        rig.set(true, Interaction::Hovered, c.offset, false);
        rig.frame();
        const engine::ui::Node& thumb = rig.node(rig.thumb);
        EXPECT_EQ(thumb.height, px(c.height)) << c.content << " " << c.track;
        EXPECT_EQ(thumb.inset.top, px(c.top)) << c.content << " at " << c.offset;
    }
}

}  // namespace
}  // namespace client
