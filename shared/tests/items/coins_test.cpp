/*
 * Checks how an amount of copper splits into gold, silver and copper, 100 of one making the next,
 * and how it reads as text.
 */
#include "items/coins.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

TEST(Coins, SplitsIntoGoldSilverCopperAndTreatsNonPositiveAsZero) {
    struct Case {
        int64_t copper;
        CoinParts parts;
    };
    // The largest int64_t ends in 5807, which gives 58 silver and 7 copper; its gold part needs 64
    // bits.
    const Case cases[] = {
        {-5, {0, 0, 0}},
        {std::numeric_limits<int64_t>::min(), {0, 0, 0}},
        {0, {0, 0, 0}},
        {99, {0, 0, 99}},
        {10101, {1, 1, 1}},
        {1234567, {123, 45, 67}},
        {std::numeric_limits<int64_t>::max(), {922337203685477, 58, 7}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_coins(c.copper), c.parts) << c.copper;
}

TEST(Coins, FormatsNonZeroPartsJoinedBySpaces) {
    struct Case {
        int64_t copper;
        const char* text;
    };
    // Parts that are zero are left out, but "0c" remains when nothing else would.
    const Case cases[] = {
        {0, "0c"},       {-20, "0c"},   {5, "5c"},        {99, "99c"},      {100, "1s"},
        {150, "1s 50c"}, {10000, "1g"}, {10005, "1g 5c"}, {10100, "1g 1s"}, {1234567, "123g 45s 67c"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_coins(c.copper), c.text) << c.copper;
}

}  // namespace
}  // namespace game
