/*
 * Draws the inventory and character window buttons as 64 x 64 pictures on a clear background and
 * writes them under textures/gui. Shapes are painted back to front, and the dark outline goes on
 * last, when the silhouette is complete.
 */
#include "families.h"
#include "image.h"

namespace asset_gen {

namespace {

using V = glm::vec2;

// The round HUD buttons: a backpack for the inventory, a breastplate for the character window.
Image backpack() {
    Image img = make_image(64, 64, {0, 0, 0, 0});
    const glm::vec4 leather = rgb(0.6F, 0.4F, 0.2F);
    draw_line(img, V(24, 14), V(24, 6), 4.0F, rgb(0.4F, 0.26F, 0.12F));
    draw_line(img, V(40, 14), V(40, 6), 4.0F, rgb(0.4F, 0.26F, 0.12F));
    draw_line(img, V(24, 6), V(40, 6), 4.0F, rgb(0.4F, 0.26F, 0.12F));
    fill_rect(img, V(12, 14), V(52, 58), leather);
    fill_ellipse(img, V(32, 16), V(20, 8), leather);
    fill_rect(img, V(12, 14), V(52, 30), rgb(0.5F, 0.32F, 0.15F));
    fill_rect(img, V(20, 38), V(44, 54), rgb(0.5F, 0.32F, 0.15F));
    // The clasp spans rows 26 to 34, across the flap's lower edge at 30, so it must follow the
    // flap.
    fill_rect(img, V(29, 26), V(35, 34), rgb(0.9F, 0.75F, 0.3F));
    add_outline(img, 1.6F, rgb(0.07F, 0.05F, 0.04F));
    return img;
}

Image breastplate() {
    Image img = make_image(64, 64, {0, 0, 0, 0});
    const glm::vec4 steel = rgb(0.75F, 0.78F, 0.84F);
    fill_polygon(
        img,
        {V(10, 12), V(24, 8), V(32, 14), V(40, 8), V(54, 12), V(48, 30), V(46, 56), V(18, 56), V(16, 30)},
        steel);
    // The first three points repeat the neckline of the steel shape, so the collar fits its edge
    // without a gap.
    fill_polygon(img, {V(24, 8), V(32, 14), V(40, 8), V(36, 18), V(28, 18)}, rgb(0.3F, 0.3F, 0.35F));
    draw_line(img, V(32, 20), V(32, 50), 2.5F, rgb(0.55F, 0.58F, 0.64F));
    // At these rows the sides lie near x = 17 and x = 47, so the belt ends just inside the steel.
    fill_rect(img, V(18, 44), V(46, 48), rgb(0.9F, 0.72F, 0.25F));
    fill_ellipse(img, V(24, 28), V(5, 7), rgb(0.92F, 0.94F, 0.98F));
    add_outline(img, 1.6F, rgb(0.07F, 0.05F, 0.04F));
    return img;
}

}  // namespace

void generate_window_art(const std::filesystem::path& assets) {
    write_png(backpack(), assets / "textures" / "gui" / "BackPack.png");
    write_png(breastplate(), assets / "textures" / "gui" / "Chest.png");
}

}  // namespace asset_gen
