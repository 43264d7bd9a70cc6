/*
 * Splits a copper amount into gold, silver and copper by division and remainder, then joins the
 * nonzero parts into text.
 */
#include "items/coins.h"

#include <fmt/format.h>

namespace game {

CoinParts split_coins(int64_t copper) {
    const int64_t c = copper < 1 ? 0 : copper;
    return {c / COPPER_PER_GOLD, (c % COPPER_PER_GOLD) / COPPER_PER_SILVER, c % COPPER_PER_SILVER};
}

// 1234567 reads "123g 45s 67c", 10005 reads "1g 5c", and zero or a negative amount reads "0c".
std::string format_coins(int64_t copper) {
    const CoinParts parts = split_coins(copper);
    std::string text;
    const auto append = [&text](int64_t value, char unit) {
        if (!text.empty()) text += ' ';
        text += fmt::format("{}{}", value, unit);
    };
    if (copper >= COPPER_PER_GOLD) append(parts.gold, 'g');
    if (parts.silver != 0) append(parts.silver, 's');
    if (parts.copper != 0 || text.empty()) append(parts.copper, 'c');
    return text;
}

}  // namespace game
