/*
 * Covers the plates for the player and the current target, from numbers in a snapshot to widths
 * and texts on screen. The view functions are pure and are tested with tables of ordinary and
 * extreme values: player_plate_view takes the clock as an argument, and target_plate_view takes
 * the world and a selected type and id. The last test puts a snapshot into a running HUD and
 * checks that the systems carry those views over to the bars, captions and icons.
 */
#include "ui/hud/plates.h"

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "common/hud_app.h"
#include "map/island_map.h"

namespace client {
namespace {

using engine::Entity;
using game::TargetType;

// A fixed time in seconds, passed in so that the buff cases give the same result on each run. It
// is also large enough to show that fractions of a second survive next to a realistic clock value.
constexpr double NOW = 1'750'000'000.0;

game::CharacterSnapshot character(int32_t health, int32_t max_health, uint32_t level = 3, int32_t xp = 0) {
    game::CharacterSnapshot c;
    c.name = "Ann";
    c.level = level;
    c.xp = xp;
    c.health = health;
    c.max_health = max_health;
    return c;
}

game::MobSnapshot mob(uint32_t id, std::string name, int32_t health, int32_t max_health) {
    game::MobSnapshot m;
    m.id = id;
    m.name = std::move(name);
    m.health = health;
    m.max_health = max_health;
    return m;
}

game::CorpseSnapshot corpse(uint32_t id, std::string name) {
    game::CorpseSnapshot c;
    c.id = id;
    c.name = std::move(name);
    return c;
}

// The first tile around the town with the prop, as a resource node's target id.
std::string node_id(game::PropKind kind) {
    // Searches the generated map instead of naming a tile, so the tests do not depend on where
    // props happen to stand. If none is found, "none" is no valid pair of coordinates and the
    // cases that use it fail visibly.
    for (int32_t y = 440; y < 560; ++y) {
        for (int32_t x = 100; x < 220; ++x) {
            if (game::prop_at(x, y) == kind) return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "none";
}

TEST(PlayerPlate, health_experience_and_caption_from_the_character) {
    struct Case {
        game::CharacterSnapshot c;
        float health, xp;
    };
    // Percentages are kept within 0 to 100: 150 of 120 health is full and -5 is empty. A maximum
    // of 0 gives an empty bar instead of a division by zero. In the last case level 2 needs 300
    // experience, so 100 is a third.
    const Case cases[] = {
        {character(30, 120), 25, 0},
        {character(150, 120), 100, 0},
        {character(-5, 120), 0, 0},
        {character(10, 0), 0, 0},                  // no maximum
        {character(10, 10, 1, 50), 100, 50},       // level 1 needs 100
        {character(10, 10, 4, 250), 100, 25},      // level 4 needs 1000
        {character(10, 10, 4, 1500), 100, 100},    // more than needed
        {character(10, 10, 4, -20), 100, 0},       // negative experience
        {character(10, 10, 100000, 5), 100, 100},  // a level whose need wraps in 32 bits
        {character(1, 3, 2, 100), 100.0f / 3.0f, 100.0f / 3.0f},
    };
    for (const Case& c : cases) {
        const PlayerPlateView view = player_plate_view(c.c, NOW);
        EXPECT_FLOAT_EQ(view.health_percent, c.health) << c.c.health << "/" << c.c.max_health;
        EXPECT_FLOAT_EQ(view.xp_percent, c.xp) << "level " << c.c.level << " xp " << c.c.xp;
    }
    EXPECT_EQ(player_plate_view(character(1, 1, 3), NOW).caption, "Ann [3]");
}

TEST(PlayerPlate, the_food_buff_shows_whole_seconds_left_rounded_up_and_the_campfire_icon) {
    struct Case {
        std::optional<double> buff_end;
        const char* text;
        bool fed;
    };
    // Rounding up keeps a running buff from ever showing 0s: 0.01 s left reads "1s", while exactly
    // 60 stays "60s". An end equal to now already counts as over. The last row guards the
    // conversion to an integer, which C++ leaves undefined for NaN or a value out of range: 1e300
    // is capped at the largest 32-bit integer, and NaN counts as no buff.
    const Case cases[] = {
        {NOW + 12.2, "13s", true},    {NOW + 0.01, "1s", true},
        {NOW + 60, "60s", true},      {NOW, "", false},
        {NOW - 3, "", false},         {std::nullopt, "", false},
        {1e300, "2147483647s", true}, {std::nan(""), "", false},
    };
    for (const Case& c : cases) {
        game::CharacterSnapshot me = character(1, 1);
        me.food_buff_end = c.buff_end;
        const PlayerPlateView view = player_plate_view(me, NOW);
        EXPECT_EQ(view.buff_text, c.text) << c.buff_end.value_or(-1) - NOW;
        EXPECT_EQ(view.fed, c.fed) << c.text;
    }
    game::CharacterSnapshot me = character(1, 1);
    EXPECT_FALSE(player_plate_view(me, NOW).near_campfire);
    me.near_campfire = true;
    EXPECT_TRUE(player_plate_view(me, NOW).near_campfire);
}

TEST(TargetPlate, caption_and_health_by_target_kind) {
    game::WorldSnapshot world;
    world.characters["bo:zed"] = character(40, 80, 7);
    // The helper names each character Ann, so the name is replaced to tell this one apart.
    world.characters["bo:zed"].name = "Zed";
    world.mobs[7] = mob(7, "Elder Orc Shaman", 5, 20);
    world.npcs["smith"].name = "Smith";
    world.corpses[9] = corpse(9, "Goblin");
    const std::string tree = node_id(game::PropKind::Tree);
    const std::string boulder = node_id(game::PropKind::Boulder);

    struct Case {
        TargetType type;
        std::string id;
        std::optional<TargetPlateView> want;
    };
    // Target ids are text and are parsed strictly: one leading plus is accepted, but a minus, an
    // empty string or trailing characters mean no plate. 4294967303 is 2^32 + 7 and must be
    // refused, not wrapped round to mob 7. NPCs show a full bar although they have no health here,
    // while nodes and corpses show no bar. The None case uses the id of an existing mob to show
    // that the type decides.
    const std::vector<Case> cases = {
        {TargetType::Player, "bo:zed", TargetPlateView{"Zed [7]", 50, true}},
        {TargetType::Player, "bo:nobody", std::nullopt},
        {TargetType::Mob, "7", TargetPlateView{"Elder Orc Shaman", 25, true}},
        {TargetType::Mob, "+7", TargetPlateView{"Elder Orc Shaman", 25, true}},
        {TargetType::Mob, "-7", std::nullopt},
        {TargetType::Mob, "", std::nullopt},
        {TargetType::Mob, "+", std::nullopt},
        {TargetType::Mob, "7x", std::nullopt},
        {TargetType::Mob, "4294967303", std::nullopt},  // 7 beyond 32 bits
        {TargetType::Mob, "8", std::nullopt},
        {TargetType::Npc, "smith", TargetPlateView{"Smith", 100, true}},
        {TargetType::Npc, "baker", std::nullopt},
        {TargetType::Node, tree, TargetPlateView{"Tree", 100, false}},
        {TargetType::Node, boulder, TargetPlateView{"Boulder", 100, false}},
        {TargetType::Node, "+" + tree, TargetPlateView{"Tree", 100, false}},
        {TargetType::Node, "0,0", std::nullopt},  // no prop there
        {TargetType::Node, "12", std::nullopt},
        {TargetType::Node, "a,b", std::nullopt},
        {TargetType::Node, "12,", std::nullopt},
        {TargetType::Corpse, "9", TargetPlateView{"Goblin", 100, false}},
        {TargetType::Corpse, "10", std::nullopt},
        {TargetType::None, "7", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        SCOPED_TRACE(c.id);
        const std::optional<TargetPlateView> got = target_plate_view(world, CurrentTarget{c.type, c.id});
        // A mismatch ends the test here, so the comparisons below never read an empty view. When
        // both are empty, there is nothing more to compare.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (!got) continue;
        EXPECT_EQ(got->caption, c.want->caption);
        EXPECT_FLOAT_EQ(got->health_percent, c.want->health_percent);
        EXPECT_EQ(got->health_bar, c.want->health_bar);
    }
}

TEST(Plates, the_systems_write_texts_bars_and_icons_from_the_snapshot) {
    testing::HudApp hud;
    engine::World& w = hud.world();
    const Entity hp = hud.node<PlayerHpBar>();
    const Entity xp = hud.node<PlayerXpBar>();
    hud.frames(2);
    EXPECT_EQ(hud.style(hp).width, engine::ui::percent(100)) << "before the first snapshot: the initial look";
    EXPECT_EQ(hud.style(xp).width, engine::ui::percent(0));

    // The systems compare the buff's end with the real clock, so the fixed NOW would not work
    // here.
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    hud.enter_snapshot([&](game::WorldSnapshot& s) {
        game::CharacterSnapshot& me = s.characters.at("ann:hero");
        me.health = 30;
        me.max_health = 120;
        me.xp = 150;  // of 600 at level 3
        // 30.5 s rounds up to 31 and leaves half a second for the frames to run before the text
        // would drop to 30.
        me.food_buff_end = now + 30.5;
        s.mobs[2] = mob(2, "Skeleton", 15, 20);
        s.corpses[9] = corpse(9, "Goblin");
    });
    w.resource_mut<CurrentTarget>() = {TargetType::Mob, "2"};
    hud.frames(2);
    EXPECT_EQ(hud.text_of(hud.node<PlayerPlateText>()), "Hero [3]");
    EXPECT_EQ(hud.text_of(hud.node<PlayerBuffText>()), "31s");
    // 30 of 120 health and 150 of 600 experience both make a quarter.
    EXPECT_EQ(hud.style(hp).width, engine::ui::percent(25));
    EXPECT_EQ(hud.style(xp).width, engine::ui::percent(25));
    EXPECT_EQ(hud.layout(hp).size.x, 51) << "a quarter of the 204 px track";
    EXPECT_TRUE(hud.shown(hud.node<BuffIconBread>()));
    EXPECT_FALSE(hud.shown(hud.node<BuffIconCampfire>()));
    const Entity plate = hud.node<TargetPlate>();
    EXPECT_TRUE(hud.shown(plate));
    EXPECT_EQ(hud.layout(plate).position, glm::vec2(240, 12));
    EXPECT_EQ(hud.text_of(hud.node<TargetPlateText>()), "Skeleton");
    EXPECT_EQ(hud.style(hud.node<TargetHpBar>()).width, engine::ui::percent(75));
    EXPECT_TRUE(hud.shown(hud.node<TargetHpBarBg>()));

    // A corpse has no health bar; a target gone from the snapshot hides the plate but stays selected.
    w.resource_mut<CurrentTarget>() = {TargetType::Corpse, "9"};
    hud.frame();
    EXPECT_EQ(hud.text_of(hud.node<TargetPlateText>()), "Goblin");
    EXPECT_FALSE(hud.shown(hud.node<TargetHpBarBg>()));
    // Removes the corpse behind the selection's back. The plate hides because the lookup finds
    // nothing, and the selection itself is left alone.
    w.resource_mut<WorldState>().snapshot.corpses.clear();
    hud.frame();
    EXPECT_FALSE(hud.shown(plate));
    EXPECT_EQ(w.resource<CurrentTarget>().target_id, "9");

    // The buff runs out; the fire warms.
    hud.enter_snapshot([&](game::WorldSnapshot& s) {
        s.characters.at("ann:hero").food_buff_end = now - 1;
        s.characters.at("ann:hero").near_campfire = true;
    });
    // The two icons are independent: in this one frame the bread goes with the expired buff and
    // the campfire appears.
    hud.frame();
    EXPECT_EQ(hud.text_of(hud.node<PlayerBuffText>()), "");
    EXPECT_FALSE(hud.shown(hud.node<BuffIconBread>()));
    EXPECT_TRUE(hud.shown(hud.node<BuffIconCampfire>()));
}

}  // namespace
}  // namespace client
