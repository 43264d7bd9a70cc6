#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/app.h"
#include "engine/ecs/hierarchy.h"
#include "engine/input/button_input.h"
#include "engine/input/input_events.h"
#include "engine/ui/components.h"
#include "ui/widgets/text_focus.h"

namespace client {

enum class TextFieldMode : uint8_t {
    Free,      // any character
    Address,   // ASCII letters, digits, "-", "." and ":" only
    Password,  // any character, shown as one "*" each
};

// A single-line text input; its value is read by the screen that owns it.
struct TextField {
    std::string value;
    std::string placeholder;
    size_t max_len = 0;  // a character is appended only while the value is shorter than this, in bytes
    TextFieldMode mode = TextFieldMode::Free;
};

// Marks the text node inside a field's box that shows the field.
struct TextFieldLabel {};

// Whether a field of `mode` takes the character (one UTF-8 sequence).
bool field_accepts(TextFieldMode mode, std::string_view character);

// One pressed key typed into a field: Backspace removes the last character, Space types " ", a key that
// carries text types each of its characters the mode and the length cap let through; other keys do
// nothing. True when the field counts as changed (Backspace always does, typing when it appended).
bool type_key(TextField& field, const engine::KeyboardInput& key);

// What a field shows: its value (stars in password mode) with "_" while focused, or its dimmed
// placeholder when empty.
struct FieldLook {
    std::string text;
    engine::ui::Color color;
    bool operator==(const FieldLook&) const = default;
};
FieldLook field_look(const TextField& field, bool focused);

// The value of the first field a query of `const TextField&` yields; empty when there is none.
template <class Fields>
std::string first_field_value(const Fields& fields) {
    auto first = fields.begin();
    return first == fields.end() ? std::string() : std::string((*first).value);
}

// A 300 x 40 field box with its label as the parent's next child. The caller adds the field's marker.
engine::Entity spawn_text_field(engine::EntityCommands& parent, std::string_view placeholder, size_t max_len,
                                TextFieldMode mode);

// Every frame: a press on a field focuses it, a left press elsewhere drops the focus, the focused field
// takes this frame's key presses, and every field's label and border show its value and focus.
void text_field_system(engine::Query<engine::Entity, const engine::ui::Interaction&, const TextField&,
                                     const engine::Children*, engine::ui::BorderColor*>
                           fields,
                       engine::Query<TextField&> editable,
                       engine::Query<engine::ui::Text&, engine::With<TextFieldLabel>> labels,
                       engine::ResMut<TextFocus> focus, engine::MessageReader<engine::KeyboardInput> keys,
                       engine::Res<engine::ButtonInput<engine::MouseButton>> mouse);

}  // namespace client
