/*
 * Moves the chat view with the wheel and draws the scrollbar from the result. The scroll system
 * settles the offset and the pinned state, writing each only if it differs. The scrollbar system
 * reads the offset and the last layout's sizes to place the thumb. Both act on the wheel or the
 * bar only while the input is open and the pointer is on the chat box.
 */
#include "ui/hud/chat_scroll.h"

#include <algorithm>

namespace client {

namespace {

using engine::ui::Interaction;

bool pointer_on(const ChatBoxPointer& box) {
    for (const Interaction state : box)
        if (state == Interaction::Hovered || state == Interaction::Pressed) return true;
    return false;
}

// A log shorter than its view gives 0, which keeps the range for clamping valid.
float largest_offset(const engine::ui::ComputedNode& log) {
    return std::max(log.content_size.y - log.visible_size.y, 0.0f);
}

}  // namespace

void chat_scroll_system(engine::MessageReader<engine::MouseWheel> wheel, engine::Res<HudFlags> hud,
                        ChatBoxPointer box, ChatLogView logs,
                        engine::Query<engine::ui::ScrollPosition&, engine::With<ChatLogText>> scrolls,
                        engine::ResMut<ChatPinned> pinned) {
    const auto log = logs.get_single();
    if (!log) {
        wheel.clear();
        return;
    }
    const auto& [entity, laid_out, scroll] = *log;
    const float largest = largest_offset(laid_out);
    float offset = scroll.y;
    bool pin = pinned.get().value;
    if (pointer_on(box) && hud->chat_open) {
        // From where the view is, which for a pinned one is the end of the last layout.
        offset = std::clamp(offset, 0.0f, largest);
        // A positive step moves towards older lines: from 300, one unit gives 252. Each step is
        // clamped by itself, so scrolling past an end leaves nothing to undo.
        for (const engine::MouseWheel& step : wheel.read())
            offset = std::clamp(offset - CHAT_WHEEL_STEP * step.y, 0.0f, largest);
        // The half pixel of tolerance lets a view that is practically at the end become pinned
        // again.
        pin = offset >= largest - 0.5f;
        if (pin) offset = CHAT_SCROLL_END;
    } else {
        // Steps made elsewhere are dropped, so they do not move the log once the pointer reaches
        // it.
        wheel.clear();
        if (pin) offset = CHAT_SCROLL_END;
    }
    // This comes after the offset was chosen, so a view scrolled up when the input closes jumps to
    // the end on the next run.
    if (!hud->chat_open) pin = true;

    if (offset != scroll.y) scrolls.get(entity)->y = offset;
    if (pin != pinned.get().value) pinned->value = pin;
}

void chat_scrollbar_system(engine::Res<HudFlags> hud, ChatBoxPointer box, ChatLogView logs,
                           engine::Query<engine::Entity, const engine::ui::Node&,
                                         const engine::ui::ComputedNode&, engine::With<ChatScrollTrack>>
                               tracks,
                           MarkedNodesMut<ChatScrollTrack> writable_tracks,
                           MarkedNodes<ChatScrollThumb> thumbs,
                           MarkedNodesMut<ChatScrollThumb> writable_thumbs) {
    const auto track = tracks.get_single();
    if (!track || thumbs.count() != 1) return;
    const auto log = logs.get_single();
    if (!log) return;
    const auto& [log_entity, laid_out, scroll] = *log;
    const float view = laid_out.visible_size.y;
    const float content = laid_out.content_size.y;
    const float largest = content - view;
    const bool shown = pointer_on(box) && hud->chat_open && largest > 1.0f;

    const auto& [track_entity, track_node, track_box] = *track;
    const auto track_display = shown ? engine::ui::Display::Flex : engine::ui::Display::None;
    if (track_node.display != track_display) writable_tracks.get(track_entity)->display = track_display;
    // Past this point the content is over a pixel taller than the view, so the divisions below
    // have a positive divisor.
    if (!shown) return;

    // Before the track's first layout its height is not known yet; the thumb then fills it.
    const float height = track_box.size.y;
    // A view of 200 on content of 800 with a track of 200 gives a thumb of 50. Content of 4000
    // would give 10, which is raised to 16.
    const float thumb = std::min(std::max(view * height / content, CHAT_THUMB_MIN_HEIGHT), height);
    // A pinned offset is the largest float, so the ratio is clamped to 1. In the example above the
    // thumb then starts at 150 and ends with the track.
    const float top = (height - thumb) * std::clamp(scroll.y / largest, 0.0f, 1.0f);
    restyle(thumbs, writable_thumbs, [&](engine::ui::Node& node) {
        node.height = engine::ui::px(thumb);
        node.inset.top = engine::ui::px(top);
    });
}

}  // namespace client
