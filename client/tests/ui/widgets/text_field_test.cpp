/*
 * Checks text fields at two levels. First type_key and field_look are called directly with
 * hand-built key events and field values, which covers filtering, the length cap, deletion and the
 * text shown. Then the account and password fields of the login screen are driven through input
 * frames: a left press sets or clears the one TextFocus resource, typed keys go to the field it
 * names, and the border and caption follow from it.
 */
#include "ui/widgets/text_field.h"

#include <gtest/gtest.h>

#include "common/screen_app.h"
#include "ui/screens/login.h"
#include "ui/widgets/theme.h"

namespace client {
namespace {

using engine::KeyboardInput;
using engine::NamedKey;

// Builds the press of a key that produces text. The text may hold several characters, as in the
// "a_b" case, and the field has to judge each one by itself.
KeyboardInput character(std::string text) {
    KeyboardInput k;
    k.logical_key = {NamedKey::Unidentified, text};
    k.text = text;
    return k;
}
// Builds the press of a named key. The text is optional because Space is a named key that still
// carries " ", while Enter, Backspace or the arrows carry none here.
KeyboardInput named(NamedKey key, std::optional<std::string> text = {}) {
    KeyboardInput k;
    k.logical_key = {key, ""};
    k.text = std::move(text);
    return k;
}

TEST(TextField, typing_filters_by_mode_caps_in_bytes_and_backspaces_whole_characters) {
    // Each of these is one character but takes two or four bytes in UTF-8, so counting bytes and
    // counting characters give different results.
    const std::string e_acute = "\xC3\xA9";
    const std::string grin = "\xF0\x9F\x98\x80";
    KeyboardInput released = character("x");
    released.state = engine::ButtonState::Released;
    struct Case {
        const char* what;
        TextFieldMode mode;
        // The cap is compared with the byte length before a character is added. With a cap of 24
        // and 23 bytes present, a two-byte character is still taken and makes 25; the "z" after it
        // is refused.
        size_t max_len;
        std::string start;
        std::vector<KeyboardInput> keys;
        std::string value;
        bool changed;
    };
    // clang-format off
    const Case cases[] = {
        {"a space types a space in a free field", TextFieldMode::Free, 24, "",
         {character("a"), named(NamedKey::Space, " "), character("b")}, "a b", true},
        {"and in a password field", TextFieldMode::Password, 32, "pa",
         {named(NamedKey::Space, " "), character("s")}, "pa s", true},
        {"an address field refuses space and underscore", TextFieldMode::Address, 64, "",
         {character("a"), named(NamedKey::Space, " "), character("b"), character("_"), character("c"),
          character(":"), character("1")}, "abc:1", true},
        {"only refused characters change nothing", TextFieldMode::Address, 64, "x",
         {character("_"), character(e_acute)}, "x", false},
        {"a refused character does not stop the rest of its key's text", TextFieldMode::Address, 64, "",
         {character("a_b")}, "ab", true},
        {"below the cap a two-byte character still fits", TextFieldMode::Free, 24, std::string(23, 'n'),
         {character(e_acute), character("z")}, std::string(23, 'n') + e_acute, true},
        {"at the cap nothing is taken", TextFieldMode::Free, 3, "abc", {character("d")}, "abc", false},
        {"backspace removes a two-byte character whole", TextFieldMode::Free, 24, "x" + e_acute,
         {named(NamedKey::Backspace)}, "x", true},
        {"and a four-byte one", TextFieldMode::Free, 24, "x" + grin, {named(NamedKey::Backspace)}, "x", true},
        {"backspace on an empty field still counts as a change", TextFieldMode::Free, 24, "",
         {named(NamedKey::Backspace)}, "", true},
        {"releases, Enter, Tab, Escape and arrows type nothing", TextFieldMode::Free, 24, "q",
         {released, named(NamedKey::Enter), named(NamedKey::Tab), named(NamedKey::Escape),
          named(NamedKey::ArrowLeft)}, "q", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        TextField field{c.start, "placeholder", c.max_len, c.mode};
        bool changed = false;
        // The |= operator does not short-circuit, so the remaining keys are still typed once one
        // of them has changed the field.
        for (const KeyboardInput& key : c.keys) changed |= type_key(field, key);
        EXPECT_EQ(field.value, c.value) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
    }
}

TEST(TextField, look_shows_value_cursor_stars_or_dim_placeholder) {
    struct Case {
        TextFieldMode mode;
        std::string value;
        bool focused;
        FieldLook look;
    };
    // The password value holds four bytes but three characters, the trailing space included, so it
    // shows three stars. Focus adds the underscore after them, except on an empty field.
    const Case cases[] = {
        {TextFieldMode::Free, "", false, {"account name", theme::text(0.4f)}},
        {TextFieldMode::Free, "", true, {"account name", theme::text(0.4f)}},  // no cursor on an empty field
        {TextFieldMode::Free, "ann", false, {"ann", theme::text()}},
        {TextFieldMode::Free, "ann", true, {"ann_", theme::text()}},
        {TextFieldMode::Password, "p\xC3\xA9 ", false, {"***", theme::text()}},  // stars per character
        {TextFieldMode::Password, "p\xC3\xA9 ", true, {"***_", theme::text()}},
    };
    for (const Case& c : cases) {
        const TextField field{c.value, "account name", 32, c.mode};
        EXPECT_EQ(field_look(field, c.focused), c.look) << c.value << (c.focused ? " focused" : "");
    }
}

// On the login screen: the account and password fields, a menu button and empty space.
struct FieldScreen : ::testing::Test {
    testing::ScreenApp client;
    engine::Entity account, password;

    void SetUp() override {
        client.go(AppState::Login);
        // The entities are looked up once the screen is open and stay usable while it remains
        // open, so tests here do not leave the login screen.
        account = client.single<AccountField>();
        password = client.single<PasswordField>();
    }
    std::optional<engine::Entity> focus() { return client.world().resource<TextFocus>().entity; }
    std::string label(engine::Entity field) { return client.caption(field); }
    engine::ui::Color label_color(engine::Entity field) {
        // The visible text belongs to the first child of the field, so its colour is read there
        // and not from the field itself.
        return client.get<engine::ui::Text>(client.children(field).at(0)).color;
    }
    engine::ui::Color border(engine::Entity field) {
        return client.get<engine::ui::BorderColor>(field).color;
    }
};

TEST_F(FieldScreen, spawned_field_has_its_box_and_dim_placeholder) {
    const auto& node = client.get<engine::ui::Node>(account);
    EXPECT_EQ(node.width, engine::ui::px(300));
    EXPECT_EQ(node.height, engine::ui::px(40));
    EXPECT_EQ(node.padding, engine::ui::Edges::horizontal(engine::ui::px(10)));
    EXPECT_EQ(node.border, engine::ui::Edges::all(engine::ui::px(2)));
    EXPECT_EQ(client.get<engine::ui::BackgroundColor>(account).color, theme::FIELD_BG);
    // The two-pixel border is present without focus and merely transparent, so taking the focus
    // can change its colour without changing the size of the box.
    EXPECT_EQ(border(account), theme::TRANSPARENT);
    EXPECT_EQ(label(account), "account name");
    EXPECT_EQ(label_color(account), theme::text(0.4f));
    EXPECT_EQ(client.get<engine::ui::Text>(client.children(account).at(0)).font_size, 18.0f);
}

TEST_F(FieldScreen, press_focuses_typing_shows_and_a_press_elsewhere_drops_the_focus) {
    client.click(account);
    EXPECT_EQ(focus(), account);
    EXPECT_EQ(border(account), theme::FOCUS_BORDER);
    EXPECT_EQ(label(account), "account name") << "an empty focused field shows its placeholder";

    client.type("Sir Ann");
    EXPECT_EQ(client.get<TextField>(account).value, "Sir Ann");
    EXPECT_EQ(label(account), "Sir Ann_");
    EXPECT_EQ(label_color(account), theme::text());

    // A second field takes the focus; the first keeps its text without the cursor.
    client.click(password);
    EXPECT_EQ(focus(), password);
    client.type("se cret");
    EXPECT_EQ(client.get<TextField>(password).value, "se cret");
    // Seven characters were typed, the space among them, so there are seven stars and then the
    // cursor.
    EXPECT_EQ(label(password), "*******_");
    EXPECT_EQ(label(account), "Sir Ann");
    EXPECT_EQ(border(account), theme::TRANSPARENT);
    EXPECT_EQ(client.get<TextField>(account).value, "Sir Ann") << "keys go to the focused field only";

    client.backspace();
    // The focus is still on the password field, so Backspace takes its last letter and leaves the
    // account name alone.
    EXPECT_EQ(client.get<TextField>(password).value, "se cre");

    // A right press elsewhere keeps the focus; a left press on a menu button drops it (Login sends nothing
    // here: there is no connection).
    client.frame([](engine::InputFrame& in) { in.mouse_buttons.press(engine::MouseButton::Right); });
    client.frame([](engine::InputFrame& in) { in.mouse_buttons.release(engine::MouseButton::Right); });
    EXPECT_EQ(focus(), password);
    client.click("Login");
    EXPECT_EQ(focus(), std::nullopt);
    // Six stars remain for "se cre", and the cursor went away together with the focus.
    EXPECT_EQ(label(password), "******");

    // Without a focus, keys are not typed anywhere.
    client.type("zz");
    EXPECT_EQ(client.get<TextField>(password).value, "se cre");
}

TEST_F(FieldScreen, holding_the_press_on_a_field_focuses_it_again_every_frame) {
    client.press_at(client.centre(account));
    for (int i = 0; i < 3; ++i) {
        // The focus is cleared by hand while the button stays down. If just the frame of the press
        // could set it, it would still be empty after the next frame.
        client.world().resource_mut<TextFocus>().entity.reset();
        client.frame();
        EXPECT_EQ(focus(), account) << "frame " << i;
    }
    client.release();
    // With the button up, the same reset is not undone, which shows that the held press was what
    // restored the focus.
    client.world().resource_mut<TextFocus>().entity.reset();
    client.frame();
    EXPECT_EQ(focus(), std::nullopt);
}

TEST_F(FieldScreen, empty_space_press_drops_the_focus) {
    client.click(account);
    ASSERT_EQ(focus(), account);
    // This point near the corner lies on no field or button of the login screen, so the press has
    // nothing to focus and clears what was there.
    client.press_at({5.0f, 5.0f});
    client.release();
    EXPECT_EQ(focus(), std::nullopt);
}

}  // namespace
}  // namespace client
