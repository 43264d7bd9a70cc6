#include "ui/widgets/text_field.h"

#include "ui/widgets/theme.h"
#include "utf8/utf8.h"

namespace client {

using namespace engine::ui;

namespace {

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Calls f with each character (UTF-8 sequence) of the text in order.
template <class F>
void each_character(std::string_view text, F&& f) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start + 1;
        while (end < text.size() && is_continuation(text[end])) ++end;
        f(text.substr(start, end - start));
        start = end;
    }
}

void erase_last_character(std::string& value) {
    size_t cut = value.size();
    while (cut > 0 && is_continuation(value[cut - 1])) --cut;
    // A stray continuation run with no lead byte goes as a whole.
    value.erase(cut > 0 ? cut - 1 : 0);
}

bool is_address_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == ':';
}

}  // namespace

bool field_accepts(TextFieldMode mode, std::string_view character) {
    if (mode != TextFieldMode::Address) return true;
    return character.size() == 1 && is_address_char(character[0]);
}

bool type_key(TextField& field, const engine::KeyboardInput& key) {
    if (key.state != engine::ButtonState::Pressed) return false;
    const engine::LogicalKey& logical = key.logical_key;
    if (logical.named == engine::NamedKey::Backspace) {
        erase_last_character(field.value);
        return true;
    }
    // The space bar is a named key, but in a text field it types a space like any character.
    const std::string_view typed = logical.named == engine::NamedKey::Space ? std::string_view(" ")
                                   : logical.is_character() ? std::string_view(logical.character)
                                                            : std::string_view();
    bool changed = false;
    each_character(typed, [&](std::string_view c) {
        if (!field_accepts(field.mode, c) || field.value.size() >= field.max_len) return;
        field.value += c;
        changed = true;
    });
    return changed;
}

FieldLook field_look(const TextField& field, bool focused) {
    if (field.value.empty()) return {field.placeholder, theme::text(0.4f)};
    std::string shown =
        field.mode == TextFieldMode::Password ? std::string(utf8::length(field.value), '*') : field.value;
    if (focused) shown += '_';
    return {std::move(shown), theme::text()};
}

engine::Entity spawn_text_field(engine::EntityCommands& parent, std::string_view placeholder, size_t max_len,
                                TextFieldMode mode) {
    engine::EntityCommands box = parent.spawn_child(
        Interaction::None, TextField{{}, std::string(placeholder), max_len, mode},
        Node{.flex_direction = FlexDirection::Row,
             .align_items = AlignItems::Center,
             .width = px(300),
             .height = px(40),
             .padding = Edges::horizontal(px(10)),
             .border = Edges::all(px(2))},
        BorderRadius{CornerRadii::all(4)}, BackgroundColor{theme::FIELD_BG}, BorderColor{theme::TRANSPARENT});
    box.spawn_child(Node{},
                    Text{.text = std::string(placeholder), .font_size = 18.0f, .color = theme::text(0.4f)},
                    TextFieldLabel{});
    return box.id();
}

void text_field_system(
    engine::Query<engine::Entity, const Interaction&, const TextField&, const engine::Children*, BorderColor*>
        fields,
    engine::Query<TextField&> editable, engine::Query<Text&, engine::With<TextFieldLabel>> labels,
    engine::ResMut<TextFocus> focus, engine::MessageReader<engine::KeyboardInput> keys,
    engine::Res<engine::ButtonInput<engine::MouseButton>> mouse) {
    // 1. Focus by press, every frame while held; the last pressed field wins.
    bool field_pressed = false;
    for (auto [e, state, field, children, border] : fields) {
        if (state != Interaction::Pressed) continue;
        focus->entity = e;
        field_pressed = true;
    }
    // 2. A left press anywhere else drops the focus.
    if (!field_pressed && mouse->just_pressed(engine::MouseButton::Left) && focus.get().entity)
        focus->entity.reset();

    // 3. Typing into the focused field; without one the keys stay unread.
    const std::optional<engine::Entity> focused = focus.get().entity;
    if (focused) {
        if (const auto current = fields.get(*focused)) {
            TextField edited = std::get<2>(*current);
            bool changed = false;
            for (const engine::KeyboardInput& key : keys.read()) changed |= type_key(edited, key);
            if (TextField* target = changed ? editable.get(*focused) : nullptr) *target = std::move(edited);
        }
    }

    // 4. Display.
    for (auto [e, state, field, children, border] : fields) {
        const bool is_focused = focused == e;
        // A field without a border of its own (the chat bar) shows its focus by its text alone.
        if (border) border->color = is_focused ? theme::FOCUS_BORDER : theme::TRANSPARENT;
        if (!children) continue;
        const FieldLook look = field_look(field, is_focused);
        for (engine::Entity child : *children) {
            if (Text* label = labels.get(child)) {
                label->text = look.text;
                label->color = look.color;
            }
        }
    }
}

}  // namespace client
