// A newcomer's whole first session with the real client app, in a hidden window against the scripted
// server, driven only by synthetic pointer and keyboard events at laid-out nodes. Every step leaves a
// numbered picture in <build dir>/gallery/play/.
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "e2e/in_world.h"
#include "engine/assets/asset_server.h"
#include "engine/render/camera.h"
#include "engine/render/projection.h"
#include "goods.h"
#include "items/house_rules.h"
#include "state/client_state.h"
#include "test_server.h"
#include "ui/hud/chat_log.h"
#include "ui/hud/house_panel.h"
#include "ui/hud/hud_nodes.h"
#include "ui/hud/hud_state.h"
#include "ui/hud/item_slots.h"
#include "ui/hud/pause_menu.h"
#include "ui/hud/vendor_window.h"
#include "ui/hud/window_frame.h"
#include "ui/info/info_components.h"
#include "world/entity_id.h"
#include "world/game_camera.h"
#include "world/house_plots.h"
#include "world/picking.h"
#include "world/placement.h"

namespace client {
namespace {

using engine::Entity;
using game::ClientMessage;
using testing::WindowedClient;

constexpr const char* ACCOUNT = "Newbie";
constexpr const char* HERO = "Brave Ann";
constexpr const char* HERO_ROW = "Brave Ann  [Rogue]  Lv 1";
constexpr const char* CHAT_LINE = "Hello island, I am new here";
// East of the campfire and short of this, the character stands within reach of the smith and the orc.
constexpr float WEST_OF_THE_ORC = 166.0f;
const EntityId ORC{EntityId::Mob{3}};
const EntityId SMITH{EntityId::Npc{"smith"}};
// Where the orc falls, its corpse lies with the scripted server's loot.
const EntityId ORC_CORPSE{EntityId::Corpse{test_server::SLAIN_CORPSE_ID}};

struct PlayThrough {
    test_server::TestServer server;
    WindowedClient client;
    int step = 0;

    engine::World& world() { return client.world(); }
    bool received(const ClientMessage& m) {
        const auto all = server.received();
        return std::find(all.begin(), all.end(), m) != all.end();
    }

    // Saves the next drawn frame as gallery/play/NN_<name>.png and checks that more than a flat colour
    // was drawn.
    engine::Image shoot(const std::string& name) {
        client.frames(3);
        ++step;
        const std::string number = (step < 10 ? "0" : "") + std::to_string(step);
        const auto path = testing::gallery_path("play", number + "_" + name + ".png");
        std::filesystem::remove(path);
        world().resource_mut<engine::ScreenshotRequests>().paths.push_back(path);
        client.frame();
        engine::Image image = testing::read_picture(path);
        EXPECT_EQ(image.width, 1920u) << path;
        const testing::ScreenPicture picture{image.data, {image.width, image.height}};
        EXPECT_GT(picture.colours(), 8u) << path;
        return image;
    }
    // A laid-out box in the picture holds several colours: something is drawn there.
    void expect_drawn(const engine::Image& image, Entity e, const char* what) {
        EXPECT_GE(testing::colours_in(world(), image, e), 4u) << what;
    }

    // --- the world as the player sees it ---
    std::optional<glm::vec2> where_i_stand() { return testing::where_i_stand(client); }
    std::optional<Entity> window(WindowKind kind) { return testing::window_of(world(), kind); }
    bool images_loaded() { return testing::images_loaded(world()); }
    bool wait_for_window(WindowKind kind) { return testing::wait_for_window(client, kind); }
    template <class Role>
    Entity tile(size_t index) {
        return testing::tile<Role>(world(), index);
    }
    Entity equip_tile(game::EquipSlot slot) {
        for (auto [e, button] : world().query<Entity, const EquipSlotButton&>())
            if (button.slot == slot) return e;
        ADD_FAILURE() << "no equipment tile";
        return {};
    }
    std::string tooltip_item(Entity e) { return testing::tooltip_item(world(), e); }
    // Taps the two keys together, one frame down, until the character stands where `there` says: each
    // tap walks it a step, as far as the server moves it before it hears the keys go up.
    bool walk_with_keys(SDL_Keycode first, SDL_Keycode second, const std::function<bool(glm::vec2)>& there) {
        for (int tap = 0; tap < 60; ++tap) {
            if (there(*where_i_stand())) return true;
            client.key_event(first, true);
            client.key_event(second, true);
            client.frame();
            client.key_event(first, false);
            client.key_event(second, false);
            if (!client.run_until([&] { return stopped(); })) return false;
            // The server's snapshots after the stop have arrived.
            const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            client.run_until([&] { return std::chrono::steady_clock::now() > settle; });
        }
        return false;
    }
    // The last move the server heard is a stop.
    bool stopped() {
        const auto all = server.received();
        const auto last = std::find_if(all.rbegin(), all.rend(), [](const ClientMessage& m) {
            return std::holds_alternative<ClientMessage::Move>(m.value);
        });
        return last != all.rend() && *last == ClientMessage(ClientMessage::Move{{0.0f, 0.0f}});
    }
    glm::vec2 centre(Entity e) { return testing::centre_of(world(), e); }

    // Where a world point shows in the window through the game camera, in logical pixels.
    std::optional<glm::vec2> on_screen(glm::vec3 point) {
        const auto& ui = world().resource<engine::ui::UiContext>();
        for (auto [lens, at] :
             world().query<const engine::Camera&, const engine::GlobalTransform&, engine::With<GameCamera>>())
            return engine::world_to_viewport(
                engine::perspective_viewport_camera(at.matrix, lens.projection, ui.viewport), point);
        return std::nullopt;
    }
    std::optional<glm::vec3> position_of(const EntityId& wanted) {
        for (auto [id, target] : world().query<const EntityId&, const RenderTarget&>())
            if (id == wanted) return target.position;
        return std::nullopt;
    }
    // Where a click picks the actor: its anchor above the ground.
    std::optional<glm::vec2> actor_on_screen(const EntityId& id) {
        const auto at = position_of(id);
        return at ? on_screen({at->x, ACTOR_ANCHOR_Y, at->z}) : std::nullopt;
    }
    // Clicks the actor where it stands now.
    bool click_actor(const EntityId& id) {
        const auto at = actor_on_screen(id);
        if (!at) return false;
        client.click_at(*at);
        return true;
    }
    std::optional<int32_t> health_of(uint32_t mob) {
        const auto& mobs = world().resource<WorldState>().snapshot.mobs;
        const auto found = mobs.find(mob);
        return found == mobs.end() ? std::nullopt : std::optional(found->second.health);
    }
    // The nearest spot a few steps from the character (not on top of it) where the ghost of a house shows
    // `placeable`, with its ground point on whole tiles (so a pixel of rounding cannot move the footprint)
    // and clear of the HUD's edges.
    std::optional<std::pair<game::Footprint, glm::vec2>> house_spot(bool placeable) {
        const std::optional<glm::vec2> me = where_i_stand();
        if (!me) return std::nullopt;
        const LocalPosition local{client.session().char_key(), *me};
        const auto houses = house_footprints(world().resource<WorldState>().snapshot.houses);
        const game::HouseSize size = game::house_size(game::HouseKind::House);
        std::optional<std::pair<game::Footprint, glm::vec2>> best;
        float nearest = 1e9f;
        for (int dz = -9; dz <= 9; ++dz) {
            for (int dx = -9; dx <= 9; ++dx) {
                const glm::vec2 ground(std::floor(me->x) + static_cast<float>(dx) + size.width / 2.0f,
                                       std::floor(me->y) + static_cast<float>(dz) + size.depth / 2.0f);
                const game::Footprint fp = ghost_footprint(game::HouseKind::House, false, ground.x, ground.y);
                if (ghost_placeable(fp, local, houses) != placeable) continue;
                const auto shown = on_screen({ground.x, PLACEMENT_PLANE_Y, ground.y});
                if (!shown || shown->x < 400 || shown->x > 1500 || shown->y < 200 || shown->y > 800) continue;
                const float d = glm::distance(ground, *me);
                if (d >= 4.0f && d < nearest) {
                    nearest = d;
                    best = std::pair{fp, *shown};
                }
            }
        }
        return best;
    }
    bool chat_has(const std::string& sender, const std::string& text) {
        const auto& lines = world().resource<ChatLog>().lines;
        return std::any_of(lines.begin(), lines.end(),
                           [&](const game::ChatEntry& e) { return e.sender == sender && e.text == text; });
    }
};

TEST(PlayThrough, a_newcomer_plays_from_the_first_screen_to_quit) {
    PlayThrough play;
    WindowedClient& client = play.client;
    engine::World& w = play.world();

    // --- start, join, a new account, a Rogue ---
    ASSERT_TRUE(client.wait_for_text("VezezodOvad"));
    play.shoot("intro");
    client.click("Join Server");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::JoinServer; }));
    client.click("server ip (e.g. 127.0.0.1)");
    client.type(play.server.address());
    play.shoot("join");
    client.enter();
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Login; }));
    ASSERT_TRUE(client.wait_for_text("Connected."));
    client.frames(2);

    client.click("account name");
    client.type(ACCOUNT);
    client.click("password");
    client.type("open sesame");
    play.shoot("login");
    client.click("Create Account");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Characters; }));
    client.click("Create New");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::CreateCharacter; }));
    client.click("character name");
    client.type(HERO);
    client.click("Rogue");
    play.shoot("create_rogue");
    client.click("Create");
    ASSERT_TRUE(client.wait_for_text(HERO_ROW));
    client.click(HERO_ROW);
    play.shoot("characters");

    // --- into the world ---
    client.click("Join Server");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Game; }));
    ASSERT_TRUE(client.run_until([&] {
        return w.resource<WorldState>().received && w.resource<PlayerData>().inventory.has_value() &&
               play.where_i_stand() && play.images_loaded();
    }));
    const glm::vec2 arrived = *play.where_i_stand();
    play.shoot("arrived");

    // --- walk east with the keys, to a spot between the smith and the orc ---
    ASSERT_TRUE(play.walk_with_keys(SDLK_s, SDLK_d, [&](glm::vec2 at) { return at.x > arrived.x + 3.0f; }));
    EXPECT_LT(play.where_i_stand()->x, WEST_OF_THE_ORC);
    EXPECT_NEAR(play.where_i_stand()->y, arrived.y, 0.1f) << "S and D together lead due east";
    play.shoot("walked");

    // --- a click targets the orc, a right click and the attack key strike it until it falls ---
    ASSERT_TRUE(client.run_until([&] { return play.actor_on_screen(ORC).has_value(); }));
    ASSERT_TRUE(play.click_actor(ORC));
    ASSERT_TRUE(client.run_until([&] {
        return play.received(ClientMessage::SetTarget{game::TargetType::Mob, "3", false});
    }));
    play.shoot("orc_targeted");
    const auto orc_on_screen = play.actor_on_screen(ORC);
    ASSERT_TRUE(orc_on_screen);
    client.right_click_at(*orc_on_screen);
    ASSERT_TRUE(client.run_until([&] { return play.health_of(3) == 15; })) << "the right click strikes";
    play.shoot("orc_struck");
    for (int32_t left : {10, 5, 0}) {
        client.key(SDLK_1, "1");
        ASSERT_TRUE(client.run_until([&] { return play.health_of(3).value_or(0) <= left; })) << left;
    }
    ASSERT_TRUE(client.run_until([&] { return !play.position_of(ORC) && play.position_of(ORC_CORPSE); }))
        << "the orc leaves the world and its corpse lies there";

    // --- a click on the corpse loots its coins and shows what else it holds ---
    const int64_t before_loot = w.resource<PlayerData>().coins;
    ASSERT_TRUE(play.click_actor(ORC_CORPSE));
    ASSERT_TRUE(play.wait_for_window(WindowKind::Corpse));
    EXPECT_TRUE(play.received(ClientMessage::LootCorpse{test_server::SLAIN_CORPSE_ID}));
    ASSERT_TRUE(client.run_until([&] { return w.resource<PlayerData>().coins == before_loot + 40; }));
    play.expect_drawn(play.shoot("corpse_looted"), *play.window(WindowKind::Corpse), "the corpse window");
    client.key(SDLK_ESCAPE);
    ASSERT_TRUE(client.run_until([&] { return !play.window(WindowKind::Corpse); }));

    client.key(SDLK_i, "i");
    ASSERT_TRUE(play.wait_for_window(WindowKind::Inventory));
    client.key(SDLK_e, "e");
    ASSERT_TRUE(play.wait_for_window(WindowKind::Player));
    const Entity helmet = play.tile<InvSlot>(5);
    ASSERT_EQ(play.tooltip_item(helmet), "Plate_Head_04");
    const Entity head = play.equip_tile(game::EquipSlot::Head);
    client.drag(play.centre(helmet), play.centre(head));
    ASSERT_TRUE(client.run_until([&] {
        const auto& worn = w.resource<PlayerData>().equipment;
        return worn.contains("Head") && worn.at("Head") == "Plate_Head_04" && play.images_loaded();
    }));
    EXPECT_TRUE(play.received(ClientMessage::EquipItem{5, "Head"}));
    ASSERT_TRUE(client.run_until(
        [&] { return play.tooltip_item(play.equip_tile(game::EquipSlot::Head)) == "Plate_Head_04"; }));
    const engine::Image equipped = play.shoot("equipped_by_drag");
    play.expect_drawn(equipped, *play.window(WindowKind::Inventory), "the inventory");
    play.expect_drawn(equipped, *play.window(WindowKind::Player), "the player window");
    client.key(SDLK_i, "i");
    client.key(SDLK_e, "e");
    ASSERT_TRUE(client.run_until(
        [&] { return !play.window(WindowKind::Inventory) && !play.window(WindowKind::Player); }));

    // --- a click on the smith opens his shop; a click on the bread buys one ---
    ASSERT_TRUE(play.click_actor(SMITH));
    ASSERT_TRUE(play.wait_for_window(WindowKind::Vendor));
    ASSERT_TRUE(client.run_until([&] { return testing::vendor_offer(w, "Bread") && play.images_loaded(); }));
    const int64_t before_buying = w.resource<PlayerData>().coins;
    client.click(*testing::vendor_offer(w, "Bread"));
    ASSERT_TRUE(client.run_until([&] { return w.resource<PlayerData>().coins == before_buying - 5; }));
    EXPECT_TRUE(play.received(ClientMessage::BuyItem{"smith", "Bread", 1}));
    play.expect_drawn(play.shoot("bought_bread"), *play.window(WindowKind::Vendor), "the smith's shop");
    client.key(SDLK_ESCAPE);
    ASSERT_TRUE(client.run_until([&] { return !play.window(WindowKind::Vendor); }));

    client.enter();
    ASSERT_TRUE(w.resource<HudFlags>().chat_open);
    client.type(CHAT_LINE);
    client.enter();
    ASSERT_TRUE(client.run_until([&] { return play.chat_has(ACCOUNT, CHAT_LINE); }));
    EXPECT_TRUE(play.received(ClientMessage::Chat{CHAT_LINE}));
    play.shoot("chat");

    client.key(SDLK_ESCAPE);
    ASSERT_FALSE(w.resource<HudFlags>().chat_open) << "the first Escape leaves the chat";

    // --- a right click on the deed in the bag shows the house's ghost; a click builds it there ---
    client.key(SDLK_i, "i");
    ASSERT_TRUE(play.wait_for_window(WindowKind::Inventory));
    const Entity deed = play.tile<InvSlot>(8);
    ASSERT_EQ(play.tooltip_item(deed), "House_Deed");
    client.right_click_at(play.centre(deed));
    ASSERT_TRUE(w.resource<PlacingDeed>().active);
    client.key(SDLK_i, "i");
    ASSERT_TRUE(client.run_until([&] { return !play.window(WindowKind::Inventory); }));
    const auto blocked = play.house_spot(false);
    ASSERT_TRUE(blocked);
    client.move_mouse(blocked->second);
    ASSERT_TRUE(client.run_until([&] { return w.resource<PlacingDeed>().ghost.has_value(); }));
    play.shoot("house_ghost_blocked");
    const auto free = play.house_spot(true);
    ASSERT_TRUE(free) << "a free spot within reach";
    client.move_mouse(free->second);
    play.shoot("house_ghost_free");
    const size_t houses_before = w.resource<WorldState>().snapshot.houses.size();
    client.click_at(free->second);
    EXPECT_TRUE(play.received(ClientMessage::PlaceHouse{free->first.x, free->first.y, game::HouseKind::House,
                                                        game::HouseFacing::South}));
    ASSERT_TRUE(client.run_until(
        [&] { return w.resource<WorldState>().snapshot.houses.size() == houses_before + 1; }));
    const EntityId built{EntityId::House{free->first.x, free->first.y}};
    ASSERT_TRUE(
        client.run_until([&] { return play.position_of(built).has_value() && play.images_loaded(); }));
    play.shoot("house_built");

    // --- a click on the new house opens its panel ---
    ASSERT_TRUE(play.click_actor(built));
    ASSERT_TRUE(client.run_until([&] { return w.query<Entity, engine::With<HousePanel>>().count() == 1; }));
    play.shoot("house_panel");

    // --- the pause menu, the settings and back into the world ---
    // Escape first lets go of the target the clicks chose, then opens the pause menu.
    for (int press = 0; press < 3 && w.query<Entity, engine::With<PauseRoot>>().count() == 0; ++press)
        client.key(SDLK_ESCAPE);
    ASSERT_TRUE(client.run_until([&] { return w.query<Entity, engine::With<PauseRoot>>().count() == 1; }));
    play.shoot("pause");
    client.click("Settings");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Settings; }));
    play.shoot("settings");
    client.click("Back");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Game; }));
    EXPECT_FALSE(w.resource<HudFlags>().pause_open);

    // --- out to the characters, back to the first screen ---
    client.key(SDLK_ESCAPE);
    client.click("Characters");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Characters; }));
    ASSERT_TRUE(client.wait_for_text(HERO_ROW));
    EXPECT_TRUE(play.received(ClientMessage::DeselectCharacter{}));
    play.shoot("characters_again");
    for (AppState back_to : {AppState::Login, AppState::JoinServer, AppState::Intro}) {
        client.click("Back");
        ASSERT_TRUE(client.run_until([&] { return client.state() == back_to; })) << to_text(back_to);
    }

    // --- the game-info screen on every tab, and back ---
    client.click("Info");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Info; }));
    for (const auto& [tab, name] :
         {std::pair{"Mobs", "info_mobs"}, std::pair{"Classes", "info_classes"},
          std::pair{"Buildings", "info_buildings"}, std::pair{"Models", "info_models"}}) {
        client.click(tab);
        client.frames(20);  // the figure loads and spawns
        play.expect_drawn(play.shoot(name), testing::single_with<InfoContent>(w), tab);
    }
    client.click("Back");
    ASSERT_TRUE(client.run_until([&] { return client.state() == AppState::Intro; }));

    // --- quit ---
    client.click_at(testing::centre_of(w, testing::node_showing(w, "Quit Game")));
    ASSERT_TRUE(client.exit.has_value()) << "Quit ends the frame loop";
    EXPECT_EQ(client.exit->code, 0);
}

}  // namespace
}  // namespace client
