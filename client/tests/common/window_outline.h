/*
 * Turns a tree of UI nodes into text that a test can compare line by line. Building an Outline
 * loads the item and coin icons through the world's asset server to learn which asset id belongs
 * to which name. After that, `of` walks the subtrees depth first and `describe` makes each line by
 * testing the node's components in a fixed order. The world is held by reference and must outlive
 * the Outline, while the icon names are gathered once, at construction.
 */
#pragma once
// An item window's content as lines of text, one per node, indented by depth, the way a person would
// describe it: the role a node plays, its text, its icon and tooltip; plain containers as "row" or "col".

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/asset_server.h"
#include "engine/ecs/hierarchy.h"
#include "engine/ecs/world.h"
#include "engine/ui/components.h"
#include "items/item_table.h"
#include "ui/hud/item_slots.h"
#include "ui/hud/player_window.h"
#include "ui/hud/vendor_window.h"
#include "ui/widgets/item_icon.h"

namespace client::testing {

// Icon names by the image each loads, for every item of the table and the three coins.
inline std::map<engine::AssetId, std::string> icon_names(engine::AssetServer& server) {
    // A name is found later only if loading a path here gives the same asset id as the load behind
    // the node's image.
    std::map<engine::AssetId, std::string> names;
    for (const game::ItemDef& def : game::all_items())
        names[server.load<engine::Image>(item_icon_path(def.icon)).id()] = def.icon;
    for (const char* coin : {"GoldCoin", "SilverCoin", "CopperCoin"})
        names[server.load<engine::Image>(item_icon_path(coin)).id()] = coin;
    return names;
}

struct Outline {
    engine::World& world;
    std::map<engine::AssetId, std::string> icons;

    explicit Outline(engine::World& w) : world(w), icons(icon_names(w.resource_mut<engine::AssetServer>())) {}

    // The special amount ALL_COINS reads as "All"; other amounts are printed as plain numbers.
    static std::string amount(int64_t a) { return a == ALL_COINS ? "All" : std::to_string(a); }
    // Full opacity adds nothing, so only faded nodes stand out: 0.5 gives " a0.5", with the space
    // that parts it from the text before it.
    static std::string alpha(float a) {
        if (a == 1.0f) return "";
        std::ostringstream out;
        out << " a" << a;
        return out.str();
    }

    // A node can play several roles at once. They are joined by single spaces in the order of the
    // checks below, so moving a check changes the expected lines: an InvSlot of index 3 with a
    // TooltipItem for "x" reads "Inv 3 tip x".
    std::string describe(engine::Entity e) const {
        std::string line;
        const auto role = [&](const std::string& r) { line += (line.empty() ? "" : " ") + r; };
        if (const auto* c = world.get<InvSlot>(e)) role("Inv " + std::to_string(c->index));
        if (const auto* c = world.get<EquipSlotButton>(e))
            role("Equip " + std::string(game::equip_slot_key(c->slot)));
        if (const auto* c = world.get<ChestSlot>(e)) role("Chest " + std::to_string(c->index));
        if (const auto* c = world.get<CorpseSlot>(e)) role("Corpse " + std::to_string(c->index));
        if (const auto* c = world.get<HouseChestSlot>(e)) role("House " + std::to_string(c->index));
        if (const auto* c = world.get<BuybackSlot>(e)) role("Buyback " + std::to_string(c->index));
        if (world.get<ChestPane>(e)) role("ChestPane");
        if (world.get<HouseChestPane>(e)) role("HousePane");
        if (world.get<SellPane>(e)) role("SellPane");
        if (const auto* c = world.get<ChestCoinButton>(e))
            role(std::string("ChestCoin ") + (c->deposit ? "put " : "take ") + amount(c->amount));
        if (const auto* c = world.get<HouseChestCoinButton>(e))
            role(std::string("HouseCoin ") + (c->deposit ? "put " : "take ") + amount(c->amount));
        if (const auto* c = world.get<VendorItemButton>(e)) role("Offer " + c->item);
        if (const auto* c = world.get<VendorTabButton>(e))
            role(std::string("Tab ") + (c->tab == VendorTab::Buy ? "Buy" : "Sell"));
        if (world.get<PaperdollImage>(e)) role("Doll");
        if (const auto* t = world.get<engine::ui::Text>(e)) {
            std::ostringstream size;
            // Streaming prints a size of 14 as "14", where std::to_string would give a float six
            // decimals.
            size << t->font_size;
            role("\"" + t->text + "\" " + size.str() + alpha(t->color.a));
        }
        // An image component without a valid handle adds no role; a valid image outside the name
        // map shows as "icon ?".
        if (const auto* image = world.get<engine::ui::UiImage>(e); image && image->image.is_valid()) {
            const auto found = icons.find(image->image.id());
            role("icon " + (found == icons.end() ? std::string("?") : found->second) + alpha(image->color.a));
        }
        if (const auto* tip = world.get<TooltipItem>(e))
            role("tip " + tip->item + (tip->extra.empty() ? "" : " +\"" + tip->extra + "\""));
        // Only a node without a role gets a layout word. One that lacks even a Node component
        // counts as a row.
        if (line.empty()) {
            const auto* node = world.get<engine::ui::Node>(e);
            line = node && node->flex_direction == engine::ui::FlexDirection::Column ? "col" : "row";
        }
        return line;
    }

    void walk(engine::Entity e, int depth, std::vector<std::string>& lines) const {
        // The parent's line comes before those of its children, and each level adds two spaces, so
        // depth 2 is indented by four.
        lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + describe(e));
        if (const auto* kids = world.get<engine::Children>(e))
            for (engine::Entity c : kids->list) walk(c, depth + 1, lines);
    }

    // The content node's children and their subtrees; the content node itself is left out.
    std::vector<std::string> of(engine::Entity content) const {
        // Stays empty when the content node has no children.
        std::vector<std::string> lines;
        if (const auto* kids = world.get<engine::Children>(content))
            for (engine::Entity c : kids->list) walk(c, 0, lines);
        return lines;
    }
};

}  // namespace client::testing
