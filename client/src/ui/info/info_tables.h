#pragma once
// The reference figures of the game-info screen's Mobs, Classes and Buildings tabs: which entries each
// tab lists and the detail rows shown for one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "proto/types.h"
#include "ui/info/info_pick.h"

namespace client {

// The tabs, by number.
inline constexpr uint8_t INFO_TAB_MOBS = 0;
inline constexpr uint8_t INFO_TAB_CLASSES = 1;
inline constexpr uint8_t INFO_TAB_BUILDINGS = 2;
inline constexpr uint8_t INFO_TAB_MODELS = 3;

// One detail line: a heading when the value is empty, a value alone when the label is.
struct DetailRow {
    std::string label;
    std::string value;
    bool operator==(const DetailRow&) const = default;
};

struct MobInfo {
    uint16_t health;
    uint16_t experience;
};

// Health and experience by mob kind.
const MobInfo& mob_info(game::MobKind kind);

// The display name by mob kind, "Skeleton" to "Lich".
std::string_view mob_display_name(game::MobKind kind);

// The entries of a reference tab, in order; "Mobs" for any number but the Classes and Buildings tabs.
std::vector<InfoPick> tab_entries(uint8_t tab);

// The detail lines of a mob, class or building; none for a model.
std::vector<DetailRow> detail_lines(const InfoPick& pick);

// The line closing a class's or building's details; empty when there is none.
std::string closing_note(const InfoPick& pick);

}  // namespace client
