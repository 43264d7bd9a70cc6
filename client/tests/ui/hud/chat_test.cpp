// The chat in the running client: the input bar typed into with the keyboard, and the lines laid out from
// the chat log.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "common/net_helpers.h"
#include "common/world_app.h"
#include "test_server.h"
#include "ui/hud/chat_input.h"
#include "ui/hud/chat_lines.h"
#include "ui/hud/chat_scroll.h"

namespace client {
namespace {

using engine::Entity;
using engine::NamedKey;
using engine::ui::ComputedNode;
using engine::ui::Display;
using game::ClientMessage;
using testing::HudApp;

constexpr float LOG_PADDING = 6.0f;

struct ChatInWorld : HudApp {
    test_server::TestServer server;
    testing::SentMessages sent{server};

    ChatInWorld() { EXPECT_TRUE(testing::connect_to(net(), server)); }

    bool open() { return world().resource<HudFlags>().chat_open; }
    bool captured() { return world().resource<KeyboardCaptured>().value; }
    std::optional<Entity> focus() { return world().resource<TextFocus>().entity; }
    Entity bar() { return node<ChatBar>(); }
    std::string value() { return get<TextField>(bar()).value; }
    std::string bar_text() { return text_of(node<ChatInputText>()); }
    bool bar_shown() { return style(bar()).display == Display::Flex; }
    void escape() { press_named(NamedKey::Escape, engine::KeyCode::Escape); }
};

TEST(ChatInput, enter_opens_sends_exactly_what_was_typed_and_escape_leaves) {
    ChatInWorld chat;
    EXPECT_FALSE(chat.bar_shown());
    EXPECT_EQ(chat.bar_text(), "Say something...");

    // Enter opens the bar, focused, with the keyboard; it sends nothing.
    chat.enter();
    EXPECT_TRUE(chat.open());
    EXPECT_TRUE(chat.bar_shown());
    EXPECT_EQ(chat.focus(), chat.bar());
    EXPECT_TRUE(chat.captured());
    EXPECT_TRUE(chat.sent.take(chat).empty());

    // Spaces, leading, doubled and trailing, go out as typed; the bar stays open for the next line.
    chat.type(" hello  big world ");
    EXPECT_EQ(chat.bar_text(), " hello  big world _");
    chat.enter();
    EXPECT_EQ(chat.sent.take(chat), testing::messages(ClientMessage::Chat{" hello  big world "}));
    EXPECT_TRUE(chat.open());
    EXPECT_EQ(chat.value(), "");
    EXPECT_EQ(chat.bar_text(), "Say something...");

    // At most 120 bytes.
    chat.type(std::string(130, 'x'));
    EXPECT_EQ(chat.value(), std::string(120, 'x'));

    // Escape discards the line and gives the keyboard back; it opens no pause menu on the way.
    chat.escape();
    EXPECT_FALSE(chat.open());
    EXPECT_FALSE(chat.bar_shown());
    EXPECT_EQ(chat.value(), "");
    EXPECT_FALSE(chat.captured());
    EXPECT_FALSE(chat.focus()) << "keys after closing are not typed into the hidden bar";
    EXPECT_FALSE(chat.world().resource<HudFlags>().pause_open);
    chat.type("wasd");
    EXPECT_EQ(chat.value(), "");

    // Enter on an empty line closes.
    chat.enter();
    chat.enter();
    EXPECT_FALSE(chat.open());
    EXPECT_FALSE(chat.bar_shown());
    EXPECT_FALSE(chat.captured());

    // Enter and Escape in one frame: the line goes out, then the bar closes.
    chat.enter();
    chat.type("bye");
    chat.frame([](engine::InputFrame& in) {
        in.keyboard.push_back(ChatInWorld::key_press({NamedKey::Enter, ""}));
        in.keyboard.push_back(ChatInWorld::key_press({NamedKey::Escape, ""}));
    });
    EXPECT_FALSE(chat.open());
    EXPECT_EQ(chat.sent.take(chat), testing::messages(ClientMessage::Chat{"bye"}));

    // With the chat open the hot keys are off: I opens no inventory.
    chat.enter();
    chat.press_named(NamedKey::Unidentified, engine::KeyCode::KeyI);
    EXPECT_FALSE(chat.world().resource<HudFlags>().inventory_open);
}

game::ChatEntry entry(std::string sender, std::string text, int64_t time) {
    return {std::move(sender), std::move(text), time};
}

struct LogInWorld : HudApp {
    std::vector<Entity> lines() { return children(node<ChatLogText>()); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (Entity e : lines()) out.push_back(text_of(e));
        return out;
    }
    void show(std::vector<game::ChatEntry> log, std::vector<game::ChatEntry> extras = {}) {
        world().resource_mut<ChatExtras>().lines = std::move(extras);
        world().resource_mut<ChatLog>().lines = std::move(log);
        frames(3);  // lines spawned, laid out, and the view pinned to the new end
    }
    ComputedNode panel() { return layout(node<ChatLogText>()); }
    void wheel_over_chat(float notches) {
        const glm::vec2 over = centre(node<ChatBox>());
        frame([&](engine::InputFrame& in) {
            in.cursor = engine::CursorState{over, over, true};
            in.wheel.push_back({0.0f, notches});
        });
        frames(2);
    }
};

TEST(ChatLog, the_newest_hundred_entries_as_lines_in_their_colours) {
    LogInWorld hud;
    hud.show({});
    EXPECT_TRUE(hud.lines().empty());

    std::vector<game::ChatEntry> log;
    for (int i = 1; i <= 150; ++i) log.push_back(entry("Ann", "line " + std::to_string(i), i));
    log[148] = entry("[SERVER]", "Password changed.", 149);
    log[147] = entry("Guide", "psst", 148);
    hud.show(log, {log[147], log[148], entry("Guide", "an older whisper", 1)});

    const std::vector<std::string> texts = hud.texts();
    ASSERT_EQ(texts.size(), 100u);
    EXPECT_EQ(texts.front(), "Ann: line 51");
    EXPECT_EQ(texts[97], "Guide: psst");
    EXPECT_EQ(texts[98], "[SERVER]: Password changed.");
    EXPECT_EQ(texts.back(), "Ann: line 150");
    for (size_t i = 0; i < texts.size(); ++i) {
        const engine::ui::Text t = hud.get<engine::ui::Text>(hud.lines()[i]);
        EXPECT_EQ(t.font_size, 13.0f);
        const bool kept_apart = i == 97 || i == 98;
        EXPECT_EQ(t.color, kept_apart ? CHAT_PRIVATE_COLOR : CHAT_PUBLIC_COLOR) << texts[i];
    }
    EXPECT_EQ(hud.count<engine::With<ChatLine>>(), 100u);

    // Laid out in log order, the newest at the bottom of the panel.
    const std::vector<Entity> lines = hud.lines();
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_GT(hud.layout(lines[i]).position.y, hud.layout(lines[i - 1]).position.y) << texts[i];
    const ComputedNode newest = hud.layout(lines.back());
    const ComputedNode panel = hud.panel();
    EXPECT_FLOAT_EQ(newest.position.y + newest.size.y, panel.position.y + panel.size.y - LOG_PADDING);
}

TEST(ChatLog, a_long_line_wraps_within_the_panel) {
    LogInWorld hud;
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
    hud.show({entry("Ann", "short", 1), entry("Bob", words, 2)});
    const std::vector<Entity> lines = hud.lines();
    ASSERT_EQ(lines.size(), 2u);
    const ComputedNode one = hud.layout(lines[0]);
    const ComputedNode wrapped = hud.layout(lines[1]);
    EXPECT_GE(wrapped.size.y, 3 * one.size.y) << "several lines";
    EXPECT_LE(wrapped.size.x, 420 - 2 * LOG_PADDING);
    EXPECT_FLOAT_EQ(one.position.y + one.size.y, wrapped.position.y) << "the next line starts below it";
}

TEST(ChatLog, the_wheel_scrolls_the_open_chat_within_its_lines_and_the_end_pins) {
    LogInWorld hud;
    std::vector<game::ChatEntry> log;
    for (int i = 1; i <= 60; ++i) log.push_back(entry("Ann", "line " + std::to_string(i), i));
    hud.show(log);
    const Entity panel_node = hud.node<ChatLogText>();
    const ComputedNode panel = hud.panel();
    const float largest = panel.content_size.y - panel.visible_size.y;
    ASSERT_GT(largest, 200.0f);
    // The offset the layout applies.
    auto offset = [&] {
        const ComputedNode now = hud.panel();
        return std::min(hud.get<engine::ui::ScrollPosition>(panel_node).y,
                        now.content_size.y - now.visible_size.y);
    };
    EXPECT_FLOAT_EQ(offset(), largest) << "pinned to the newest line";

    hud.wheel_over_chat(3);
    EXPECT_FLOAT_EQ(offset(), largest) << "the closed chat does not scroll";

    hud.enter();
    hud.wheel_over_chat(2);
    EXPECT_FLOAT_EQ(offset(), largest - 96);
    EXPECT_FALSE(hud.world().resource<ChatPinned>().value);
    // A new line does not move a view scrolled up.
    log.push_back(entry("Ann", "line 61", 61));
    hud.world().resource_mut<ChatLog>().lines = log;
    hud.frames(3);
    EXPECT_FLOAT_EQ(offset(), largest - 96);
    EXPECT_TRUE(hud.shown(hud.node<ChatScrollTrack>())) << "the scrollbar shows while hovered";

    // Up to the oldest line and no further: it sits at the top of the panel.
    hud.wheel_over_chat(100);
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    const ComputedNode oldest = hud.layout(hud.lines().front());
    EXPECT_FLOAT_EQ(oldest.position.y, panel.position.y + LOG_PADDING);
    EXPECT_EQ(hud.text_of(hud.lines().front()), "Ann: line 1");

    // Back down to the end pins again, to the new end.
    hud.wheel_over_chat(-100);
    EXPECT_TRUE(hud.world().resource<ChatPinned>().value);
    const ComputedNode grown = hud.panel();
    EXPECT_FLOAT_EQ(offset(), grown.content_size.y - grown.visible_size.y);
}

}  // namespace
}  // namespace client
