// Writes one valid payload per server-message variant into the folder given as the only argument: the
// fuzzer's starting corpus.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "config/version.h"
#include "proto/wire.h"

namespace {

using game::ServerMessage;
using M = game::ServerMessage;

game::ItemStack bread() {
    return {"Bread", 3, 20, "Food"};
}

// A filled slot between two empty ones, so the encoded optional appears both present and absent.
game::Inventory small_inventory() {
    return {{std::nullopt, bread(), std::nullopt}, 3};
}

// Puts at least one entry into every container it touches, so the seed reaches the decoding of the
// elements and not just of empty lists. Map keys repeat the id stored inside the entry.
game::WorldSnapshot busy_world() {
    game::WorldSnapshot s;
    s.characters["ann:hero"] = {
        "ann:hero", "ann", "Hero", "Warrior", 7,     120,  {10.5f, 20.25f},          {1.0f, 0.0f},
        1.5f,       80,    100,    1.7e9,     false, true, {{"MainHand", "Sword01"}}};
    s.mobs[1] = {1, "Skeleton", game::MobKind::Skeleton, {3.0f, 4.0f}, 0.5f, 10, 20, -1};
    // This id does not fit in 16 bits (the limit is 65,535), while the mob above has id 1: the
    // seed carries a small and a large one.
    s.mobs[70'000] = {70'000, "Lich", game::MobKind::Lich, {30.0f, 40.0f}, 3.0f, 500, 500, 40};
    s.npcs["smith"] = {"smith", "Smith", 5, {12.0f, 13.0f}, 0.0f, true};
    // The second text is UTF-8 with two-byte letters: three characters in five bytes, so its byte
    // length differs from its character count.
    s.chat_log = {{"ann", "hello", 1'700'000'000}, {"[SERVER]", "\xC3\xA9t\xC3\xA9", 1'700'000'001}};
    s.depleted_nodes = {{5, 6, 12.5f}};
    s.houses = {{28, 482, game::HouseKind::Tavern, game::HouseFacing::East, "ann", "ann"}};
    s.chest = game::ChestSnapshot{{100.0f, 200.0f}, small_inventory(), 12'345};
    s.corpses[9] = {9, game::MobKind::Goblin, "Goblin", {7.0f, 8.0f}, "ann:hero", {bread()}, 17};
    s.full = true;
    s.houses_rev = 3;
    // 2 to the power of 32, one more than an unsigned 32-bit integer can hold, so the upper half
    // of the 64-bit value is not zero.
    s.chest_rev = 4'294'967'296;
    return s;
}

// The position in this list becomes the number in the seed's file name: ConnectOk is seed_00 and
// WorldState seed_18. Inserting an entry in the middle renames all seeds after it; appending keeps
// the names. Lists appear both filled and empty, as with the characters of LoginOk and
// CreateAccountOk.
std::vector<ServerMessage> samples() {
    game::CharacterSummary prof{"Prof", "Priest", 2, {{"Head", "Cap"}, {"Chest", "Robe"}}};
    return {
        M::ConnectOk{std::string(game::PROTOCOL_VERSION), true},
        M::ConnectFail{"server full"},
        M::LoginOk{{prof}, true, 4},
        M::LoginFail{"wrong password"},
        M::CreateAccountOk{{}, false, 2},
        M::CreateAccountFail{"taken"},
        M::AdminStatus{true},
        M::PasswordChangeOk{},
        M::PasswordChangeFail{"too short"},
        M::AdminAccounts{{{"ann", true, 2}, {"bob", false, 0}}},
        M::AdminActionFail{"not allowed"},
        M::CharacterList{{prof}, 4, {"Warrior", "Rogue"}},
        M::CreateCharacterOk{},
        M::CreateCharacterFail{"name taken"},
        M::SelectCharacterOk{},
        M::SelectCharacterFail{"no such character"},
        M::DeleteCharacterOk{},
        M::DeleteCharacterFail{"no such character"},
        M::WorldState{busy_world()},
        M::Chat{"bob", "hi there", 1'700'000'000, true},
        M::Attack{
            game::TargetType::Mob, "1", game::TargetType::Player, "ann:hero", 12, "Sword01", {1, 2}, {3, 4}},
        M::Heal{game::TargetType::Player, "ann:hero", 25, {1, 2}},
        M::Xp{25, {1, 2}},
        M::PlayerData{
            small_inventory(), {{"MainHand", "Sword01"}}, {5, 6, 7, 8, {{1, 4}, {2, 6}}, 60, 3.5f}, 999},
        M::BuyItemFail{"not enough coins"},
        M::GatherStart{5, 6, 2.5f},
        M::PlaceHouseFail{"blocked"},
        M::DemolishHouseFail{"not yours"},
        M::GatherEnd{"Log", 2},
        M::VendorStock{
            "smith", {{"Bread", 5, true, {}}, {"House_Deed", 0, true, {{"Log", 20}}}}, {{"Cap", 1, 3}}},
        M::CorpseLoot{9, {bread()}, 17},
        M::CorpseLootFail{"too far"},
        M::HouseChest{28, 482, small_inventory(), 50},
        M::HouseChestFail{"not yours"},
    };
}

}  // namespace

// Exits with 2 for wrong usage, 1 at the first seed that cannot be written and 0 otherwise. Seeds
// written before a failure stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_corpus <folder>\n");
        return 2;
    }
    std::vector<ServerMessage> messages = samples();
    for (size_t i = 0; i < messages.size(); ++i) {
        std::vector<uint8_t> bytes = game::encode_server_message(messages[i]);
        // The folder must exist, since an ofstream does not create directories. Binary mode keeps
        // payload bytes that look like line ends from being translated on platforms that do so.
        std::ofstream out(fmt::format("{}/seed_{:02}", argv[1], i), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Catches a failed open as well, because writing to a stream that did not open leaves it
        // in a failed state.
        if (!out) {
            std::fprintf(stderr, "fuzz_seed_corpus: cannot write seed %zu\n", i);
            return 1;
        }
    }
    return 0;
}
