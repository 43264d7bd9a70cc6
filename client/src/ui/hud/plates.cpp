/*
 * Turns the world snapshot into plain view values, then writes those values into the plates' text
 * and bar nodes. The view functions touch no entities, and the player's takes the clock time as an
 * argument, so the same input gives the same view. The two update systems pick the character or
 * target, ask for its view and apply it. Target ids arrive as text and are parsed according to the
 * target's type, and a failure at any step ends as an empty view, which hides the target plate.
 */
#include "ui/hud/plates.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "map/island_map.h"
#include "ui/hud/map_lookup.h"

namespace client {

using engine::ui::Node;

namespace {

// A decimal number with an optional sign ("+" for any type, "-" where the type has negatives); nothing for
// an empty text, other characters, or a value out of the type's range.
template <class Int>
std::optional<Int> parse_decimal(std::string_view text) {
    // std::from_chars takes no leading plus, so it is stripped here. The minus check must follow,
    // or "+-5" would be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    Int value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text: "12a" parses as 12 but stops early, and is
    // refused. For unsigned types from_chars itself refuses a minus sign.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The experience a level needs to reach the next, in 32-bit arithmetic as the server figures it: a level
// so high that it wraps gives a needed amount that is not positive.
int32_t xp_needed(uint32_t level) {
    // Unsigned arithmetic makes the wrap well defined, where signed overflow would not be. Level 3
    // gives 3 * 4 * 100 = 1200, halved to 600. At level 4634 the product is 2147859000, past the
    // signed maximum, so the cast turns it negative.
    const uint32_t product = level * (level + 1u) * 100u;
    return static_cast<int32_t>(product) >> 1;
}

// The whole must be above zero; both callers check that before they divide. Parts below zero or
// above the whole end at 0 or 100, so a bar never leaves its track.
float clamped_percent(double part, double whole) {
    return static_cast<float>(std::clamp(part / whole * 100.0, 0.0, 100.0));
}

double unix_now() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Wraps a target that has health, so its bar is switched on; a maximum below 1 still gives a view,
// with an empty bar.
std::optional<TargetPlateView> living(const std::string& caption, int32_t health, int32_t max_health) {
    return TargetPlateView{caption, health_percent(health, max_health), true};
}

// The id is a tile position such as "12,-7", split at the first comma. A second comma lands in the
// y part and makes it fail to parse. What stands on the tile comes from the map, not the snapshot,
// and the bar stays off.
std::optional<TargetPlateView> resource_node(std::string_view id) {
    const size_t comma = id.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto tx = parse_decimal<int32_t>(id.substr(0, comma));
    const auto ty = parse_decimal<int32_t>(id.substr(comma + 1));
    if (!tx || !ty) return std::nullopt;
    const std::optional<game::PropKind> prop = game::prop_at(*tx, *ty);
    if (!prop) return std::nullopt;
    return TargetPlateView{prop == game::PropKind::Tree ? "Tree" : "Boulder", 100.0f, false};
}

}  // namespace

std::string name_and_level(const std::string& name, uint32_t level) {
    return fmt::format("{} [{}]", name, level);
}

float health_percent(int32_t health, int32_t max_health) {
    // The integers widen to double in the call, so 45 of 50 gives 90 rather than an integer
    // division's 0.
    return max_health < 1 ? 0.0f : clamped_percent(health, max_health);
}

PlayerPlateView player_plate_view(const game::CharacterSnapshot& character, double now) {
    PlayerPlateView view;
    view.caption = name_and_level(character.name, character.level);
    // A missing end time counts as zero seconds left, the same as a buff that has just run out.
    const double remaining = character.food_buff_end ? *character.food_buff_end - now : 0.0;
    view.fed = remaining > 0.0;
    if (view.fed) {
        // Rounding up keeps the text from showing "0s" while the buff still runs: 12.3 seconds
        // left reads "13s". The cap comes before the cast because converting a double beyond the
        // int32 range is undefined.
        const double seconds = std::min(std::ceil(remaining), double{std::numeric_limits<int32_t>::max()});
        view.buff_text = fmt::format("{}s", static_cast<int32_t>(seconds));
    }
    view.health_percent = health_percent(character.health, character.max_health);
    const int32_t needed = xp_needed(character.level);
    // A needed amount of zero or less shows a full bar and avoids the division; this covers level
    // 0 as well as wrapped levels. At level 3, 150 experience of 600 gives 25 percent.
    view.xp_percent = needed <= 0 ? 100.0f : clamped_percent(character.xp, needed);
    view.near_campfire = character.near_campfire;
    return view;
}

std::optional<TargetPlateView> target_plate_view(const game::WorldSnapshot& world,
                                                 const CurrentTarget& target) {
    const std::string& id = target.target_id;
    switch (target.target_type) {
        case game::TargetType::Player:
            if (const auto* c = find_in(world.characters, id))
                return living(name_and_level(c->name, c->level), c->health, c->max_health);
            return std::nullopt;
        case game::TargetType::Mob:
            // Mobs and corpses are looked up by number, so the text id must parse first; players
            // and NPCs are looked up by the text itself.
            if (const auto mob_id = parse_decimal<uint32_t>(id)) {
                if (const auto* m = find_in(world.mobs, *mob_id))
                    return living(m->name, m->health, m->max_health);
            }
            return std::nullopt;
        case game::TargetType::Npc:
            // NPCs are given health 1 of 1, which draws a full bar.
            if (const auto* n = find_in(world.npcs, id)) return living(n->name, 1, 1);
            return std::nullopt;
        case game::TargetType::Node:
            return resource_node(id);
        case game::TargetType::Corpse:
            if (const auto corpse_id = parse_decimal<uint32_t>(id)) {
                if (const auto* c = find_in(world.corpses, *corpse_id))
                    return TargetPlateView{c->name, 100.0f, false};
            }
            return std::nullopt;
        case game::TargetType::None:
            return std::nullopt;
    }
    // Reached only if the type holds a value outside the listed cases.
    return std::nullopt;
}

void update_player_plate(engine::Res<WorldState> world, engine::Res<Session> session,
                         MarkedTexts<PlayerPlateText> captions,
                         MarkedTextsMut<PlayerPlateText> caption_writable,
                         MarkedTexts<PlayerBuffText> buff_texts, MarkedTextsMut<PlayerBuffText> buff_writable,
                         MarkedNodes<PlayerHpBar> hp_bars, MarkedNodesMut<PlayerHpBar> hp_writable,
                         MarkedNodes<PlayerXpBar> xp_bars, MarkedNodesMut<PlayerXpBar> xp_writable,
                         MarkedNodes<BuffIconBread> bread_icons, MarkedNodesMut<BuffIconBread> bread_writable,
                         MarkedNodes<BuffIconCampfire> fire_icons,
                         MarkedNodesMut<BuffIconCampfire> fire_writable) {
    // Returning early leaves the plate as it was last written, here and when the character is not
    // in the snapshot.
    if (!world->received) return;
    const auto* me = find_in(world->snapshot.characters, session->char_key());
    if (!me) return;
    const PlayerPlateView view = player_plate_view(*me, unix_now());
    if (captions.count() == 1) set_texts(captions, caption_writable, view.caption);
    // Without a buff the text is empty, so this write also clears the last countdown.
    if (buff_texts.count() == 1) set_texts(buff_texts, buff_writable, view.buff_text);
    restyle(hp_bars, hp_writable, [&](Node& n) { n.width = engine::ui::percent(view.health_percent); });
    restyle(xp_bars, xp_writable, [&](Node& n) { n.width = engine::ui::percent(view.xp_percent); });
    set_displayed(bread_icons, bread_writable, view.fed);
    set_displayed(fire_icons, fire_writable, view.near_campfire);
}

void update_target_plate(engine::Res<WorldState> world, engine::Res<CurrentTarget> target,
                         MarkedNodes<TargetPlate> plates, MarkedNodesMut<TargetPlate> plate_writable,
                         MarkedTexts<TargetPlateText> captions,
                         MarkedTextsMut<TargetPlateText> caption_writable, MarkedNodes<TargetHpBarBg> tracks,
                         MarkedNodesMut<TargetHpBarBg> track_writable, MarkedNodes<TargetHpBar> bars,
                         MarkedNodesMut<TargetHpBar> bar_writable) {
    if (plates.count() != 1) return;
    const std::optional<TargetPlateView> view = target_plate_view(world->snapshot, *target);
    // Visibility is settled before the early return, so losing the target hides the plate. The
    // caption and bar keep their old values until the next target overwrites them.
    set_displayed(plates, plate_writable, view.has_value());
    if (!view) return;
    // The track is switched separately from the plate: a corpse or resource node keeps its caption
    // but shows no bar.
    if (tracks.count() == 1) set_displayed(tracks, track_writable, view->health_bar);
    if (captions.count() == 1) set_texts(captions, caption_writable, view->caption);
    if (bars.count() == 1)
        restyle(bars, bar_writable, [&](Node& n) { n.width = engine::ui::percent(view->health_percent); });
}

}  // namespace client
