#include "ui/hud/chat_input.h"

#include <string>
#include <utility>

#include "proto/client_message.h"

namespace client {

namespace {

using engine::NamedKey;

bool is_named(const engine::KeyboardInput& key, NamedKey named) {
    return !key.logical_key.is_character() && key.logical_key.named == named;
}

template <class T, class V>
void write_if_different(engine::ResMut<T>& resource, V T::*field, V value) {
    if (resource.get().*field != value) (*resource).*field = std::move(value);
}

}  // namespace

void chat_input_system(
    engine::MessageReader<engine::KeyboardInput> keys, engine::ResMut<HudFlags> hud,
    engine::ResMut<TextFocus> focus, engine::ResMut<KeyboardCaptured> captured, engine::ResMut<NetClient> net,
    engine::Query<engine::Entity, const TextField&, const engine::ui::Node&, engine::With<ChatBar>> bars,
    engine::Query<TextField&, engine::With<ChatBar>> bar_fields, MarkedNodesMut<ChatBar> bar_nodes,
    MarkedTexts<ChatInputText> input_texts, MarkedTextsMut<ChatInputText> writable_input_texts) {
    // 1. Every event of the frame is consumed; only presses count, repeats included.
    bool enter = false, escape = false;
    for (const engine::KeyboardInput& key : keys.read()) {
        if (key.state != engine::ButtonState::Pressed) continue;
        enter = enter || is_named(key, NamedKey::Enter);
        escape = escape || is_named(key, NamedKey::Escape);
    }

    // 2. Opening takes the whole frame: it neither sends nor closes.
    if (!hud.get().chat_open) {
        if (enter) hud->chat_open = true;
        enter = escape = false;
    }

    // 3. The bar.
    const auto bar = bars.get_single();
    if (!bar) return;
    const auto& [entity, field, node] = *bar;
    // Written only where it changes, so an idle bar does not count as changed.
    auto edit_field = [&]() -> TextField& { return *bar_fields.get(entity); };

    // 4. The open input holds the focus and the keyboard.
    bool shown = node.display != engine::ui::Display::None;
    if (hud.get().chat_open) {
        shown = true;
        write_if_different(focus, &TextFocus::entity, std::optional(entity));
        write_if_different(captured, &KeyboardCaptured::value, true);
        if (enter) {
            std::string line = field.value.empty() ? std::string() : std::exchange(edit_field().value, {});
            if (line.empty()) {
                hud->chat_open = false;
            } else {
                net->send(game::ClientMessage::Chat{std::move(line)});
            }
        }
        if (escape) {
            if (!field.value.empty()) edit_field().value.clear();
            if (hud.get().chat_open) hud->chat_open = false;
        }
        if (!hud.get().chat_open) {
            shown = false;
            write_if_different(captured, &KeyboardCaptured::value, false);
            if (focus.get().entity == entity) focus->entity.reset();
        }
    }
    if (shown != (node.display != engine::ui::Display::None)) {
        if (engine::ui::Node* target = bar_nodes.get(entity))
            target->display = shown ? engine::ui::Display::Flex : engine::ui::Display::None;
    }

    // 5. The bar's text: what was typed with a cursor, or the placeholder.
    set_texts(input_texts, writable_input_texts, field.value.empty() ? field.placeholder : field.value + "_");
}

}  // namespace client
