/*
 * Looks up houses by tile, compares their owner with an account and names their kinds, for the
 * house panel among others. The functions keep no state; house_at returns a pointer into the
 * snapshot it was given, which must not outlive that snapshot's house list.
 */
#include "ui/hud/houses.h"

#include <algorithm>
#include <iterator>

namespace client {

namespace {

char ascii_lower(char c) {
    // Only A to Z change, so the comparison does not depend on the locale; digits and other bytes
    // pass through.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct KindNames {
    std::string_view name;
    std::string_view word;
};
// The row is chosen by the enum's numeric value, so the rows must stay in the order of HouseKind.
constexpr KindNames HOUSE_KIND_NAMES[] = {{"House", "house"}, {"Chapel", "chapel"}, {"Tavern", "tavern"}};

// Anything but a chapel or a tavern counts as a house.
size_t kind_index(game::HouseKind kind) {
    const auto index = static_cast<size_t>(kind);
    // A value past the table falls back to the first row: 7 gives index 0.
    return index < std::size(HOUSE_KIND_NAMES) ? index : 0;
}

}  // namespace

const game::HouseSnapshot* house_at(const game::WorldSnapshot& world, int32_t tx, int32_t ty) {
    const auto found = std::find_if(world.houses.begin(), world.houses.end(),
                                    [&](const game::HouseSnapshot& h) { return h.tx == tx && h.ty == ty; });
    return found == world.houses.end() ? nullptr : &*found;
}

bool is_own_house(const game::HouseSnapshot& house, std::string_view account) {
    const std::string_view owner = house.owner;
    // The lengths are compared first because std::equal reads as many characters from the account
    // as the owner has. "ABC" and "abc" match, while "ABC" and "ab" stop here.
    return owner.size() == account.size() &&
           std::equal(owner.begin(), owner.end(), account.begin(),
                      [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

std::string_view house_kind_name(game::HouseKind kind) {
    return HOUSE_KIND_NAMES[kind_index(kind)].name;
}

std::string_view house_kind_word(game::HouseKind kind) {
    return HOUSE_KIND_NAMES[kind_index(kind)].word;
}

}  // namespace client
