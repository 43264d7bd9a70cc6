/*
 * Rebuilds the chat box's line nodes from the chat log when the log has changed. Entries that
 * equal one of the extras are drawn in the private colour, which is decided through a hash set of
 * pointers that compares the entries behind them.
 */
#include "ui/hud/chat_lines.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include <fmt/format.h>

namespace client {

namespace {

// Hashes the entry's content, not its address, because a log entry and its copy among the extras
// live in different vectors.
struct EntryHash {
    size_t operator()(const game::ChatEntry* e) const noexcept {
        const size_t sender = std::hash<std::string>{}(e->sender);
        const size_t text = std::hash<std::string>{}(e->text);
        return (sender * 31 + text) * 31 + std::hash<int64_t>{}(e->time);
    }
};

struct EntryEqual {
    bool operator()(const game::ChatEntry* a, const game::ChatEntry* b) const { return *a == *b; }
};

}  // namespace

std::string chat_line_text(const game::ChatEntry& entry) {
    return fmt::format("{}: {}", entry.sender, entry.text);
}

void update_chat_log(engine::Commands& commands, engine::Res<ChatLog> chat, engine::Res<ChatExtras> extras,
                     engine::Query<engine::Entity, engine::With<ChatLogText>> logs,
                     engine::Query<engine::Entity, engine::With<ChatLine>> lines) {
    // A change to the extras alone does not rebuild the lines; it shows with the next change of
    // the log.
    if (!chat.is_changed()) return;
    const auto log = logs.get_single();
    if (!log) return;
    for (const engine::Entity line : lines) commands.entity(line).despawn();

    // Private lines and notices reach the log as copies of the extras' entries.
    std::unordered_set<const game::ChatEntry*, EntryHash, EntryEqual> kept_apart;
    // The set holds pointers into the extras' vector, so that vector must not change while the set
    // is in use.
    for (const game::ChatEntry& entry : extras->lines) kept_apart.insert(&entry);

    const std::vector<game::ChatEntry>& entries = chat->lines;
    const size_t shown = std::min(entries.size(), CHAT_LIMIT);
    engine::EntityCommands parent = commands.entity(*log);
    // With 130 entries this starts at index 30. With 40, the minimum above makes it start at the
    // first entry instead of before it.
    for (auto entry = entries.end() - static_cast<std::ptrdiff_t>(shown); entry != entries.end(); ++entry) {
        const bool apart = kept_apart.contains(&*entry);
        parent.spawn_child(ChatLine{}, engine::ui::Node{},
                           engine::ui::Text{.text = chat_line_text(*entry),
                                            .font_size = CHAT_LINE_FONT_SIZE,
                                            .color = apart ? CHAT_PRIVATE_COLOR : CHAT_PUBLIC_COLOR});
    }
}

}  // namespace client
