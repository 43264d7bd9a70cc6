#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The algorithm, per node (`compute`):
//   1. Resolve the node's own size: a size fixed by the parent (stretch, grow, insets) wins, then the
//      style's px or % (of the containing block) clamped by min/max; otherwise it stays open (auto). No
//      size is smaller than the node's padding plus border. A height is definite when the style fixes it
//      or the parent says so (stretched, or flexed in a column of definite height); percentages of an
//      indefinite height behave as auto, while widths always resolve against the final width.
//   2. Text leaves measure their text, wrapped within the inner width (or the available width).
//   3. Collect the in-flow children and their flex basis (main size from the style, else from content).
//   4. Settle an open main size first: the items' sum (a wrapping row takes its fit-content width:
//      the sum, capped by the available width but never below the widest item), clamped by min/max,
//      so items can grow into a size a minimum enlarged. Then break the items into lines, once, at that
//      size (only with wrap; an open column height breaks only at its max-height).
//   5. Grow: share positive free space in proportion to flex-grow (a sum of factors below 1 hands out
//      only that fraction of it); clamp to min/max.
//   6. Cross sizes: from the style, by stretching to the line, or from content. Only a container without
//      wrap and with a known cross size makes its one line as large as itself.
//   7. Auto cross size of the node from its lines. A measuring call stops here.
//   8. Place the lines and items (justify, align), lay each child out for real, record the content size.
//   9. Absolute children inside the padding box: from their insets (the space between two insets is
//      floored at zero before margins come off), else where justify and align would put a sole item.
// A final walk turns parent-relative offsets into window positions, applies scroll offsets, clips and
// pixel snapping. Results of a node are cached by their inputs, so clean subtrees are skipped.
//
// Not supported: flex-shrink (items never shrink below their basis), flex-basis as its own property,
// align-content (lines stack at the cross start), auto margins, order, reverse directions, baseline
// alignment, aspect ratios, intrinsic image sizes and min-content sizes (the widest item stands in for a
// wrapping row's). Deliberate differences: grow clamping makes one pass (space an item cannot take
// because of its max size is not handed on to the others); clipping and scrolling containers centre
// or end-align overflowing content safely (never before the start); positions and sizes are snapped to
// physical pixels. Text nodes lay out no children.

namespace engine::ui {
namespace {

constexpr float kOpen = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool defined(float v) {
    return !std::isnan(v);
}
bool same(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
bool same(glm::vec2 a, glm::vec2 b) {
    return same(a.x, b.x) && same(a.y, b.y);
}

float resolve(Val v, float basis) {
    switch (v.kind) {
        case Val::Kind::Px:
            return v.value;
        case Val::Kind::Percent:
            return defined(basis) ? basis * v.value / 100.0f : kOpen;
        case Val::Kind::Auto:
            break;
    }
    return kOpen;
}

float resolve_or_zero(Val v, float basis) {
    const float r = resolve(v, basis);
    return defined(r) ? r : 0.0f;
}

// The minimum wins over the maximum, as in CSS; no box is smaller than its padding plus border.
float clamp_size(float v, float lo, float hi, float floor = 0.0f) {
    if (!defined(v)) return v;
    if (defined(hi)) v = std::min(v, hi);
    if (defined(lo)) v = std::max(v, lo);
    return std::max(v, std::max(floor, 0.0f));
}

struct Sides {
    glm::vec2 start{0.0f};  // left, top
    glm::vec2 end{0.0f};    // right, bottom
    glm::vec2 sum() const { return start + end; }
};

// Percentages of padding, margin and border refer to the containing block's width, as in CSS.
Sides resolve_sides(const Edges& e, float width_basis) {
    return {{resolve_or_zero(e.left, width_basis), resolve_or_zero(e.top, width_basis)},
            {resolve_or_zero(e.right, width_basis), resolve_or_zero(e.bottom, width_basis)}};
}

struct MinMax {
    glm::vec2 min;
    glm::vec2 max;
};

MinMax resolve_min_max(const Style& s, glm::vec2 parent) {
    return {{resolve(s.min_width, parent.x), resolve(s.min_height, parent.y)},
            {resolve(s.max_width, parent.x), resolve(s.max_height, parent.y)}};
}

AlignItems item_alignment(AlignItems parent, AlignSelf child) {
    switch (child) {
        case AlignSelf::Auto:
            return parent;
        case AlignSelf::Start:
            return AlignItems::Start;
        case AlignSelf::Center:
            return AlignItems::Center;
        case AlignSelf::End:
            return AlignItems::End;
        case AlignSelf::Stretch:
            return AlignItems::Stretch;
    }
    return parent;
}

// Where an item starts within `free` space along the main axis.
float justify_offset(JustifyContent justify, float free) {
    switch (justify) {
        case JustifyContent::Center:
            return free / 2.0f;
        case JustifyContent::End:
            return free;
        case JustifyContent::Start:
        case JustifyContent::SpaceBetween:
            break;
    }
    return 0.0f;
}

// Where an item starts within `free` space along the cross axis.
float align_offset(AlignItems align, float free) {
    switch (align) {
        case AlignItems::Center:
            return free / 2.0f;
        case AlignItems::End:
            return free;
        case AlignItems::Start:
        case AlignItems::Stretch:
            break;
    }
    return 0.0f;
}

bool in_flow(const UiNode& n) {
    return n.fixed.display != Display::None && n.fixed.position_type == PositionType::Relative;
}

Sides sides(glm::vec4 v) {
    return {{v.x, v.y}, {v.z, v.w}};
}

struct Item {
    UiNode* node = nullptr;
    NodeId id;
    MinMax min_max;
    Sides margin;
    glm::vec2 frame{0.0f};      // padding plus border: the smallest border box
    float cross_style = kOpen;  // the cross size the style gives, if definite
    AlignItems align = AlignItems::Stretch;
    glm::vec2 size{kOpen};      // border box, filled in steps 3 to 6
    glm::vec2 measured{kOpen};  // the content size found in step 3, if it was measured
    float grow = 0.0f;
    bool stretch = false;
    glm::vec2 outer() const { return size + margin.sum(); }
    float clamp(int axis, float v) const {
        return clamp_size(v, min_max.min[axis], min_max.max[axis], frame[axis]);
    }
};

struct Line {
    std::size_t begin = 0, end = 0;  // item range
    float main = 0.0f;               // sum of outer main sizes and gaps
    float cross = 0.0f;
};

struct Layouter {
    UiTree& tree;
    const LayoutContext& context;
    // Scratch stacks shared by the recursion, kept between passes so layout allocates nothing once warm.
    std::vector<Item>& items;
    std::vector<Line>& lines;

    glm::vec2 compute(NodeId id, glm::vec2 known, glm::vec2 parent, float available, bool perform,
                      bool definite_height);
    glm::vec2 measure_text(UiNode& n, float max_width) const {
        if (!context.measure_text || !n.text) return glm::vec2(0.0f);
        return context.measure_text(*n.text, n.shaped, max_width);
    }
    void place_absolute(UiNode& n, glm::vec2 size, const Sides& border, const Sides& padding);
};

bool cache_hit(const LayoutCache& c, const UiNode& n, std::uint32_t pass, glm::vec2 known, glm::vec2 parent,
               float available, bool definite_height) {
    return c.valid && (!n.dirty || c.pass == pass) && same(c.known, known) && same(c.parent, parent) &&
           same(c.available, available) && c.definite_height == definite_height;
}

// `known`: sizes the parent has fixed; `definite_height`: whether a known height is definite (it is a
// percentage basis for the children). `parent` is the containing block's definite size (NaN: indefinite).
glm::vec2 Layouter::compute(NodeId id, glm::vec2 known, glm::vec2 parent, float available, bool perform,
                            bool definite_height) {
    UiNode& n = tree.nodes[id.index];
    const Style& s = n.style;
    // Inputs that cannot change the result are left out of the cache key: the parent's size matters only
    // to percentages, the available width only while the node's own width is open.
    const glm::vec2 key_parent = n.percent_style ? parent : glm::vec2(kOpen);
    const float key_available = defined(known.x) || defined(n.fixed.size.x) ? kOpen : available;
    definite_height = definite_height && defined(known.y);
    const std::uint32_t pass = tree.layout_pass;
    if (cache_hit(n.laid_out, n, pass, known, key_parent, key_available, definite_height))
        return n.laid_out.size;
    if (!perform) {
        for (const LayoutCache& c : n.measured) {
            if (cache_hit(c, n, pass, known, key_parent, key_available, definite_height)) return c.size;
        }
    }

    // 1. Own size. Styles without percentages were resolved when they were set.
    const FixedLengths& f = n.fixed;
    const bool fixed = !n.percent_style;
    const MinMax mm = fixed ? MinMax{f.min, f.max} : resolve_min_max(s, parent);
    const Sides padding = fixed ? sides(f.padding) : resolve_sides(s.padding, parent.x);
    const Sides border = fixed ? sides(f.border) : resolve_sides(s.border, parent.x);
    const glm::vec2 frame = padding.sum() + border.sum();
    const glm::vec2 style_size =
        fixed ? f.size : glm::vec2(resolve(s.width, parent.x), resolve(s.height, parent.y));
    definite_height = definite_height || defined(style_size.y);
    glm::vec2 size = known;
    for (int axis = 0; axis < 2; ++axis) {
        if (!defined(size[axis])) {
            size[axis] = clamp_size(style_size[axis], mm.min[axis], mm.max[axis], frame[axis]);
        } else {
            size[axis] = std::max(size[axis], frame[axis]);
        }
    }
    // The width content may use when the node's own width is open: the parent's offer, capped by max-width.
    const float open_width = (defined(mm.max.x) ? std::min(available, mm.max.x) : available) - frame.x;

    auto finish = [&](glm::vec2 final_size, glm::vec2 content) {
        LayoutCache& c = perform ? n.laid_out : n.measured[n.next_measured++ % n.measured.size()];
        c = {true, pass, known, key_parent, key_available, definite_height, final_size};
        if (perform) {
            n.size = final_size;
            n.content_size = content;
            n.border_start = border.start;
            n.border_end = border.end;
            n.frame = frame;
            n.content_start = border.start + padding.start;
            n.dirty = false;
        }
        return final_size;
    };

    // 2. Text leaves.
    if (n.has_text) {
        const float wrap = defined(size.x) ? size.x - frame.x : open_width;
        const glm::vec2 text = measure_text(n, std::max(wrap, 0.0f));
        if (!defined(size.x)) size.x = clamp_size(text.x + frame.x, mm.min.x, mm.max.x, frame.x);
        if (!defined(size.y)) size.y = clamp_size(text.y + frame.y, mm.min.y, mm.max.y, frame.y);
        return finish(size, text);
    }

    // A measuring call on a node whose size is fully known needs nothing from its children, and a node
    // without children is all frame.
    if (!perform && defined(size.x) && defined(size.y)) return finish(size, glm::vec2(0.0f));
    if (n.children.empty()) {
        for (int axis = 0; axis < 2; ++axis) {
            if (!defined(size[axis]))
                size[axis] = clamp_size(frame[axis], mm.min[axis], mm.max[axis], frame[axis]);
        }
        return finish(size, glm::vec2(0.0f));
    }

    const int main = s.flex_direction == FlexDirection::Row ? 0 : 1;
    const int cross = 1 - main;
    glm::vec2 inner{defined(size.x) ? size.x - frame.x : kOpen, defined(size.y) ? size.y - frame.y : kOpen};
    // What percentages of the children refer to: widths always, heights only when definite.
    const glm::vec2 basis{inner.x, definite_height ? inner.y : kOpen};
    // The width children may take when ours is open; heights are never bounded from above.
    const glm::vec2 offer{defined(inner.x) ? inner.x : std::max(open_width, 0.0f), kInf};
    const glm::vec2 gaps{resolve_or_zero(s.column_gap, inner.x), resolve_or_zero(s.row_gap, inner.y)};
    const float main_gap = gaps[main];
    const float cross_gap = gaps[cross];
    const bool wrap = s.flex_wrap == FlexWrap::Wrap;
    // Whether a size the parent fixed for a child along an axis is definite for the child's children.
    const bool main_definite = main == 0 || definite_height;

    // 3. In-flow children and their flex basis.
    const std::size_t first = items.size();
    for (NodeId child_id : n.children) {
        UiNode& child = tree.nodes[child_id.index];
        if (!in_flow(child)) continue;
        const FixedLengths& cf = child.fixed;
        Item it;
        it.node = &child;
        it.id = child_id;
        float main_size;
        bool cross_auto;
        if (!child.percent_style) {
            it.min_max = {cf.min, cf.max};
            it.margin = sides(cf.margin);
            it.frame = sides(cf.padding).sum() + sides(cf.border).sum();
            main_size = cf.size[main];
            it.cross_style = cf.size[cross];
            cross_auto = !defined(cf.size[cross]);
        } else {
            const Val main_val = main == 0 ? child.style.width : child.style.height;
            const Val cross_val = main == 0 ? child.style.height : child.style.width;
            it.min_max = resolve_min_max(child.style, basis);
            it.margin = resolve_sides(child.style.margin, basis.x);
            it.frame = resolve_sides(child.style.padding, basis.x).sum() +
                       resolve_sides(child.style.border, basis.x).sum();
            main_size = resolve(main_val, basis[main]);
            it.cross_style = resolve(cross_val, basis[cross]);
            cross_auto = !defined(it.cross_style);
        }
        it.grow = std::max(cf.grow, 0.0f);
        it.align = item_alignment(s.align_items, cf.align_self);
        it.stretch = it.align == AlignItems::Stretch && cross_auto;
        glm::vec2 child_known{kOpen};
        // A single line with a known cross size stretches its items before they are measured.
        if (it.stretch && !wrap && defined(inner[cross])) {
            child_known[cross] = it.clamp(cross, inner[cross] - it.margin.sum()[cross]);
        }
        if (defined(main_size)) {
            it.size[main] = it.clamp(main, main_size);
        } else {
            const float child_offer = offer.x - it.margin.sum().x;
            it.measured = compute(child_id, child_known, basis, child_offer, false, cross == 1);
            it.size[main] = it.measured[main];
        }
        it.size[cross] = child_known[cross];
        items.push_back(it);
    }
    const std::size_t last = items.size();

    // 4. An open main size is settled from the items before lines are broken at it.
    if (!defined(inner[main])) {
        float sum = 0.0f;
        float widest = 0.0f;
        for (std::size_t i = first; i < last; ++i) {
            const float outer = items[i].outer()[main];
            sum += outer + (i > first ? main_gap : 0.0f);
            widest = std::max(widest, outer);
        }
        float content = sum;
        if (wrap && main == 0) {
            content = std::min(sum, std::max(widest, offer.x));
        } else if (wrap && defined(mm.max.y)) {
            // An open column height breaks lines only at its max-height: the longest line decides.
            const float limit = mm.max.y - frame.y;
            content = 0.0f;
            float line = 0.0f;
            for (std::size_t i = first; i < last; ++i) {
                const float outer = items[i].outer()[main];
                line = i > first && line + main_gap + outer > limit
                           ? outer
                           : line + (i > first ? main_gap : 0.0f) + outer;
                content = std::max(content, line);
            }
        }
        size[main] = clamp_size(content + frame[main], mm.min[main], mm.max[main], frame[main]);
        inner[main] = size[main] - frame[main];
    }
    const float line_limit =
        main == 0 || definite_height ? inner[main] : (defined(mm.max.y) ? mm.max.y - frame.y : kInf);
    const std::size_t first_line = lines.size();
    for (std::size_t i = first; i < last; ++i) {
        const float outer = items[i].outer()[main];
        if (lines.size() == first_line ||
            (wrap && i > lines.back().begin && lines.back().main + main_gap + outer > line_limit)) {
            lines.push_back({i, i, 0.0f, 0.0f});
        } else {
            lines.back().main += main_gap;
        }
        lines.back().end = i + 1;
        lines.back().main += outer;
    }
    const std::size_t last_line = lines.size();

    // 5. Grow into positive free space.
    for (std::size_t l = first_line; l < last_line; ++l) {
        Line& line = lines[l];
        const float free = inner[main] - line.main;
        float total_grow = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) total_grow += items[i].grow;
        if (free <= 0.0f || total_grow <= 0.0f) continue;
        const float shared = total_grow < 1.0f ? free * total_grow : free;
        line.main = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            Item& it = items[i];
            it.size[main] = it.clamp(main, it.size[main] + shared * it.grow / total_grow);
            line.main += it.outer()[main] + (i > line.begin ? main_gap : 0.0f);
        }
    }

    // 6. Cross sizes: from the style, else from content; then lines take the tallest item and
    //    stretched items fill their line.
    for (std::size_t i = first; i < last; ++i) {
        const Item it = items[i];  // a copy: the recursion below may grow `items`
        if (defined(it.size[cross])) continue;
        float cross_size = it.clamp(cross, it.cross_style);
        // Measured at this main size already in step 3 (it did not grow).
        if (!defined(cross_size) && it.measured[main] == it.size[main]) cross_size = it.measured[cross];
        if (!defined(cross_size)) {
            glm::vec2 child_known{kOpen};
            child_known[main] = it.size[main];
            cross_size = compute(it.id, child_known, basis, offer.x - it.margin.sum().x, false,
                                 main == 1 && main_definite)[cross];
        }
        items[i].size[cross] = cross_size;
    }
    for (std::size_t l = first_line; l < last_line; ++l) {
        Line& line = lines[l];
        if (!wrap && defined(inner[cross])) {
            line.cross = inner[cross];
        } else {
            for (std::size_t i = line.begin; i < line.end; ++i)
                line.cross = std::max(line.cross, items[i].outer()[cross]);
        }
        for (std::size_t i = line.begin; i < line.end; ++i) {
            Item& it = items[i];
            if (it.stretch) it.size[cross] = it.clamp(cross, line.cross - it.margin.sum()[cross]);
        }
    }

    // 7. Auto cross size of the node from its lines.
    if (!defined(size[cross])) {
        float extent = 0.0f;
        for (std::size_t l = first_line; l < last_line; ++l)
            extent += lines[l].cross + (l > first_line ? cross_gap : 0.0f);
        size[cross] = clamp_size(extent + frame[cross], mm.min[cross], mm.max[cross], frame[cross]);
    }
    if (!perform) {
        items.resize(first);
        lines.resize(first_line);
        return finish(size, glm::vec2(0.0f));
    }
    inner = size - frame;

    // 8. Place lines and items, then lay each child out at its final size.
    const glm::vec2 origin = border.start + padding.start;
    const bool safe =
        s.overflow != Overflow::Visible;  // scroll containers never push content before the start
    glm::vec2 content{0.0f};
    float line_pos = 0.0f;
    for (std::size_t l = first_line; l < last_line; ++l) {
        const Line line = lines[l];  // a copy: the recursion below may grow `lines`
        const std::size_t count = line.end - line.begin;
        float free = inner[main] - line.main;
        if (safe) free = std::max(free, 0.0f);
        float pos = justify_offset(s.justify_content, free);
        float spacing = main_gap;
        if (s.justify_content == JustifyContent::SpaceBetween && count > 1 && free > 0.0f)
            spacing += free / static_cast<float>(count - 1);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item it = items[i];  // a copy: the recursion below may grow `items`
            glm::vec2 local;
            local[main] = pos + it.margin.start[main];
            local[cross] =
                line_pos + align_offset(it.align, line.cross - it.outer()[cross]) + it.margin.start[cross];
            it.node->offset = origin + local;
            const bool height_definite = main == 1 ? main_definite : it.stretch;
            compute(it.id, it.size, basis, it.size.x, true, height_definite);
            content = glm::max(content, local + it.size + it.margin.end);
            pos += it.outer()[main] + spacing;
        }
        line_pos += line.cross + cross_gap;
    }
    items.resize(first);
    lines.resize(first_line);

    // 9. Absolute children.
    place_absolute(n, size, border, padding);
    return finish(size, content);
}

void Layouter::place_absolute(UiNode& n, glm::vec2 size, const Sides& border, const Sides& padding) {
    const glm::vec2 box = glm::max(size - border.sum(), glm::vec2(0.0f));  // the padding box
    const glm::vec2 content_box = glm::max(box - padding.sum(), glm::vec2(0.0f));
    const int main = n.style.flex_direction == FlexDirection::Row ? 0 : 1;
    const bool safe = n.style.overflow != Overflow::Visible;
    for (NodeId child_id : n.children) {
        UiNode& child = tree.nodes[child_id.index];
        const Style& cs = child.style;
        if (cs.display == Display::None || cs.position_type != PositionType::Absolute) continue;
        const MinMax mm = resolve_min_max(cs, box);
        const Sides margin = resolve_sides(cs.margin, box.x);
        const glm::vec2 frame =
            resolve_sides(cs.padding, box.x).sum() + resolve_sides(cs.border, box.x).sum();
        const glm::vec2 start{resolve(cs.inset.left, box.x), resolve(cs.inset.top, box.y)};
        const glm::vec2 end{resolve(cs.inset.right, box.x), resolve(cs.inset.bottom, box.y)};
        glm::vec2 known{resolve(cs.width, box.x), resolve(cs.height, box.y)};
        for (int axis = 0; axis < 2; ++axis) {
            if (!defined(known[axis]) && defined(start[axis]) && defined(end[axis])) {
                // The space between the insets is never negative; margins come off what is left.
                known[axis] = std::max(box[axis] - start[axis] - end[axis], 0.0f) - margin.sum()[axis];
            }
            known[axis] = clamp_size(known[axis], mm.min[axis], mm.max[axis], frame[axis]);
        }
        // With only one horizontal inset the width is open: the node takes its content's width (up to its
        // max-width), so labels and tooltips do not start wrapping near the right edge of the window.
        const float available = defined(known.x) ? known.x : kInf;
        const bool definite_height = defined(known.y);
        const glm::vec2 measured = compute(child_id, known, box, available, false, definite_height);
        compute(child_id, measured, box, measured.x, true, definite_height);
        // Without insets on an axis the child sits where the container would put it as its sole item.
        glm::vec2 free = content_box - measured - margin.sum();
        if (safe) free = glm::max(free, glm::vec2(0.0f));
        const AlignItems align = item_alignment(n.style.align_items, cs.align_self);
        glm::vec2 pos;
        for (int axis = 0; axis < 2; ++axis) {
            if (defined(start[axis])) {
                pos[axis] = border.start[axis] + start[axis] + margin.start[axis];
            } else if (defined(end[axis])) {
                pos[axis] = size[axis] - border.end[axis] - end[axis] - margin.end[axis] - measured[axis];
            } else {
                const float offset = axis == main ? justify_offset(n.style.justify_content, free[axis])
                                                  : align_offset(align, free[axis]);
                pos[axis] = border.start[axis] + padding.start[axis] + offset + margin.start[axis];
            }
        }
        child.offset = pos;
    }
}

float snap(float v, float scale) {
    return std::round(v * scale) / scale;
}

// Final walk: window positions, scrolling, clipping and snapping; also settles the dirty flags of
// subtrees that were not laid out (display none).
void finalize(UiTree& tree, NodeId id, glm::vec2 parent_pos, const Rect& clip, bool displayed, float scale) {
    UiNode& n = tree.nodes[id.index];
    n.dirty = false;
    displayed = displayed && n.fixed.display != Display::None;
    LayoutResult& r = n.result;
    r.displayed = displayed;
    if (!displayed) {
        r = LayoutResult{};
        for (NodeId child : n.children) finalize(tree, child, parent_pos, clip, false, scale);
        return;
    }
    const glm::vec2 pos = parent_pos + n.offset;
    const glm::vec2 min{snap(pos.x, scale), snap(pos.y, scale)};
    const glm::vec2 max{snap(pos.x + n.size.x, scale), snap(pos.y + n.size.y, scale)};
    r.position = min;
    r.size = max - min;
    r.clip = clip;
    r.visible_size = glm::max(r.size - n.frame, glm::vec2(0.0f));
    r.content_size = n.content_size;

    Rect child_clip = clip;
    glm::vec2 child_origin = pos;
    if (n.fixed.overflow != Overflow::Visible) {
        child_clip = intersect(clip, Rect{min + n.border_start, max - n.border_end});
    }
    if (n.fixed.overflow == Overflow::Scroll) {
        const float largest = std::max(r.content_size.y - r.visible_size.y, 0.0f);
        child_origin.y -= std::clamp(n.scroll_y, 0.0f, largest);
    }
    for (NodeId child : n.children) finalize(tree, child, child_origin, child_clip, true, scale);
}

}  // namespace

bool compute_layout(UiTree& tree, const LayoutContext& context) {
    bool dirty = tree.structure_changed || tree.viewport != context.viewport ||
                 tree.scale_factor != context.scale_factor;
    for (NodeId root : tree.roots) dirty = dirty || tree.nodes[root.index].dirty;
    if (!dirty) return false;

    // Text sizes depend on the scale factor, which the cached results do not record.
    if (tree.scale_factor != 0.0f && tree.scale_factor != context.scale_factor) invalidate_layout(tree);
    tree.viewport = context.viewport;
    tree.scale_factor = context.scale_factor;
    tree.structure_changed = false;
    ++tree.paint_revision;
    ++tree.layout_pass;
    // Scratch kept between passes, so a warm layout allocates nothing.
    thread_local std::vector<Item> items;
    thread_local std::vector<Line> lines;
    Layouter layouter{tree, context, items, lines};

    // Roots sit in the viewport as if it were a parent without border or padding: in-flow roots at its
    // top-left corner with their own (content or style) size, absolute roots by their insets.
    UiNode viewport_parent;
    for (NodeId root : tree.roots) {
        UiNode& n = tree.nodes[root.index];
        if (n.style.display == Display::None) continue;
        if (n.style.position_type == PositionType::Absolute) {
            viewport_parent.children.assign(1, root);
            layouter.place_absolute(viewport_parent, context.viewport, Sides{}, Sides{});
        } else {
            const glm::vec2 size =
                layouter.compute(root, glm::vec2(kOpen), context.viewport, context.viewport.x, false, false);
            layouter.compute(root, size, context.viewport, size.x, true, false);
            n.offset = resolve_sides(n.style.margin, context.viewport.x).start;
        }
    }
    const Rect window{glm::vec2(0.0f), context.viewport};
    for (NodeId root : tree.roots) finalize(tree, root, glm::vec2(0.0f), window, true, context.scale_factor);
    return true;
}

}  // namespace engine::ui
