/*
 * Writes entity ids as the id texts that targets carry, and reads the numeric ones back. Numbers
 * go out as plain decimals, so a node at tile (-3, 12) becomes "-3,12" and parse_node_id returns
 * the same tile. Both parsers go through parse_decimal, which takes a text whole or not at all.
 */
#include "world/target_id.h"

#include <charconv>
#include <string>

#include <fmt/format.h>

namespace client {

namespace {

// A whole decimal text with an optional sign; from_chars reads a minus (for signed types) but no plus.
template <class Int>
std::optional<Int> parse_decimal(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this, "+-5" would lose its plus and then be read as -5 by a signed from_chars.
        if (text.starts_with('-')) return std::nullopt;
    }
    Int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" gives 12 without an error;
    // only the end pointer shows that something was left over.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CurrentTarget> target_of(const EntityId& id) {
    using game::TargetType;
    if (const auto* player = std::get_if<EntityId::Player>(&id.value))
        return CurrentTarget{TargetType::Player, player->key};
    if (const auto* mob = std::get_if<EntityId::Mob>(&id.value))
        return CurrentTarget{TargetType::Mob, std::to_string(mob->id)};
    if (const auto* npc = std::get_if<EntityId::Npc>(&id.value))
        return CurrentTarget{TargetType::Npc, npc->id};
    if (const auto* node = std::get_if<EntityId::Node>(&id.value))
        return CurrentTarget{TargetType::Node, fmt::format("{},{}", node->tx, node->ty)};
    if (const auto* corpse = std::get_if<EntityId::Corpse>(&id.value))
        return CurrentTarget{TargetType::Corpse, std::to_string(corpse->id)};
    return std::nullopt;
}

std::optional<Tile> parse_node_id(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<int32_t> tx = parse_decimal<int32_t>(text.substr(0, comma));
    // The rest after the first comma must be one number: "4,5,6" leaves "5,6" here and is refused.
    const std::optional<int32_t> ty = parse_decimal<int32_t>(text.substr(comma + 1));
    if (!tx || !ty) return std::nullopt;
    return Tile{*tx, *ty};
}

std::optional<uint32_t> parse_actor_number(std::string_view text) {
    if (text.starts_with('-')) return std::nullopt;
    return parse_decimal<uint32_t>(text);
}

}  // namespace client
