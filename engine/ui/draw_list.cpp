/*
 * Turns a laid-out UI tree into a flat quad array plus draw commands, without touching GL.
 * build_draw_data walks the nodes bottom first and lets the paint functions build each part in a
 * shared scratch vector, which they hand to Batcher::add. The batcher gathers parts into batches,
 * and finish joins those into the output once the walk is over, so quad ranges exist only then.
 * The scratch vectors are thread-local and keep their memory from one build to the next.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/draw_order.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

std::uint32_t pack_color(const Color& c) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

Color unpack_color(std::uint32_t packed) {
    auto channel = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
    return {channel(0), channel(8), channel(16), channel(24)};
}

namespace {

// The comparisons are strict: rectangles that merely share an edge do not overlap, so a part can
// still be batched past its direct neighbour.
bool overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

Rect unite(const Rect& a, const Rect& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// A command being gathered, with the union of what it paints.
struct Batch {
    Rect clip;
    TextureKind kind = TextureKind::None;
    std::uint64_t texture = 0;
    Rect bounds;
    std::vector<UiQuad> quads;
};

struct Batcher {
    std::vector<Batch>& batches;  // scratch kept between builds; only the first `used` count
    std::size_t used = 0;

    // Adds the quads of one part (all with one texture and clip) to the earliest command they can join.
    void add(const Rect& clip, TextureKind kind, std::uint64_t texture, const std::vector<UiQuad>& quads) {
        if (quads.empty()) return;
        glm::vec4 extent = quads.front().rect;
        for (const UiQuad& q : quads) {
            extent.x = std::min(extent.x, q.rect.x);
            extent.y = std::min(extent.y, q.rect.y);
            extent.z = std::max(extent.z, q.rect.z);
            extent.w = std::max(extent.w, q.rect.w);
        }
        // Only what survives the clip can cover other parts, so overlap is tested with the clipped
        // extent.
        const Rect bounds = intersect(Rect{{extent.x, extent.y}, {extent.z, extent.w}}, clip);
        std::size_t target = used;
        // Searches from the newest command backwards, lowering the target at each one that fits.
        // Sharing is checked before overlap because a part may join the very command it overlaps:
        // its quads are appended after those already there. With one clip, command 0 holding an
        // icon texture and command 1 glyphs, another quad of that icon clear of both joins 0; if
        // it overlaps 1, the search stops there and command 2 is opened.
        for (std::size_t k = used; k-- > 0;) {
            const Batch& b = batches[k];
            const bool shares = kind == TextureKind::None || b.kind == TextureKind::None ||
                                (b.kind == kind && b.texture == texture);
            if (b.clip == clip && shares) target = k;
            if (overlaps(b.bounds, bounds)) break;  // painting before it would put the part beneath it
        }
        if (target == used) {
            // Batches past `used` are leftovers of earlier builds, so the fields are reset here
            // while the quad vector keeps its capacity.
            if (batches.size() == used) batches.emplace_back();
            Batch& fresh = batches[used++];
            fresh.clip = clip;
            fresh.kind = TextureKind::None;
            fresh.texture = 0;
            fresh.bounds = bounds;
            fresh.quads.clear();
        }
        Batch& b = batches[target];
        // A box leaves the command's texture alone; a textured part gives its own to a command
        // that held only boxes.
        if (kind != TextureKind::None) {
            b.kind = kind;
            b.texture = texture;
        }
        b.bounds = unite(b.bounds, bounds);
        b.quads.insert(b.quads.end(), quads.begin(), quads.end());
    }

    void finish(DrawData& out) {
        out.quads.clear();
        out.commands.clear();
        for (std::size_t k = 0; k < used; ++k) {
            const Batch& b = batches[k];
            // The range starts after the quads already written: batches of 3 and 5 quads give
            // first 0, count 3 and first 3, count 5.
            out.commands.push_back({b.clip, b.kind, b.texture, static_cast<std::uint32_t>(out.quads.size()),
                                    static_cast<std::uint32_t>(b.quads.size())});
            out.quads.insert(out.quads.end(), b.quads.begin(), b.quads.end());
        }
    }
};

bool visible(const Color& c) {
    return c.a > 0.0f;
}

void paint_box(Batcher& batcher, std::vector<UiQuad>& part, const UiNode& n) {
    const LayoutResult& r = n.result;
    const Visuals& v = n.visuals;
    const bool has_border =
        visible(v.border_color) && (n.border_start != glm::vec2(0.0f) || n.border_end != glm::vec2(0.0f));
    if (!visible(v.background) && !has_border) return;
    UiQuad q;
    q.kind = static_cast<float>(PrimitiveKind::Box);
    q.rect = {r.position, r.position + r.size};
    q.color = pack_color(v.background);
    // Radii larger than half the shorter side would bend the shape; clamp them like CSS does.
    const float limit = std::min(r.size.x, r.size.y) * 0.5f;
    q.radii = glm::min(
        glm::vec4(v.radius.top_left, v.radius.top_right, v.radius.bottom_right, v.radius.bottom_left),
        glm::vec4(limit));
    // Without a border, border_color stays 0, and its zero alpha makes the shader skip the border
    // band.
    if (has_border) {
        q.border = {n.border_start.x, n.border_start.y, n.border_end.x, n.border_end.y};
        q.border_color = pack_color(v.border_color);
    }
    part.assign(1, q);
    batcher.add(r.clip, TextureKind::None, 0, part);
}

void paint_image(Batcher& batcher, std::vector<UiQuad>& part, const UiNode& n) {
    const ImageContent& image = *n.visuals.image;
    if (image.texture == 0 || !visible(image.tint)) return;
    UiQuad q;
    q.kind = static_cast<float>(PrimitiveKind::Image);
    q.color = pack_color(image.tint);
    // Stretched over the content box.
    const glm::vec2 min = n.result.position + n.content_start;
    q.rect = {min, min + n.result.visible_size};
    q.uv = {0.0f, 0.0f, 1.0f, 1.0f};
    part.assign(1, q);
    batcher.add(n.result.clip, TextureKind::Image, image.texture, part);
}

void paint_text(Batcher& batcher, std::vector<UiQuad>& part, UiNode& n, Font& font, float scale_factor) {
    const TextContent& text = *n.text;
    if (text.text.empty()) return;
    // Wrap at the unsnapped inner width the layout measured with, so lines break where they were measured.
    const float width = std::max(n.size.x - n.frame.x, 0.0f) + 0.01f;
    thread_local TextBlock block;
    layout_shaped(shape_text(font, text.text, text.font_size, scale_factor, n.shaped), width, text.justify,
                  scale_factor, block);
    const glm::vec2 origin = n.result.position + n.content_start;
    part.clear();
    auto emit = [&](glm::vec2 offset, const Color& color) {
        if (!visible(color)) return;
        UiQuad q;
        q.kind = static_cast<float>(PrimitiveKind::Glyph);
        q.color = pack_color(color);
        for (const PlacedGlyph& g : block.glyphs) {
            // Glyphs with no bitmap in the atlas, such as a space or one that did not fit, have
            // nothing to sample.
            if (g.atlas_size.x == 0) continue;
            const glm::vec2 min = origin + offset + g.position;
            q.rect = {min, min + g.size};
            q.uv = {glm::vec2(g.atlas_origin), glm::vec2(g.atlas_origin + g.atlas_size)};
            part.push_back(q);
        }
    };
    // The shadow goes in first so that the text's own quads land on top of it within the same
    // command.
    if (text.shadow) emit(text.shadow->offset, text.shadow->color);
    emit(glm::vec2(0.0f), text.color);
    batcher.add(n.result.clip, TextureKind::Glyphs, 0, part);
}

}  // namespace

void build_draw_data(UiTree& tree, Font* font, DrawData& out) {
    thread_local std::vector<Batch> batches;
    thread_local std::vector<UiQuad> part;
    Batcher batcher{batches};
    for (NodeId id : draw_order(tree)) {
        UiNode& n = tree.nodes[id.index];
        if (visible_rect(n.result).empty()) continue;
        paint_box(batcher, part, n);
        if (n.visuals.image) paint_image(batcher, part, n);
        if (n.text && font) paint_text(batcher, part, n, *font, tree.scale_factor);
    }
    batcher.finish(out);
    out.viewport = tree.viewport;
    out.scale_factor = tree.scale_factor;
    out.paint_revision = tree.paint_revision;
}

}  // namespace engine::ui
