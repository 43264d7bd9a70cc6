/*
 * Paints the item icons as small flat pictures and saves them as PNG files. generate_icons walks
 * the item table, item_icon picks the painter for an item, and gear_icon does the same for
 * equipment. Painters work on a clear canvas from back to front, so later shapes cover earlier
 * ones, and finish then adds the outline and the tier glow. Coordinates are pixels with y growing
 * downward.
 */
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "families.h"
#include "gear_shapes.h"
#include "image.h"
#include "items/item_table.h"

namespace asset_gen {

namespace {

// The painters use fixed coordinates for a 64 pixel canvas, so changing this value alone moves the
// edge and does not scale the drawings.
constexpr int kIcon = 64;
using V = glm::vec2;

glm::vec4 c4(glm::vec3 c, float a = 1.0F) {
    return {c, a};
}
// Scales the colour and keeps the alpha; a factor of 1 changes nothing and 0 gives black.
glm::vec4 darker(glm::vec4 c, float f = 0.7F) {
    return {glm::vec3(c) * f, c.a};
}
// Mixes towards white by f, so a channel of 0.5 becomes 0.5 * 0.65 + 0.35 = 0.675 by default.
glm::vec4 lighter(glm::vec4 c, float f = 0.35F) {
    return {glm::mix(glm::vec3(c), glm::vec3(1.0F), f), c.a};
}

const glm::vec4 kSteel = rgb(0.78F, 0.8F, 0.86F);
const glm::vec4 kWood = rgb(0.55F, 0.36F, 0.18F);
const glm::vec4 kOutline = rgb(0.07F, 0.05F, 0.04F);

// Fully transparent, so whatever a painter leaves out stays see-through in the saved icon.
Image blank() {
    return make_image(kIcon, kIcon, {0, 0, 0, 0});
}

// Outlines the drawing and, for gear, lays it over a soft disc in the tier colour.
Image finish(Image drawing, int tier_level) {
    // The outline has to come before the disc, or it would follow the disc's edge and not the
    // item's.
    add_outline(drawing, 1.6F, kOutline);
    // Level 0 stands for things without a tier and gets no disc.
    if (tier_level == 0) return drawing;
    Image out = blank();
    // Both discs share the centre of the canvas; the larger reaches from 3 to 61 and so keeps
    // clear of the border.
    fill_circle(out, {32, 32}, 29.0F, c4(tier_color(tier_level), 0.22F));
    fill_circle(out, {32, 32}, 25.0F, c4(tier_color(tier_level), 0.18F));
    for (int y = 0; y < kIcon; ++y) {
        // The drawing is blended on top pixel by pixel, so the disc shows through wherever the
        // drawing is transparent.
        for (int x = 0; x < kIcon; ++x) blend_pixel(out, x, y, get_pixel(drawing, x, y));
    }
    return out;
}

// Steel with a 15 percent touch of the tier colour, and a thin light streak along it. The streak
// is shifted by (1, -1), the same diagonal on which sword() lays its blades, so it stays on the
// middle line.
void blade(Image& img, V from, V to, float width, int level) {
    const glm::vec4 steel = c4(glm::mix(glm::vec3(kSteel), tier_color(level), 0.15F));
    draw_line(img, from, to, width, steel);
    draw_line(img, from + V(1, -1), to + V(1, -1) * 0.5F, width * 0.3F, lighter(steel, 0.6F));
}

// Serves for swords and daggers: the short blade rises 24 pixels from the hilt, the long one 34.
// The rest of the weapon is identical.
void sword(Image& img, int level, bool short_blade) {
    const V hilt(20, 44);
    const V tip = short_blade ? V(44, 20) : V(54, 10);
    blade(img, hilt, tip, short_blade ? 6.0F : 7.0F, level);
    // The guard crosses the blade at a right angle, and its midpoint, (20, 44), is the hilt.
    draw_line(img, V(13, 37), V(27, 51), 4.5F, c4(tier_color(level)));
    draw_line(img, hilt, V(11, 53), 4.0F, rgb(0.35F, 0.22F, 0.12F));
    fill_circle(img, V(10, 54), 3.5F, c4(tier_color(level)));
}

void staff(Image& img, int level) {
    draw_line(img, V(10, 56), V(46, 18), 4.5F, kWood);
    draw_line(img, V(11, 54), V(45, 18), 1.2F, lighter(kWood));
    // Three prongs about a third of a turn apart, 9 pixels long. The orb is drawn after them, so
    // only their outer parts can show.
    for (float a : {0.0F, 2.1F, 4.2F})
        draw_line(img, V(46, 18), V(46, 18) + V(std::cos(a), std::sin(a)) * 9.0F, 2.0F,
                  c4(tier_color(level)));
    fill_circle(img, V(49, 15), 8.0F, c4(glm::mix(glm::vec3(0.5F, 0.8F, 1.0F), tier_color(level), 0.5F)));
    fill_circle(img, V(46.5F, 12.5F), 3.0F, rgb(1, 1, 1));
}

void shield(Image& img, int level) {
    // Rings come from stacking smaller discs on larger ones: a steel rim from 25 to 22, wood to
    // 16.5, the tier colour to 7 and a steel boss in the middle. Changing the order would hide the
    // inner ones.
    fill_circle(img, V(32, 32), 25.0F, kSteel);
    fill_circle(img, V(32, 32), 22.0F, c4(glm::mix(glm::vec3(0.5F, 0.33F, 0.18F), tier_color(level), 0.35F)));
    fill_circle(img, V(32, 32), 16.5F, c4(tier_color(level)));
    fill_circle(img, V(32, 32), 7.0F, kSteel);
    fill_circle(img, V(30, 30), 2.5F, rgb(1, 1, 1));
}

void cloak(Image& img, int level) {
    const glm::vec4 cloth = c4(glm::mix(glm::vec3(0.45F, 0.12F, 0.12F), tier_color(level), 0.45F));
    fill_polygon(img, {V(22, 10), V(42, 10), V(54, 56), V(10, 56)}, cloth);
    // Darker lines fan out with the hem and read as folds.
    draw_line(img, V(26, 16), V(20, 52), 2.0F, darker(cloth));
    draw_line(img, V(38, 16), V(44, 52), 2.0F, darker(cloth));
    draw_line(img, V(32, 16), V(32, 54), 2.0F, darker(cloth, 0.8F));
    // The collar and clasp come last to cover the upper edge of the cloth.
    fill_rect(img, V(20, 8), V(44, 14), lighter(cloth, 0.2F));
    fill_circle(img, V(32, 12), 4.5F, c4(tier_color(level)));
}

// The slot chooses the shape, the armour kind changes its details, and the level sets the colours.
// A slot name that matches none of the branches draws nothing.
void armour(Image& img, game::ArmorKind kind, const std::string& slot, int level) {
    const glm::vec4 body = c4(armour_color(kind, level));
    const glm::vec4 trim = c4(tier_color(level));
    // Metal kinds get bright plates at the shoulders and knees further down.
    const bool metal =
        kind == game::ArmorKind::Chain || kind == game::ArmorKind::Splint || kind == game::ArmorKind::Plate;
    if (slot == "Head") {
        if (kind == game::ArmorKind::Cloth) {
            fill_polygon(img, {V(32, 6), V(52, 40), V(48, 56), V(16, 56), V(12, 40)}, body);
            // The dark oval is the opening of the hood, painted over the cloth.
            fill_ellipse(img, V(32, 40), V(11, 12), rgb(0.15F, 0.12F, 0.1F));
        } else if (kind == game::ArmorKind::Plate) {
            fill_rect(img, V(14, 14), V(50, 56), body);
            fill_ellipse(img, V(32, 16), V(18, 9), body);
            fill_rect(img, V(18, 30), V(46, 34), kOutline);
            draw_line(img, V(32, 36), V(32, 52), 2.0F, darker(body));
            draw_line(img, V(32, 8), V(40, 2), 5.0F, trim);
        } else {
            // A dome over a band; the coif hangs down to the shoulders, the splint helm has a nasal.
            std::vector<V> dome;
            // The angle runs from pi to two pi, where the sine is negative and therefore points up
            // on the canvas. The 17 points go from (11, 38) over the top at (32, 12) to (53, 38),
            // and the polygon closes along the flat base.
            for (int i = 0; i <= 16; ++i) {
                const float a = 3.14159265F * (1.0F + static_cast<float>(i) / 16.0F);
                dome.emplace_back(32.0F + 21.0F * std::cos(a), 38.0F + 26.0F * std::sin(a));
            }
            // Painted before the dome, which then covers the upper edge of the coif.
            if (kind == game::ArmorKind::Chain) {
                fill_rect(img, V(11, 36), V(53, 56), body);
                for (float y : {44.0F, 50.0F}) {
                    // Seven dots to a row, at x = 15, 21 and so on up to 51, suggest the mail.
                    for (float x = 15.0F; x < 52.0F; x += 6.0F)
                        fill_circle(img, V(x, y), 1.3F, darker(body, 0.6F));
                }
            }
            fill_polygon(img, dome, body);
            fill_ellipse(img, V(25, 22), V(5, 4), lighter(body, 0.3F));
            // The band hides the line where the dome ends at y = 38.
            fill_rect(img, V(9, 36), V(55, 43), trim);
            if (kind == game::ArmorKind::Splint) fill_rect(img, V(29, 40), V(35, 56), trim);
            if (kind == game::ArmorKind::Studded) {
                for (float x : {20.0F, 32.0F, 44.0F}) fill_circle(img, V(x, 28), 2.5F, kSteel);
            }
        }
    } else if (slot == "Chest") {
        // Nine points outline neck, shoulders, waist and hem in one piece; the dip at (32, 14) is
        // the collar.
        fill_polygon(
            img,
            {V(12, 12), V(24, 8), V(32, 14), V(40, 8), V(52, 12), V(48, 30), V(46, 56), V(18, 56), V(16, 30)},
            body);
        // Cloth flares out below the waist into a robe, four pixels lower than the other kinds
        // reach.
        if (kind == game::ArmorKind::Cloth)
            fill_polygon(img, {V(18, 40), V(46, 40), V(52, 60), V(12, 60)}, body);
        draw_line(img, V(32, 16), V(32, 50), 3.0F, trim);
        fill_rect(img, V(18, 42), V(46, 46), trim);
        if (metal) {
            fill_ellipse(img, V(14, 14), V(8, 6), lighter(body, 0.2F));
            fill_ellipse(img, V(50, 14), V(8, 6), lighter(body, 0.2F));
        }
    } else if (slot == "Legs") {
        // One polygon for both legs: the point at (32, 24) is the notch that parts them.
        fill_polygon(img, {V(16, 10), V(48, 10), V(50, 58), V(37, 58), V(32, 24), V(27, 58), V(14, 58)},
                     body);
        fill_rect(img, V(15, 8), V(49, 15), trim);
        if (metal) {
            fill_circle(img, V(21, 36), 4.0F, lighter(body, 0.3F));
            fill_circle(img, V(43, 36), 4.0F, lighter(body, 0.3F));
        }
    } else if (slot == "Hands") {
        fill_rect(img, V(18, 24), V(44, 50), body);
        // Fingers are 5 pixels wide and start 6.5 apart, which leaves a gap of 1.5 between them.
        // They run down to y = 28, past the palm's top at 24, so no seam appears.
        for (int f = 0; f < 4; ++f)
            fill_rect(img, V(18.5F + 6.5F * static_cast<float>(f), 10),
                      V(23.5F + 6.5F * static_cast<float>(f), 28), body);
        draw_line(img, V(44, 38), V(54, 26), 6.0F, body);
        fill_rect(img, V(17, 48), V(45, 56), trim);
    } else if (slot == "Feet") {
        // The shaft narrows nothing until y = 40, where the outline steps out to the toe on the
        // right.
        fill_polygon(img, {V(18, 8), V(36, 8), V(36, 40), V(56, 46), V(56, 56), V(16, 56)}, body);
        fill_rect(img, V(17, 8), V(37, 14), trim);
        fill_rect(img, V(15, 52), V(57, 57), darker(body, 0.6F));
    } else if (slot == "Wrists") {
        // A plain cuff with a trim band near either end; the bands stick out by one pixel on both
        // sides.
        fill_rect(img, V(14, 12), V(50, 52), body);
        fill_rect(img, V(13, 14), V(51, 20), trim);
        fill_rect(img, V(13, 44), V(51, 50), trim);
        if (kind == game::ArmorKind::Studded) {
            for (float x : {22.0F, 32.0F, 42.0F}) fill_circle(img, V(x, 32), 2.5F, kSteel);
        }
    }
}

void axe(Image& img) {
    draw_line(img, V(14, 54), V(44, 14), 5.0F, kWood);
    fill_polygon(img, {V(36, 10), V(56, 6), V(58, 30), V(44, 26)}, kSteel);
    // The darker block marks where the head is fixed to the handle.
    fill_rect(img, V(36, 10), V(46, 22), darker(kSteel));
}

void pickaxe(Image& img) {
    draw_line(img, V(14, 56), V(40, 18), 5.0F, kWood);
    fill_polygon(img, {V(12, 20), V(30, 8), V(44, 8), V(58, 24), V(42, 16), V(28, 16)}, kSteel);
}

void bread(Image& img) {
    fill_ellipse(img, V(32, 36), V(26, 16), rgb(0.78F, 0.5F, 0.22F));
    fill_ellipse(img, V(32, 32), V(23, 12), rgb(0.88F, 0.62F, 0.3F));
    // Slanted light strokes stand for the cuts in the crust.
    for (float x : {20.0F, 30.0F, 40.0F})
        draw_line(img, V(x, 28), V(x + 6, 38), 2.0F, rgb(0.95F, 0.85F, 0.6F));
}

void cheese(Image& img) {
    fill_polygon(img, {V(8, 46), V(56, 22), V(56, 48), V(8, 54)}, rgb(0.95F, 0.78F, 0.25F));
    // The lighter triangle is the top face and gives the wedge its depth.
    fill_polygon(img, {V(8, 46), V(56, 22), V(44, 18)}, rgb(1.0F, 0.88F, 0.45F));
    for (V hole : {V(20, 48), V(36, 42), V(48, 36), V(46, 46)})
        fill_circle(img, hole, 3.0F, rgb(0.8F, 0.6F, 0.15F));
}

// A coin with its rim and stamp in `metal`; the face a little lighter.
void coin(Image& img, glm::vec4 metal = rgb(0.85F, 0.65F, 0.15F)) {
    // The inner disc leaves a ring of 4 pixels as the rim. The stamp reuses the rim's colour, so
    // one argument recolours the whole coin except for its highlight.
    fill_circle(img, V(32, 32), 22.0F, metal);
    fill_circle(img, V(32, 32), 18.0F, lighter(metal, 0.2F));
    fill_rect(img, V(29, 20), V(35, 44), metal);
    fill_circle(img, V(26, 24), 3.0F, rgb(1.0F, 0.97F, 0.8F));
}

void stone(Image& img) {
    fill_polygon(img, {V(10, 40), V(18, 20), V(34, 12), V(50, 18), V(56, 38), V(46, 52), V(20, 52)},
                 rgb(0.55F, 0.54F, 0.52F));
    // A lighter facet near the top makes the light seem to come from above.
    fill_polygon(img, {V(18, 22), V(34, 14), V(48, 20), V(36, 30)}, rgb(0.7F, 0.69F, 0.67F));
    draw_line(img, V(30, 34), V(42, 44), 1.5F, rgb(0.35F, 0.34F, 0.33F));
}

void log(Image& img) {
    fill_polygon(img, {V(8, 30), V(44, 14), V(54, 34), V(18, 50)}, rgb(0.45F, 0.3F, 0.15F));
    draw_line(img, V(14, 36), V(46, 22), 1.5F, rgb(0.32F, 0.2F, 0.1F));
    // Two ovals form the cut end with its inner ring; they cover the bark's right edge.
    fill_ellipse(img, V(49, 24), V(7, 10.5F), rgb(0.85F, 0.7F, 0.45F));
    fill_ellipse(img, V(49, 24), V(3.5F, 5.5F), rgb(0.7F, 0.52F, 0.3F));
}

enum class DeedKind { House, Chapel, Tavern };

// All deeds share the sheet and the seal; the kind decides the building in between. The seal is
// painted last so that it lies over the lower roll.
void deed(Image& img, DeedKind kind) {
    fill_rect(img, V(10, 8), V(54, 56), rgb(0.93F, 0.86F, 0.68F));
    fill_rect(img, V(8, 6), V(56, 11), rgb(0.8F, 0.7F, 0.5F));
    fill_rect(img, V(8, 53), V(56, 58), rgb(0.8F, 0.7F, 0.5F));
    const glm::vec4 ink = rgb(0.35F, 0.22F, 0.12F);
    switch (kind) {
        case DeedKind::House:
            // Walls come first and the roof after them, because the roof overlaps their top.
            fill_rect(img, V(22, 30), V(42, 46), ink);
            fill_polygon(img, {V(18, 31), V(32, 18), V(46, 31)}, rgb(0.7F, 0.2F, 0.15F));
            break;
        case DeedKind::Chapel:
            fill_rect(img, V(20, 32), V(44, 46), ink);
            fill_polygon(img, {V(18, 33), V(32, 22), V(46, 33)}, rgb(0.3F, 0.35F, 0.5F));
            fill_rect(img, V(29, 14), V(35, 24), ink);
            // The cross is two gold bars, and its upright overlaps the top of the tower so that it
            // stands on it.
            fill_rect(img, V(30.5F, 8), V(33.5F, 16), rgb(0.85F, 0.65F, 0.15F));
            fill_rect(img, V(28, 10), V(36, 12.5F), rgb(0.85F, 0.65F, 0.15F));
            break;
        case DeedKind::Tavern:
            fill_rect(img, V(14, 28), V(50, 46), ink);
            fill_polygon(img, {V(12, 29), V(20, 20), V(44, 20), V(52, 29)}, rgb(0.7F, 0.2F, 0.15F));
            fill_rect(img, V(38, 32), V(46, 40), rgb(0.95F, 0.8F, 0.3F));
            break;
    }
    fill_circle(img, V(46, 50), 5.0F, rgb(0.75F, 0.1F, 0.1F));
}

void fist(Image& img) {
    const glm::vec4 skin = rgb(0.9F, 0.7F, 0.55F);
    fill_rect(img, V(16, 22), V(46, 50), skin);
    for (int f = 0; f < 4; ++f) {
        const float x = 16.0F + 7.5F * static_cast<float>(f);
        // Knuckles are 7.5 apart but 8.4 wide, so they run into one another; the dark line after
        // each one separates it from the next.
        fill_ellipse(img, V(x + 3.75F, 22), V(4.2F, 6.0F), skin);
        draw_line(img, V(x + 7.5F, 18), V(x + 7.5F, 30), 1.2F, darker(skin));
    }
    fill_ellipse(img, V(20, 38), V(9, 6), lighter(skin, 0.1F));
    draw_line(img, V(14, 38), V(28, 36), 1.2F, darker(skin));
    fill_rect(img, V(18, 50), V(44, 58), rgb(0.45F, 0.3F, 0.18F));
}

void campfire(Image& img) {
    fill_polygon(img, {V(32, 6), V(46, 30), V(42, 46), V(22, 46), V(18, 30)}, rgb(0.95F, 0.45F, 0.1F));
    fill_polygon(img, {V(32, 18), V(40, 34), V(38, 46), V(26, 46), V(24, 34)}, rgb(1.0F, 0.85F, 0.3F));
    // The logs are crossed over the foot of the flames, which seem to rise from behind them.
    draw_line(img, V(10, 54), V(50, 44), 6.0F, rgb(0.45F, 0.3F, 0.15F));
    draw_line(img, V(14, 44), V(54, 54), 6.0F, rgb(0.5F, 0.33F, 0.17F));
}

// Armour kind is tested first, and such an item must also have a slot, since it is read without a
// check. A cloak is recognised by its slot, after the hand kinds. Gear that matches nothing keeps
// an empty drawing.
Image gear_icon(const game::ItemDef& item) {
    Image img = blank();
    const int level = item.item_level;
    if (item.armor_kind) {
        armour(img, *item.armor_kind, *item.slot, level);
    } else if (item.hand_kind == game::HandKind::Sword) {
        sword(img, level, false);
    } else if (item.hand_kind == game::HandKind::Dagger) {
        sword(img, level, true);
    } else if (item.hand_kind == game::HandKind::Staff) {
        staff(img, level);
    } else if (item.hand_kind == game::HandKind::Shield) {
        shield(img, level);
    } else if (item.slot && *item.slot == "Back") {
        cloak(img, level);
    }
    // The level colours the item as well as the disc behind it.
    return finish(img, level);
}

Image item_icon(const game::ItemDef& item) {
    Image img = blank();
    switch (item.kind) {
        case game::ItemKind::Bread:
            bread(img);
            break;
        case game::ItemKind::Cheese:
            cheese(img);
            break;
        case game::ItemKind::GoldCoin:
            coin(img);
            break;
        case game::ItemKind::Pickaxe:
            pickaxe(img);
            break;
        case game::ItemKind::Axe:
            axe(img);
            break;
        case game::ItemKind::Stone:
            stone(img);
            break;
        case game::ItemKind::Log:
            log(img);
            break;
        case game::ItemKind::HouseDeed:
            deed(img, DeedKind::House);
            break;
        case game::ItemKind::ChapelDeed:
            deed(img, DeedKind::Chapel);
            break;
        case game::ItemKind::TavernDeed:
            deed(img, DeedKind::Tavern);
            break;
        case game::ItemKind::Gear:
            // Returns at once because gear_icon has already applied finish with the item's level;
            // falling through would outline the picture a second time.
            return gear_icon(item);
    }
    return finish(img, 0);
}

}  // namespace

void generate_icons(const std::filesystem::path& assets) {
    const auto folder = assets / "textures" / "items";
    std::set<std::string> written;
    for (const auto& item : game::all_items()) {
        // Items may share an icon name. The first one in the table decides the picture and later
        // ones are skipped, so the order of the table matters when their levels differ.
        if (!written.insert(item.icon).second) continue;
        write_png(item_icon(item), folder / (item.icon + ".png"));
    }
    // This and the icons after it are painted here directly, under fixed file names, and do not go
    // through the written set.
    Image fist_icon = blank();
    fist(fist_icon);
    write_png(finish(fist_icon, 0), folder / "Fist01.png");
    // The purse shows silver and copper beside the gold coin item.
    for (const auto& [name, metal] : {std::pair{"SilverCoin", rgb(0.62F, 0.64F, 0.68F)},
                                      std::pair{"CopperCoin", rgb(0.72F, 0.42F, 0.22F)}}) {
        // A fresh canvas for each metal, so nothing of the previous coin is left behind.
        Image coin_icon = blank();
        coin(coin_icon, metal);
        write_png(finish(coin_icon, 0), folder / (std::string(name) + ".png"));
    }
    Image fire_icon = blank();
    campfire(fire_icon);
    // Level 0 again: an outline but no tier disc, as for the other icons without a quality tier.
    write_png(finish(fire_icon, 0), folder / "Campfire.png");
}

}  // namespace asset_gen
