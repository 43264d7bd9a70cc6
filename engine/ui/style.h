#pragma once
// Layout style of one UI node: the flexbox subset the layout engine understands. All lengths are logical
// pixels. Plain data; equality lets the tree mark a node dirty only when a value really changed.

#include <cstdint>

namespace engine::ui {

// A length: fixed pixels, a percentage of the containing block, or "auto" (from content or context).
struct Val {
    enum class Kind : std::uint8_t { Auto, Px, Percent };
    Kind kind = Kind::Auto;
    float value = 0.0f;

    static constexpr Val auto_() { return {}; }
    static constexpr Val px(float v) { return {Kind::Px, v}; }
    static constexpr Val percent(float v) { return {Kind::Percent, v}; }

    constexpr bool is_auto() const { return kind == Kind::Auto; }
    bool operator==(const Val&) const = default;
};

constexpr Val px(float v) {
    return Val::px(v);
}
constexpr Val percent(float v) {
    return Val::percent(v);
}

// One value per side.
struct Edges {
    Val left{}, right{}, top{}, bottom{};

    static constexpr Edges all(Val v) { return {v, v, v, v}; }
    static constexpr Edges horizontal(Val v) { return {v, v, Val::px(0), Val::px(0)}; }
    static constexpr Edges vertical(Val v) { return {Val::px(0), Val::px(0), v, v}; }
    bool operator==(const Edges&) const = default;
};

// Sides that default to zero (padding, margin, border) rather than auto (insets).
constexpr Edges zero_edges() {
    return Edges::all(Val::px(0));
}

enum class Display : std::uint8_t { Flex, None };
enum class PositionType : std::uint8_t { Relative, Absolute };
enum class FlexDirection : std::uint8_t { Row, Column };
enum class FlexWrap : std::uint8_t { NoWrap, Wrap };
enum class JustifyContent : std::uint8_t { Start, Center, End, SpaceBetween };
enum class AlignItems : std::uint8_t { Start, Center, End, Stretch };
enum class AlignSelf : std::uint8_t { Auto, Start, Center, End, Stretch };
// Clip hides what lies outside the padding box; Scroll also applies the node's vertical scroll offset.
enum class Overflow : std::uint8_t { Visible, Clip, Scroll };

struct Style {
    Display display = Display::Flex;
    PositionType position_type = PositionType::Relative;
    FlexDirection flex_direction = FlexDirection::Row;
    FlexWrap flex_wrap = FlexWrap::NoWrap;
    JustifyContent justify_content = JustifyContent::Start;
    AlignItems align_items = AlignItems::Stretch;
    AlignSelf align_self = AlignSelf::Auto;
    Overflow overflow = Overflow::Visible;

    Val width{}, height{};
    Val min_width{}, min_height{};
    Val max_width{}, max_height{};
    // Absolute placement; ignored for nodes in the flow.
    Edges inset{};
    Edges margin = zero_edges();
    Edges padding = zero_edges();
    Edges border = zero_edges();
    Val row_gap = Val::px(0);
    Val column_gap = Val::px(0);
    float flex_grow = 0.0f;

    bool operator==(const Style&) const = default;
};

}  // namespace engine::ui
