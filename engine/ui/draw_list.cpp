#include "engine/ui/draw_list.h"

#include <algorithm>

#include "engine/ui/draw_order.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {
namespace {

glm::vec4 rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

struct ListWriter {
    DrawList& list;

    // Starts a new command unless the previous one shares clip and texture.
    void use(const Rect& clip, TextureKind kind, std::uint64_t texture) {
        if (!list.commands.empty()) {
            const DrawCommand& last = list.commands.back();
            if (last.clip == clip && last.texture_kind == kind && last.texture == texture) return;
        }
        list.commands.push_back({clip, kind, texture, static_cast<std::uint32_t>(list.indices.size()), 0});
    }

    // Four vertices in the order top-left, top-right, bottom-right, bottom-left.
    void quad(const UiVertex& proto, glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max) {
        const auto base = static_cast<std::uint32_t>(list.vertices.size());
        const glm::vec2 centre = (min + max) * 0.5f;
        const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
        const glm::vec2 uvs[4] = {uv_min, {uv_max.x, uv_min.y}, uv_max, {uv_min.x, uv_max.y}};
        for (int i = 0; i < 4; ++i) {
            UiVertex v = proto;
            v.position = corners[i];
            v.uv = uvs[i];
            v.local = corners[i] - centre;
            list.vertices.push_back(v);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
        list.commands.back().index_count += 6;
    }
};

bool visible(const Color& c) {
    return c.a > 0.0f;
}

void paint_box(ListWriter& w, const UiNode& n) {
    const LayoutResult& r = n.result;
    const Visuals& v = n.visuals;
    const bool has_border =
        visible(v.border_color) && (n.border_start != glm::vec2(0.0f) || n.border_end != glm::vec2(0.0f));
    if (!visible(v.background) && !has_border) return;
    UiVertex proto;
    proto.kind = static_cast<float>(PrimitiveKind::Box);
    proto.color = rgba(v.background);
    proto.half_size = r.size * 0.5f;
    // Radii larger than half the shorter side would bend the shape; clamp them like CSS does.
    const float limit = std::min(r.size.x, r.size.y) * 0.5f;
    proto.radii = glm::min(
        glm::vec4(v.radius.top_left, v.radius.top_right, v.radius.bottom_right, v.radius.bottom_left),
        glm::vec4(limit));
    if (has_border) {
        proto.border = {n.border_start.x, n.border_start.y, n.border_end.x, n.border_end.y};
        proto.border_color = rgba(v.border_color);
    }
    w.use(r.clip, TextureKind::None, 0);
    w.quad(proto, r.position, r.position + r.size, glm::vec2(0.0f), glm::vec2(0.0f));
}

void paint_image(ListWriter& w, const UiNode& n) {
    const ImageContent& image = *n.visuals.image;
    if (image.texture == 0 || !visible(image.tint)) return;
    UiVertex proto;
    proto.kind = static_cast<float>(PrimitiveKind::Image);
    proto.color = rgba(image.tint);
    // Stretched over the content box.
    const glm::vec2 min = n.result.position + n.content_start;
    const glm::vec2 max = min + n.result.visible_size;
    w.use(n.result.clip, TextureKind::Image, image.texture);
    w.quad(proto, min, max, {0.0f, 0.0f}, {1.0f, 1.0f});
}

void paint_text(ListWriter& w, const UiNode& n, Font& font, float scale_factor) {
    const TextContent& text = *n.text;
    if (text.text.empty()) return;
    // Wrap at the unsnapped inner width the layout measured with, so lines break where they were measured.
    const float width = std::max(n.size.x - n.frame.x, 0.0f) + 0.01f;
    const TextBlock block = layout_text(font, text.text, text.font_size, width, text.justify, scale_factor);
    const glm::vec2 origin = n.result.position + n.content_start;
    const glm::vec2 atlas_size(static_cast<float>(font.atlas.width), static_cast<float>(font.atlas.height));
    w.use(n.result.clip, TextureKind::Glyphs, 0);
    auto emit = [&](glm::vec2 offset, const Color& color) {
        if (!visible(color)) return;
        UiVertex proto;
        proto.kind = static_cast<float>(PrimitiveKind::Glyph);
        proto.color = rgba(color);
        for (const PlacedGlyph& g : block.glyphs) {
            if (g.atlas_size.x == 0) continue;
            const glm::vec2 min = origin + offset + g.position;
            w.quad(proto, min, min + g.size, glm::vec2(g.atlas_origin) / atlas_size,
                   glm::vec2(g.atlas_origin + g.atlas_size) / atlas_size);
        }
    };
    if (text.shadow) emit(text.shadow->offset, text.shadow->color);
    emit(glm::vec2(0.0f), text.color);
}

}  // namespace

void build_draw_data(const UiTree& tree, Font* font, DrawData& out) {
    const std::vector<DrawLayer> layers = draw_order(tree);
    out.viewport = tree.viewport;
    out.scale_factor = tree.scale_factor;
    out.paint_revision = tree.paint_revision;
    out.layers.resize(layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l) {
        DrawList& list = out.layers[l];
        list.vertices.clear();
        list.indices.clear();
        list.commands.clear();
        ListWriter w{list};
        for (NodeId id : layers[l].nodes) {
            const UiNode& n = tree.nodes[id.index];
            if (visible_rect(n.result).empty()) continue;
            paint_box(w, n);
            if (n.visuals.image) paint_image(w, n);
            if (n.text && font) paint_text(w, n, *font, tree.scale_factor);
        }
        std::erase_if(list.commands, [](const DrawCommand& c) { return c.index_count == 0; });
    }
}

}  // namespace engine::ui
