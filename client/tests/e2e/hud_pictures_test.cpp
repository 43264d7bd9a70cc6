// The HUD in the world of the real client app, in a hidden window, against the scripted server: a mob
// targeted and struck, then a tree being chopped. The pictures go to the gallery; the test checks the
// colours where the plates, the action bar and the gather bar were laid out.
#include <gtest/gtest.h>

#include "dev/dev_switches.h"
#include "e2e/window_driver.h"
#include "engine/assets/asset_server.h"
#include "map/island_map.h"
#include "test_server.h"
#include "ui/hud/action_bar.h"
#include "ui/hud/gather_bar.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/plates.h"

namespace client {
namespace {

using engine::Entity;
using testing::Rgb;
using testing::WindowedClient;

// The opaque HUD colours, as 8-bit sRGB.
constexpr Rgb HP_FILL{191, 51, 51};
constexpr Rgb HP_TRACK{51, 20, 20};
constexpr Rgb XP_TRACK{51, 26, 77};
constexpr Rgb SLOT_BG{20, 20, 26};
constexpr Rgb BORDER{89, 97, 107};
constexpr Rgb GATHER_FILL{140, 107, 51};

struct HudShot {
    engine::Image image;
    testing::ScreenPicture picture;
    engine::World* world = nullptr;

    engine::ui::ComputedNode box(Entity e) const {
        const auto* node = world->get<engine::ui::ComputedNode>(e);
        EXPECT_TRUE(node) << "laid out";
        return node ? *node : engine::ui::ComputedNode{};
    }
    template <class Marker>
    engine::ui::ComputedNode box() const {
        return box(testing::single_with<Marker>(*world));
    }
    // The box of the track that holds the marked bar.
    template <class Marker>
    engine::ui::ComputedNode track() const {
        const auto* parent = world->get<engine::Parent>(testing::single_with<Marker>(*world));
        return parent ? box(parent->entity) : engine::ui::ComputedNode{};
    }
    // The pixel `offset` from the node's top-left corner; a negative offset counts from the far side.
    Rgb at(const engine::ui::ComputedNode& node, glm::vec2 offset) const {
        const glm::vec2 from(offset.x < 0 ? node.size.x : 0.0f, offset.y < 0 ? node.size.y : 0.0f);
        return picture.at(glm::ivec2(node.position + from + offset));
    }
};

::testing::AssertionResult near(Rgb got, Rgb want, const char* what) {
    if (testing::colour_near(got, want, 3)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": " << got.r << "," << got.g << "," << got.b
                                         << " wanted " << want.r << "," << want.g << "," << want.b;
}

struct HudInWorld {
    test_server::TestServer server;
    WindowedClient client;

    HudInWorld() {
        engine::World& w = client.world();
        w.insert_resource(AutoLogin{server.address(), parse_autologin("ann:pw")});
        w.resource_mut<NetClient>().connect(server.address());
        EXPECT_TRUE(client.run_until([&] { return client.state() == AppState::Game; }));
        // The snapshot, the sword in the hand and every HUD image in.
        EXPECT_TRUE(client.run_until([&] {
            const auto& server_assets = w.resource<engine::AssetServer>();
            bool icons = true;
            for (const auto& image : w.query<const engine::ui::UiImage&, engine::With<IconPath>>())
                icons &= server_assets.is_loaded(image.image);
            const auto& attack = *w.get<engine::ui::UiImage>(testing::single_with<ActionbarIcon>(w));
            return w.resource<WorldState>().received && icons && server_assets.is_loaded(attack.image) &&
                   w.resource<PlayerData>().equipment.contains("MainHand");
        }));
    }
    engine::World& world() { return client.world(); }

    // What a click on it in the world does: the target becomes it and the server is told.
    void select(game::TargetType type, const std::string& id) {
        world().resource_mut<CurrentTarget>() = {type, id};
        world().resource_mut<NetClient>().send(game::ClientMessage::SetTarget{type, id, false});
    }

    HudShot shoot(const std::string& name) {
        client.frames(2);
        const auto path = testing::gallery_path("hud", name);
        std::filesystem::remove(path);
        world().resource_mut<engine::ScreenshotRequests>().paths.push_back(path);
        client.frame();
        HudShot shot;
        shot.image = testing::read_picture(path);
        shot.picture = {shot.image.data, {shot.image.width, shot.image.height}};
        shot.world = &world();
        return shot;
    }
};

// The nearest tree to the town, as a resource node's id.
std::string tree_near_town() {
    for (int32_t r = 1; r < 40; ++r) {
        for (int32_t y = 500 - r; y <= 500 + r; ++y) {
            for (int32_t x = 160 - r; x <= 160 + r; ++x) {
                if (game::prop_at(x, y) == game::PropKind::Tree)
                    return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return {};
}

void check_player_plate_and_action_bar(const HudShot& shot) {
    ASSERT_EQ(shot.image.width, 1920u);
    EXPECT_GT(shot.picture.colours(), 40u) << "the world shows behind the HUD";
    // Health 90 of 100: filled on the left, the track at the right end; no experience yet.
    const auto hp = shot.box<PlayerHpBar>();
    EXPECT_EQ(hp.size.x, 184) << "90 % of 204 px";
    EXPECT_TRUE(near(shot.at(hp, {3, 5}), HP_FILL, "player health"));
    const auto hp_track = shot.track<PlayerHpBar>();
    EXPECT_TRUE(near(shot.at(hp_track, {-3, 5}), HP_TRACK, "player health track"));
    const auto xp_track = shot.track<PlayerXpBar>();
    EXPECT_TRUE(near(shot.at(xp_track, {3, 3}), XP_TRACK, "experience track"));
    // The caption is drawn in light text somewhere in its box.
    const auto caption = shot.box<PlayerPlateText>();
    int bright = 0;
    for (int y = 0; y < static_cast<int>(caption.size.y); ++y) {
        for (int x = 0; x < static_cast<int>(caption.size.x); ++x)
            bright += shot.at(caption, {static_cast<float>(x), static_cast<float>(y)}).r > 200;
    }
    EXPECT_GT(bright, 20) << "the name and level";
    // The buff icons are in: not the plate's own colour at their middle.
    for (const auto& icon : {shot.box<BuffIconBread>(), shot.box<BuffIconCampfire>()}) {
        const Rgb middle = shot.at(icon, {8, 8});
        EXPECT_FALSE(testing::colour_near(middle, shot.at(shot.box<PlayerBuffText>(), {0, -1}), 6))
            << "an icon at " << icon.position.x;
    }
    // The attack slot: its border and its dark tile around the weapon's icon.
    const auto attack = shot.box<ActionbarAttack>();
    EXPECT_TRUE(near(shot.at(attack, {0, 20}), BORDER, "attack slot border"));
    EXPECT_TRUE(near(shot.at(attack, {2, 2}), SLOT_BG, "attack slot tile"));
    EXPECT_FALSE(testing::colour_near(shot.at(attack, {20, 20}), SLOT_BG, 6))
        << "the sword's icon in the slot";
}

TEST(HudPictures, a_struck_mob_and_a_tree_being_chopped) {
    HudInWorld hud;
    engine::World& w = hud.world();
    EXPECT_EQ(hud.client.session().character, "Prof");

    hud.select(game::TargetType::Mob, "1");
    hud.world().resource_mut<NetClient>().send(game::ClientMessage::AttackTarget{});
    ASSERT_TRUE(hud.client.run_until([&] {
        const auto& mobs = w.resource<WorldState>().snapshot.mobs;
        return mobs.contains(1) && mobs.at(1).health == 15;
    }));
    const HudShot struck = hud.shoot("target.png");
    check_player_plate_and_action_bar(struck);
    EXPECT_EQ(hud.client.session().character, "Prof");
    const auto plate = struck.box<TargetPlate>();
    EXPECT_EQ(plate.position, glm::vec2(240, 12));
    EXPECT_EQ(testing::caption_of(w, testing::single_with<TargetPlateText>(w)), "Skeleton");
    const auto target_hp = struck.box<TargetHpBar>();
    EXPECT_EQ(target_hp.size.x, 153) << "15 of 20 of 204 px";
    EXPECT_TRUE(near(struck.at(target_hp, {3, 5}), HP_FILL, "target health"));
    EXPECT_TRUE(near(struck.at(struck.box<TargetHpBarBg>(), {-3, 5}), HP_TRACK, "target health track"));

    const std::string tree = tree_near_town();
    hud.select(game::TargetType::Node, tree);
    ASSERT_TRUE(hud.client.run_until([&] {
        const auto& gather = w.resource<GatherProgress>();
        return gather.started && std::chrono::steady_clock::now() - *gather.started > std::chrono::seconds(1);
    }));
    const HudShot chopping = hud.shoot("gathering.png");
    check_player_plate_and_action_bar(chopping);
    EXPECT_EQ(testing::caption_of(w, testing::single_with<TargetPlateText>(w)), "Tree");
    const std::string label = testing::caption_of(w, testing::single_with<GatherBarLabel>(w));
    EXPECT_EQ(label.substr(0, 12), "Chopping\u2026 ") << label;
    const auto fill = chopping.box<GatherBarFill>();
    ASSERT_GT(fill.size.x, 4) << "a second of five has passed";
    EXPECT_TRUE(near(chopping.at(fill, {2, 3}), GATHER_FILL, "gather fill"));
    EXPECT_TRUE(near(chopping.at(chopping.box<GatherBar>(), {0, 10}), BORDER, "gather bar border"));
}

}  // namespace
}  // namespace client
