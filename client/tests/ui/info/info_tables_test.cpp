/*
 * Checks the texts the info screen shows for mobs, classes and buildings, without starting a
 * client. A pick names one entry; detail_lines turns it into label and value rows, closing_note
 * gives the sentence below them, and tab_entries lists the picks of a tab in display order. The
 * expected values are written out in full, so a change to the game's numbers or wording behind
 * these tables has to be made here as well.
 */
#include "ui/info/info_tables.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace client {
namespace {

using game::HouseKind;
using game::MobKind;

InfoPick mob(MobKind kind) {
    return {InfoPick::Mob{kind}};
}
// A class is picked by its name, and the comparison is exact: "Rogue" and "rogue" are different
// picks, as the last test checks.
InfoPick hero(const char* name) {
    return {InfoPick::Class{name}};
}
InfoPick building(HouseKind kind) {
    return {InfoPick::Building{kind}};
}

// Covers the two ends of the mob list in full. The average is chance times the middle of the
// range: the Skeleton gives 0.40 * 1.5 = 0.60 and the Lich 1.00 * (10 + 25) / 2 = 17.50. "Loot" is
// a heading with an empty value, and the drop below it has an empty label.
TEST(InfoTables, mobs_show_health_experience_damage_their_copper_drop_and_its_average) {
    EXPECT_EQ(detail_lines(mob(MobKind::Skeleton)), (std::vector<DetailRow>{{"Health", "35"},
                                                                             {"Experience", "20"},
                                                                             {"Damage", "1 + 1d4"},
                                                                             {"Loot", ""},
                                                                             {"", "Copper Coin x1-2  40%"},
                                                                             {"Avg gold / kill", "0.60"}}));
    EXPECT_EQ(detail_lines(mob(MobKind::Lich)), (std::vector<DetailRow>{{"Health", "640"},
                                                                         {"Experience", "810"},
                                                                         {"Damage", "17 + 1d24"},
                                                                         {"Loot", ""},
                                                                         {"", "Copper Coin x10-25  100%"},
                                                                         {"Avg gold / kill", "17.50"}}));
    EXPECT_EQ(detail_lines(mob(MobKind::ShadowStalker))[0], (DetailRow{"Health", "350"}));
}

TEST(InfoTables, every_class_starts_and_grows_alike_and_names_what_unlocks_it) {
    const std::vector<DetailRow> warrior = detail_lines(hero("Warrior"));
    // The Warrior's rows are spelled out once and then serve as the pattern for the other classes.
    // The leading spaces in the labels are part of the text and indent the values below their
    // heading.
    EXPECT_EQ(warrior, (std::vector<DetailRow>{{"Starting values", ""},
                                               {"  Strength", "5"},
                                               {"  Vitality", "5"},
                                               {"  Health", "50"},
                                               {"  Damage", "5 + 1d4"},
                                               {"Per level", ""},
                                               {"  Strength", "+1"},
                                               {"  Vitality", "+1"},
                                               {"  Health", "+10"},
                                               {"", "Heal to full"},
                                               {"Unlock", "Always available"}}));
    for (const char* name : {"Rogue", "Priest"}) {
        const std::vector<DetailRow> rows = detail_lines(hero(name));
        // The last row is left out on both sides because Unlock is the one row that differs
        // between classes. It is checked separately below.
        EXPECT_EQ(std::vector<DetailRow>(rows.begin(), rows.end() - 1),
                  std::vector<DetailRow>(warrior.begin(), warrior.end() - 1))
            << name;
    }
    EXPECT_EQ(detail_lines(hero("Rogue")).back(), (DetailRow{"Unlock", "Needs a Tavern on this server"}));
    EXPECT_EQ(detail_lines(hero("Priest")).back(), (DetailRow{"Unlock", "Needs a Chapel on this server"}));
    // An empty note means that there is nothing to say, and the screen then ends with the Unlock
    // row.
    EXPECT_EQ(closing_note(hero("Warrior")), "");
    EXPECT_EQ(closing_note(hero("Rogue")), "Plays like the Warrior for now.");
}

TEST(InfoTables, buildings_show_footprint_deed_cost_benefit_and_placement) {
    EXPECT_EQ(detail_lines(building(HouseKind::Chapel)),
              (std::vector<DetailRow>{{"Footprint", "4 x 6 tiles"},
                                      {"Cost (deed)", "150 Log + 500 Stone"},
                                      {"Benefit", "Unlocks the Priest class for the whole server"},
                                      {"Placement", "Grass, next to a road"},
                                      {"Rotate", "R \u2014 south or east"}}));
    // Rows are read by position here: 0 is the footprint and 1 the cost, in the order the Chapel's
    // rows show above. A new row placed before them would shift these checks.
    EXPECT_EQ(detail_lines(building(HouseKind::House))[1].value, "100 Log + 40 Stone");
    EXPECT_EQ(detail_lines(building(HouseKind::Tavern))[0].value, "7 x 4 tiles");
    for (HouseKind kind : {HouseKind::House, HouseKind::Chapel, HouseKind::Tavern})
        EXPECT_EQ(closing_note(building(kind)), "Demolish refunds 40% (owner only).");
    // A model has no rows in these tables, whatever its index.
    EXPECT_TRUE(detail_lines({InfoPick::Model{0}}).empty());
}

TEST(InfoTables, tabs_list_their_entries_in_order_with_their_labels) {
    // Collects the labels in list order, so the comparisons below check the order as well as the
    // names. The order matters to the screen, which selects the first entry when a tab is opened.
    const auto labels = [](uint8_t tab) {
        std::vector<std::string> out;
        for (const InfoPick& pick : tab_entries(tab)) out.push_back(pick.label());
        return out;
    };
    EXPECT_EQ(labels(INFO_TAB_MOBS),
              (std::vector<std::string>{"Skeleton", "Goblin", "Orc", "Ghoul", "Troll", "Stone Golem", "Banshee",
                                        "Shadow Stalker", "Minotaur", "Death Knight", "Frost Giant", "Lich"}));
    EXPECT_EQ(labels(INFO_TAB_CLASSES), (std::vector<std::string>{"Warrior", "Rogue", "Priest"}));
    EXPECT_EQ(labels(INFO_TAB_BUILDINGS), (std::vector<std::string>{"House", "Chapel", "Tavern"}));
    // A number that belongs to no tab gives the mobs list instead of an empty one.
    EXPECT_EQ(labels(200), labels(INFO_TAB_MOBS));
    // The label of a model is a fixed word that does not depend on the index, while equality does:
    // the picks for models 1 and 2 differ although their labels would be the same.
    EXPECT_EQ((InfoPick{InfoPick::Model{7}}).label(), "model");
    EXPECT_NE((InfoPick{InfoPick::Model{1}}), (InfoPick{InfoPick::Model{2}}));
    EXPECT_NE(hero("Rogue"), hero("rogue"));
}

}  // namespace
}  // namespace client
