/*
 * Compares complete item tooltips, line breaks included, with texts written out by hand. Items are
 * fetched by name through one helper, and the detail flag decides whether lines such as item
 * level, dice, DPS and price are appended. The last test edits a copied definition to reach a slot
 * text that the table rows here do not use.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "items/item_table.h"

namespace game {
namespace {

// EXPECT_NE only records the failure and lets the function go on, so a missing item has to return
// an empty string here instead of being dereferenced. The remaining rows still run.
std::string tooltip(const char* name, bool detail) {
    const ItemDef* def = item_by_name(name);
    EXPECT_NE(def, nullptr) << name;
    return def == nullptr ? std::string() : def->full_tooltip(detail);
}

TEST(FullTooltip, ExactTexts) {
    struct Row {
        const char* name;
        bool detail;
        const char* text;
    };
    // Dice and damage must agree: 2d4 + 6 spans 2 + 6 = 8 to 8 + 6 = 14. Bread has no detail-only
    // lines, so both of its rows expect the same text.
    const std::vector<Row> rows = {
        {"Sword_04", true,
         "Type : Equipment\nSlot : Main Hand\nDamage : 8 - 14\nWarrior only\nItem Level : 4\nDice : 2d4 + 6\n"
         "DPS : 4.4\nPrice : 15c"},
        {"Sword_04", false, "Type : Equipment\nSlot : Main Hand\nDamage : 8 - 14\nWarrior only"},
        {"Plate_Chest_20", true,
         "Type : Equipment\nSlot : Chest\nArmor : 120\nWarrior only\nItem Level : 20\nPrice : 3g"},
        {"Pickaxe_01", true, "Type : Equipment\nSlot : Main Hand\nDamage : 4 - 7\nDice : 1d4 + 3\nDPS : 2.2"},
        {"Bread", true, "Type : Food\nRestores 2 HP/s for 60s. Buff stops on combat."},
        {"Bread", false, "Type : Food\nRestores 2 HP/s for 60s. Buff stops on combat."},
        {"House_Deed", true,
         "Type : Deed\nRight-click, then click a spot.\n2x3 on grass, next to a road.\n+2 character slots."},
        {"GoldCoin", false, "Type : Currency\nShiny!\nRight-click : convert the stack to copper (1:1)."},
        {"Staff_04", true,
         "Type : Equipment\nSlot : Two-Handed\nDamage : 8 - 14\nWarrior & Priest\nItem Level : 4\n"
         "Dice : 2d4 + 6\nDPS : 2.8\nPrice : 20c"},
        {"Dagger_08", true,
         "Type : Equipment\nSlot : Main Hand\nDamage : 4 - 16\nWarrior & Rogue : also Off Hand\nItem Level : "
         "8\n"
         "Dice : 4d4 + 0\nDPS : 6.7\nPrice : 1s"},
        {"Shield_12", true,
         "Type : Equipment\nSlot : Off Hand\nArmor : 96\nWarrior only\nItem Level : 12\nPrice : 13s 33c"},
        {"Cloak_16", true, "Type : Equipment\nSlot : Back\nArmor : 16\nItem Level : 16\nPrice : 25s"},
        {"Cloth_Head_04", true, "Type : Equipment\nSlot : Head\nArmor : 2\nItem Level : 4\nPrice : 2c"},
        {"Studded_Feet_08", false, "Type : Equipment\nSlot : Feet\nArmor : 16\nWarrior & Rogue"},
        {"Chain_Legs_12", false, "Type : Equipment\nSlot : Legs\nArmor : 36\nWarrior only"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(tooltip(row.name, row.detail), row.text) << row.name << " detail " << row.detail;
    }
}

TEST(FullTooltip, DpsTiesRoundToEven) {
    // 8.25 and 13.75 are exact in binary: the half goes to the even digit.
    EXPECT_NE(tooltip("Staff_12", true).find("\nDPS : 8.2\n"), std::string::npos);
    // Here the even digit lies above the tie, while 8.25 goes down, so the pair catches a rule
    // that rounds every half the same way.
    EXPECT_NE(tooltip("Staff_20", true).find("\nDPS : 13.8\n"), std::string::npos);
}

TEST(FullTooltip, SlotTextsThatAreNoKeyShowUnchanged) {
    // The edits go to a copy because the table entry is const and shared by the other tests.
    ItemDef ring = *item_by_name("Cloth_Head_04");
    ring.slot = "Finger";
    ring.armor = 0;
    ring.armor_kind.reset();
    EXPECT_EQ(ring.full_tooltip(false), "Type : Equipment\nSlot : Finger");
}

}  // namespace
}  // namespace game
