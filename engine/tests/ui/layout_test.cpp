/*
 * Lays out small trees and compares the rectangles with numbers worked out by hand, then checks
 * what makes a layout run again. Most flexbox rules are rows of one table: a case builds its tree
 * through Builder, and LayoutTable computes it in an 800 x 600 viewport and compares node by node
 * in build order. The tests after the table cover scrolling, pixel snapping and change tracking,
 * where compute_layout's return value tells whether any work was done. Text is measured by
 * fake_measure, so the expected sizes don't depend on a font.
 */
#include "engine/ui/layout.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui_trees.h"

namespace engine::ui {
namespace {

// Monospace stand-in for the font: 10 px per character, 20 px per line, wrapping at spaces.
glm::vec2 fake_measure(const TextContent& t, ShapedText&, float max_width) {
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    std::size_t pos = 0;
    // `<=` lets an empty text through once, which makes it one line of width 0 and height 20.
    while (pos <= t.text.size()) {
        std::size_t end = t.text.find(' ', pos);
        if (end == std::string::npos) end = t.text.size();
        const float word = 10.0f * static_cast<float>(end - pos);
        // The space is counted only between words on the same line. "aaaa bbbb cccc" within 100
        // gives 40, then 40 + 10 + 40 = 90, then 140, which is too wide, so the third word starts
        // a second line.
        const float with_space = line > 0.0f ? line + 10.0f + word : word;
        // The first word of a line is placed even if it is wider than the limit; otherwise a long
        // word would produce an empty line before it.
        if (line > 0.0f && with_space > max_width) {
            widest = std::max(widest, line);
            line = word;
            ++lines;
        } else {
            line = with_space;
        }
        // Steps over the space. After the last word this goes past the end of the text and stops
        // the loop.
        pos = end + 1;
    }
    // The last line has not been counted yet, as the loop records a width only when it breaks a
    // line.
    widest = std::max(widest, line);
    return {widest, 20.0f * static_cast<float>(lines)};
}

struct Built {
    UiTree tree;
    // In build order, so an index returned by Builder finds the node here and its rectangle in
    // `expected`.
    std::vector<NodeId> ids;
};

// Builds nodes in order; `parent` is an index into the nodes built so far, -1 for a root.
struct Builder {
    // A reference, so the Built must outlive its Builder.
    Built& b;
    // A parent has to be added before its children. Returns the new node's index for use as a
    // later `parent`.
    int add(int parent, const Style& style, const char* text = nullptr) {
        NodeId id = add_node(b.tree, parent < 0 ? NodeId{} : b.ids[static_cast<std::size_t>(parent)]);
        set_style(b.tree, id, style);
        // Without a text the node stays a plain box; an empty string would still make it a text
        // node. The font size has no effect on fake_measure.
        if (text) set_text(b.tree, id, TextContent{text, 16.0f});
        b.ids.push_back(id);
        return static_cast<int>(b.ids.size()) - 1;
    }
};

using R = std::array<float, 4>;  // x, y, w, h

struct LayoutCase {
    const char* name;
    std::function<void(Builder&)> build;
    // In viewport coordinates, not relative to the parent.
    std::vector<R> expected;  // one per node, in build order
};

// GoogleTest finds this by argument lookup and prints the name for a failing case instead of the
// object's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

Style box(float w, float h) {
    return Style{.width = px(w), .height = px(h)};
}
// With no width of its own, such an item starts from its content, 0 when it is empty, and gets its
// size from the free space.
Style grow(float g) {
    return Style{.flex_grow = g};
}

const std::vector<LayoutCase>& layout_cases() {
    using enum FlexDirection;
    // Built on the first call and kept, so the returned reference stays valid. The build functions
    // run later, inside the test.
    static const std::vector<LayoutCase> cases = {
        {"row_places_children_in_order",
         [](Builder& b) {
             int r = b.add(-1, box(100, 50));
             b.add(r, box(20, 10));
             b.add(r, box(30, 10));
         },
         {{0, 0, 100, 50}, {0, 0, 20, 10}, {20, 0, 30, 10}}},
        {"column_stretches_width_and_sums_heights_with_gap",
         [](Builder& b) {
             // The children set no width and are stretched to 100. The open height becomes 10 + 5
             // + 10 = 25.
             int r = b.add(-1, Style{.flex_direction = Column, .width = px(100), .row_gap = px(5)});
             b.add(r, Style{.height = px(10)});
             b.add(r, Style{.height = px(10)});
         },
         {{0, 0, 100, 25}, {0, 0, 100, 10}, {0, 15, 100, 10}}},
        {"justify_center",
         [](Builder& b) {
             // 100 - 40 leaves 60 free, and half of it goes before the first item.
             int r = b.add(
                 -1, Style{.justify_content = JustifyContent::Center, .width = px(100), .height = px(20)});
             b.add(r, box(20, 10));
             b.add(r, box(20, 10));
         },
         {{0, 0, 100, 20}, {30, 0, 20, 10}, {50, 0, 20, 10}}},
        {"justify_end_with_column_gap",
         [](Builder& b) {
             // The gap counts as used space: 100 - 20 - 4 - 20 = 56 is where the first item
             // starts, and 56 + 20 + 4 = 80 the second.
             int r = b.add(-1, Style{.justify_content = JustifyContent::End,
                                     .width = px(100),
                                     .height = px(20),
                                     .column_gap = px(4)});
             b.add(r, box(20, 10));
             b.add(r, box(20, 10));
         },
         {{0, 0, 100, 20}, {56, 0, 20, 10}, {80, 0, 20, 10}}},
        {"justify_space_between",
         [](Builder& b) {
             // The free 70 is split over two gaps of 35, which puts the items at 0, 45 and 90.
             int r = b.add(
                 -1,
                 Style{.justify_content = JustifyContent::SpaceBetween, .width = px(100), .height = px(20)});
             for (int i = 0; i < 3; ++i) b.add(r, box(10, 10));
         },
         {{0, 0, 100, 20}, {0, 0, 10, 10}, {45, 0, 10, 10}, {90, 0, 10, 10}}},
        {"align_items_center_and_align_self_end",
         [](Builder& b) {
             // Centred is (50 - 10) / 2 = 20, the end is 50 - 10 = 40, and the last child has no
             // height, so stretching can give it the full 50.
             int r = b.add(-1, Style{.align_items = AlignItems::Center, .width = px(100), .height = px(50)});
             b.add(r, box(20, 10));
             b.add(r, Style{.align_self = AlignSelf::End, .width = px(20), .height = px(10)});
             b.add(r, Style{.align_self = AlignSelf::Stretch, .width = px(20)});
         },
         {{0, 0, 100, 50}, {0, 20, 20, 10}, {20, 40, 20, 10}, {40, 0, 20, 50}}},
        {"grow_shares_free_space_by_factor",
         [](Builder& b) {
             // Growth is added to the starting width: 100 is free and the factors add up to 4, so
             // one share is 25. That gives 20 + 25 = 45, 25 and 50.
             int r = b.add(-1, box(120, 20));
             b.add(r, Style{.width = px(20), .flex_grow = 1});
             b.add(r, grow(1));
             b.add(r, grow(2));
         },
         {{0, 0, 120, 20}, {0, 0, 45, 20}, {45, 0, 25, 20}, {70, 0, 50, 20}}},
        {"grow_respects_max_and_min",
         [](Builder& b) {
             // The first item would take all the free space but stops at 30, and the second is
             // raised from 10 to 40. The remaining 30 stays empty.
             int r = b.add(-1, box(100, 20));
             b.add(r, Style{.max_width = px(30), .flex_grow = 1});
             b.add(r, Style{.width = px(10), .min_width = px(40)});
         },
         {{0, 0, 100, 20}, {0, 0, 30, 20}, {30, 0, 40, 20}}},
        {"percent_sizes_use_the_parent_content_box",
         [](Builder& b) {
             // The content box is 200 - 20 = 180 by 100 - 20 = 80, so 50 % is 90 and 25 % is 20.
             int r = b.add(-1, Style{.width = px(200), .height = px(100), .padding = Edges::all(px(10))});
             b.add(r, Style{.width = percent(50), .height = percent(25)});
         },
         {{0, 0, 200, 100}, {10, 10, 90, 20}}},
        {"percent_of_open_height_is_auto",
         [](Builder& b) {
             // The root's height is open, so there is nothing to take 50 % of; the child counts as
             // auto and ends up 0 high.
             int r = b.add(-1, Style{.width = px(50)});
             b.add(r, Style{.width = px(10), .height = percent(50)});
         },
         {{0, 0, 50, 0}, {0, 0, 10, 0}}},
        {"auto_size_from_text_with_padding",
         [](Builder& b) {
             // Five characters make 50 x 20, and the padding adds 5 on each side.
             int r = b.add(-1, Style{.padding = Edges::all(px(5))});
             b.add(r, Style{}, "hello");
         },
         {{0, 0, 60, 30}, {5, 5, 50, 20}}},
        {"text_wraps_within_a_stretched_width",
         [](Builder& b) {
             // The text would need 140 on one line, so it wraps at 100. The label is 100 wide from
             // stretching, although its longest line is only 90.
             int r = b.add(-1, Style{.flex_direction = Column, .width = px(100)});
             b.add(r, Style{}, "aaaa bbbb cccc");
         },
         {{0, 0, 100, 40}, {0, 0, 100, 40}}},
        {"max_width_bounds_an_auto_width_and_wraps_text",
         [](Builder& b) {
             // The maximum includes the padding, which leaves 100 - 16 = 84 for the text. "aaaa
             // bbbb" needs 90 and breaks, and "bbbb cc" is then the longest line with 70. With
             // padding that makes 86 x 56.
             int r = b.add(-1, Style{.position_type = PositionType::Absolute,
                                     .max_width = px(100),
                                     .inset = {.left = px(500), .top = px(10)},
                                     .padding = Edges::all(px(8))});
             b.add(r, Style{}, "aaaa bbbb cc");
         },
         {{500, 10, 86, 56}, {508, 18, 70, 40}}},
        {"absolute_insets_in_the_padding_box",
         [](Builder& b) {
             // Insets count from inside the border. Left 10 gives 2 + 10 = 12; right 10 gives 200
             // - 2 - 10 - 50 = 138, and bottom 10 gives 100 - 2 - 10 - 30 = 58.
             int r = b.add(-1, Style{.width = px(200),
                                     .height = px(100),
                                     .padding = Edges::all(px(7)),
                                     .border = Edges::all(px(2))});
             Style a = box(50, 30);
             a.position_type = PositionType::Absolute;
             a.inset = {.left = px(10), .top = px(20)};
             b.add(r, a);
             a.inset = {.right = px(10), .bottom = px(10)};
             b.add(r, a);
             // Two opposite insets of 0 set the width to 200 - 4 = 196. The top is 50 % of the
             // padding box's 96, plus the border: 48 + 2 = 50.
             b.add(r, Style{.position_type = PositionType::Absolute,
                            .height = px(10),
                            .inset = {.left = px(0), .right = px(0), .top = percent(50)}});
             // Without insets it starts at the content box instead, behind border and padding: 2 +
             // 7 = 9.
             b.add(r, Style{.position_type = PositionType::Absolute, .width = px(5), .height = px(5)});
         },
         {{0, 0, 200, 100}, {12, 22, 50, 30}, {138, 58, 50, 30}, {2, 50, 196, 10}, {9, 9, 5, 5}}},
        {"absolute_child_without_insets_starts_at_the_content_box",
         [](Builder& b) {
             // Percent padding refers to the containing block's width (the 800 px viewport): 40 px.
             int r = b.add(-1, Style{.width = px(200), .height = px(100), .padding = Edges::all(percent(5))});
             b.add(r, box(10, 10));
             // The box before it doesn't push it along: in the flow it would start at x 50.
             b.add(r, Style{.position_type = PositionType::Absolute, .width = px(5), .height = px(5)});
         },
         {{0, 0, 200, 100}, {40, 40, 10, 10}, {40, 40, 5, 5}}},
        {"absolute_roots_are_placed_in_the_viewport",
         [](Builder& b) {
             b.add(-1, Style{.position_type = PositionType::Absolute,
                             .width = percent(100),
                             .height = percent(100)});
             // Measured back from the far corner: 800 - 16 - 40 = 744 and 600 - 16 - 20 = 564. The
             // first root doesn't move it.
             b.add(-1, Style{.position_type = PositionType::Absolute,
                             .width = px(40),
                             .height = px(20),
                             .inset = {.right = px(16), .bottom = px(16)}});
         },
         {{0, 0, 800, 600}, {744, 564, 40, 20}}},
        {"display_none_takes_no_space",
         [](Builder& b) {
             int r = b.add(-1, box(100, 20));
             b.add(r, box(20, 10));
             int hidden = b.add(r, Style{.display = Display::None, .width = px(30), .height = px(10)});
             // A child of a hidden node gets an empty rectangle too, whatever size it asks for.
             b.add(hidden, box(5, 5));
             b.add(r, box(20, 10));
         },
         {{0, 0, 100, 20}, {0, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 0, 0}, {20, 0, 20, 10}}},
        {"negative_margin_pulls_an_item_back",
         [](Builder& b) {
             int r = b.add(-1, Style{});
             b.add(r, box(20, 10));
             // The item starts at 20 - 5 = 15, and the negative margin also shrinks the root to 20
             // - 5 + 20 = 35. The top margin makes it 2 + 10 = 12 high.
             b.add(r, Style{.width = px(20), .height = px(10), .margin = {.left = px(-5), .top = px(2)}});
         },
         {{0, 0, 35, 12}, {0, 0, 20, 10}, {15, 2, 20, 10}}},
        {"wrap_breaks_lines_at_the_main_size",
         [](Builder& b) {
             // Two items take 40 of the 50, and a third would need 60. It goes to a second line at
             // 10 + 2 = 12.
             int r = b.add(-1, Style{.flex_wrap = FlexWrap::Wrap, .width = px(50), .row_gap = px(2)});
             for (int i = 0; i < 3; ++i) b.add(r, box(20, 10));
         },
         {{0, 0, 50, 22}, {0, 0, 20, 10}, {20, 0, 20, 10}, {0, 12, 20, 10}}},
        {"scroll_offset_moves_content_and_content_size_counts_it_all",
         [](Builder& b) {
             // Content taller than the view starts at the top even with End; aligning its end
             // would put the first row out of reach of scrolling. So the first row sits at 5 - 30
             // = -25. The rows also keep their 20 px and are not shrunk to fit.
             int r = b.add(-1, Style{.flex_direction = Column,
                                     .justify_content = JustifyContent::End,
                                     .overflow = Overflow::Scroll,
                                     .width = px(100),
                                     .height = px(50),
                                     .padding = Edges::all(px(5))});
             for (int i = 0; i < 4; ++i) b.add(r, Style{.height = px(20)});
             // The offset belongs to the node and not to its Style, so it is set on the tree
             // directly.
             set_scroll_y(b.b.tree, b.b.ids[static_cast<std::size_t>(r)], 30.0f);
         },
         // Scrolled by 30; content (80) overflows the 40 px view.
         {{0, 0, 100, 50}, {5, -25, 90, 20}, {5, -5, 90, 20}, {5, 15, 90, 20}, {5, 35, 90, 20}}},
        {"column_end_packs_short_content_at_the_bottom",
         [](Builder& b) {
             // Here 100 - 20 = 80 is free and End puts it above the row, as in a log that fills
             // from the bottom.
             int r = b.add(-1, Style{.flex_direction = Column,
                                     .justify_content = JustifyContent::End,
                                     .overflow = Overflow::Scroll,
                                     .width = px(100),
                                     .height = px(100)});
             b.add(r, Style{.height = px(20)});
         },
         {{0, 0, 100, 100}, {0, 80, 100, 20}}},
        // --- trees where a browser's flexbox and ours once disagreed ---
        {"a_wrapping_container_with_one_line_is_still_multi_line",
         [](Builder& b) {
             // Without wrapping, the child would be stretched to 50. A wrapping container's line
             // is only as wide as its widest item, here 0.
             int r = b.add(-1, Style{.flex_direction = Column, .flex_wrap = FlexWrap::Wrap, .width = px(50)});
             b.add(r, Style{});
         },
         {{0, 0, 50, 0}, {0, 0, 0, 0}}},
        {"an_absolute_child_without_insets_follows_justify_and_align",
         [](Builder& b) {
             // With no inset to place it, the child goes where it would be as the only item:
             // centred, at (180 - 0) / 2 = 90.
             int r = b.add(-1, Style{.justify_content = JustifyContent::Center, .width = px(180)});
             b.add(r, Style{.position_type = PositionType::Absolute});
         },
         {{0, 0, 180, 0}, {90, 0, 0, 0}}},
        {"grow_factors_below_one_hand_out_only_their_fraction",
         [](Builder& b) {
             // Factors adding up to less than 1 hand out that part of the free space: 370 * 0.5 =
             // 185.
             int r = b.add(-1, Style{.width = px(370)});
             b.add(r, grow(0.5f));
         },
         {{0, 0, 370, 0}, {0, 0, 185, 0}}},
        {"a_size_below_padding_and_border_is_floored_at_them",
         [](Builder& b) {
             // A height of 0 can't hold 10 px of padding, so the node is 10 high, and the parent's
             // open height follows it.
             int r = b.add(-1, Style{.width = px(100)});
             b.add(r, Style{.height = px(0), .padding = {.top = px(10)}});
         },
         {{0, 0, 100, 10}, {0, 0, 0, 10}}},
        {"a_percentage_of_a_content_sized_height_is_auto",
         [](Builder& b) {
             // The second child makes the row 20 high, but 50 % of it is not 10: the height came
             // from the content, so the percentage counts as auto. Start alignment keeps
             // stretching from hiding the result.
             int r = b.add(-1, Style{.align_items = AlignItems::Start, .width = px(300)});
             b.add(r, Style{.height = percent(50)});
             b.add(r, Style{.height = px(20)});
         },
         {{0, 0, 300, 20}, {0, 0, 0, 0}, {0, 0, 0, 20}}},
        {"absolute_insets_leaving_negative_space_floor_it_before_margins",
         [](Builder& b) {
             // The space between the insets is 0 - 10 - 40 = -50 and is raised to 0 first. Taking
             // off the margin of -10 then gives a height of 10; in the other order it would be -40
             // and end up as 0.
             int r = b.add(-1, Style{.width = px(70)});
             b.add(r, Style{.position_type = PositionType::Absolute,
                            .inset = {.top = px(10), .bottom = px(40)},
                            .margin = {.bottom = px(-10)}});
         },
         {{0, 0, 70, 0}, {0, 10, 0, 10}}},
        {"a_container_enlarged_by_min_width_lets_items_grow_before_heights",
         [](Builder& b) {
             // The outer box would be 80 wide from its content and is raised to 130, and its item
             // grows along. Heights must wait for that: a margin taken from 80 would be 5.
             int r = b.add(-1, Style{.width = px(230)});
             int outer = b.add(r, Style{.min_width = px(130)});
             int item = b.add(outer, Style{.width = px(80), .flex_grow = 1});
             b.add(item, Style{.margin = {.top = percent(6.25f)}});
         },
         // The margin is 6.25 % of the grown width 130: 8.125, snapped to 8.
         {{0, 0, 230, 8}, {0, 0, 130, 8}, {0, 0, 130, 8}, {0, 8, 0, 0}}},
        {"a_content_sized_wrapping_container_takes_its_fit_content_width",
         [](Builder& b) {
             // Both boxes side by side want 120, but only 100 is available. The container takes
             // those 100, not the 60 of its longest line, and the boxes still break into two
             // lines.
             int r = b.add(-1, Style{.flex_direction = Column, .width = px(100)});
             int wrap = b.add(r, Style{.flex_wrap = FlexWrap::Wrap, .align_self = AlignSelf::Start});
             b.add(wrap, box(60, 10));
             b.add(wrap, box(60, 10));
         },
         {{0, 0, 100, 20}, {0, 0, 100, 20}, {0, 0, 60, 10}, {0, 10, 60, 10}}},
        {"lines_are_broken_once",
         [](Builder& b) {
             // The heights and the margin add up to 5 + 0 - 5 = 0. If the lines were broken again
             // at that height, the second item would start a new line at y 0 instead of following
             // the first at y 5.
             int r =
                 b.add(-1, Style{.flex_direction = Column, .flex_wrap = FlexWrap::Wrap, .width = px(380)});
             b.add(r, Style{.align_self = AlignSelf::Start, .height = px(5)});
             b.add(r, Style{.align_self = AlignSelf::Start});
             b.add(r, Style{.align_self = AlignSelf::Start, .margin = {.top = px(-5)}});
         },
         {{0, 0, 380, 0}, {0, 0, 0, 5}, {0, 5, 0, 0}, {0, 0, 0, 0}}},
    };
    return cases;
}

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, rectangles_match) {
    const LayoutCase& c = GetParam();
    Built b;
    Builder builder{b};
    c.build(builder);
    // The first layout of a new tree has to report that it ran.
    ASSERT_TRUE(compute_layout(b.tree, {{800, 600}, 1.0f, fake_measure}));
    // Stops here on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(b.ids.size(), c.expected.size());
    for (std::size_t i = 0; i < b.ids.size(); ++i) {
        const LayoutResult& r = node(b.tree, b.ids[i]).result;
        const R got{r.position.x, r.position.y, r.size.x, r.size.y};
        // Exact comparison works because at scale 1 the edges are snapped to whole numbers.
        EXPECT_EQ(got, c.expected[i]) << "node " << i;
    }
}

// The case name becomes part of the test name, so it has to be unique and limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutTable, ::testing::ValuesIn(layout_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Layout, scroll_container_reports_content_and_visible_size_and_clamps_the_offset) {
    Built b;
    Builder builder{b};
    int r = builder.add(-1, Style{.flex_direction = FlexDirection::Column,
                                  .overflow = Overflow::Scroll,
                                  .width = px(420),
                                  .height = px(220),
                                  .padding = Edges::all(px(6))});
    for (int i = 0; i < 13; ++i) builder.add(r, Style{.height = px(32)});
    // Far beyond the end on purpose, to see the layout limit it.
    set_scroll_y(b.tree, b.ids[0], 10000.0f);
    compute_layout(b.tree, {{800, 600}, 1.0f, {}});
    const LayoutResult& res = node(b.tree, b.ids[0]).result;
    // The size less 6 px of padding on each side: 420 - 12 and 220 - 12.
    EXPECT_EQ(res.visible_size, glm::vec2(408, 208));
    // 13 rows of 32 make 416, so the largest offset is 416 - 208 = 208.
    EXPECT_EQ(res.content_size, glm::vec2(408, 416));
    // Clamped to the largest offset (208): the last line ends at the bottom of the view.
    const LayoutResult& last = node(b.tree, b.ids.back()).result;
    // 6 + 416 - 208 = 214, which is also the box's height less its bottom padding.
    EXPECT_EQ(last.position.y + last.size.y, 214.0f);
    // Children of a clipping node are clipped to its padding box.
    EXPECT_EQ(last.clip, (Rect{{0, 0}, {420, 220}}));
}

TEST(Layout, positions_are_snapped_to_physical_pixels) {
    Built b;
    Builder builder{b};
    int r = builder.add(-1, box(10, 10));
    builder.add(r, Style{.width = px(3.3f), .height = px(3.3f), .margin = {.left = px(1.4f)}});
    // At scale 2 a physical pixel is half a unit, so results fall on multiples of 0.5.
    compute_layout(b.tree, {{100, 100}, 2.0f, {}});
    const LayoutResult& c = node(b.tree, b.ids[1]).result;
    EXPECT_EQ(c.position.x, 1.5f);
    // The edges are rounded, not the size: 4.5 - 1.5 = 3.0, while 3.3 rounded by itself would be
    // 3.5. Neighbours that share an edge therefore stay flush.
    EXPECT_EQ(c.size.x, 3.0f);  // edges 1.4 -> 1.5 and 4.7 -> 4.5
}

// --- dirty tracking ---

TEST(Layout, reruns_only_when_style_text_structure_or_viewport_changed) {
    Built b;
    Builder builder{b};
    int r = builder.add(-1, Style{.width = px(100)});
    int label = builder.add(r, Style{}, "abc");
    const LayoutContext ctx{{800, 600}, 1.0f, fake_measure};
    ASSERT_TRUE(compute_layout(b.tree, ctx));
    // Nothing changed since the last run, so the call does no work and says so.
    EXPECT_FALSE(compute_layout(b.tree, ctx));

    // Writing equal values or visual-only values does not dirty anything.
    set_style(b.tree, b.ids[label], Style{});
    Visuals v;
    v.background = {1, 0, 0, 1};
    set_visuals(b.tree, b.ids[r], v);
    // Same text and size as before, with another colour, so the measured size can't differ.
    TextContent recoloured{"abc", 16.0f};
    recoloured.color = {1, 0, 0, 1};
    set_text(b.tree, b.ids[label], recoloured);
    EXPECT_FALSE(compute_layout(b.tree, ctx));

    set_text(b.tree, b.ids[label], TextContent{"abcdef", 16.0f});
    EXPECT_TRUE(compute_layout(b.tree, ctx));
    EXPECT_EQ(node(b.tree, b.ids[label]).result.size.x, 60.0f);

    // A new viewport dirties the tree by itself, because roots and percentages depend on it. The
    // repeated call is idle again.
    EXPECT_TRUE(compute_layout(b.tree, {{1024, 768}, 1.0f, fake_measure}));
    EXPECT_FALSE(compute_layout(b.tree, {{1024, 768}, 1.0f, fake_measure}));

    Style wider{.width = px(200)};
    set_style(b.tree, b.ids[r], wider);
    EXPECT_TRUE(compute_layout(b.tree, {{1024, 768}, 1.0f, fake_measure}));
    EXPECT_EQ(node(b.tree, b.ids[r]).result.size.x, 200.0f);
}

TEST(Layout, moving_an_absolute_node_by_its_insets_places_it_again_without_measuring_it) {
    Built b;
    Builder builder{b};
    int layer = builder.add(
        -1, Style{.position_type = PositionType::Absolute, .width = percent(100), .height = percent(100)});
    const Style at{.position_type = PositionType::Absolute, .inset = {.left = px(10), .top = px(20)}};
    int label = builder.add(layer, at, "abc");
    int other = builder.add(layer, at, "wxyz");
    // Counts measurer calls, which shows whether a layout really ran again or just moved a node.
    int measured = 0;
    const LayoutContext ctx{{800, 600}, 1.0f, [&](const TextContent& t, ShapedText& shaped, float max_width) {
                                ++measured;
                                return fake_measure(t, shaped, max_width);
                            }};
    compute_layout(b.tree, ctx);
    const int first = measured;

    struct Move {
        Edges inset;
        glm::vec2 position;
    };
    const Move moves[] = {
        {{.left = px(300), .top = px(40)}, {300, 40}},
        {{.right = px(100), .top = px(40)}, {800 - 100 - 30, 40}},
        {{.left = percent(50), .bottom = px(0)}, {400, 600 - 20}},
    };
    for (const Move& m : moves) {
        // Starts from the original style each time, so insets from the previous move don't linger
        // and turn into a span.
        Style moved = at;
        moved.inset = m.inset;
        set_style(b.tree, b.ids[label], moved);
        ASSERT_TRUE(compute_layout(b.tree, ctx));
        EXPECT_EQ(node(b.tree, b.ids[label]).result.position, m.position) << m.position.x;
        EXPECT_EQ(node(b.tree, b.ids[label]).result.size, glm::vec2(30, 20));
        EXPECT_EQ(node(b.tree, b.ids[other]).result.position, glm::vec2(10, 20)) << "the others stay";
    }
    EXPECT_EQ(measured, first) << "no text measured again";

    // Spanning between two insets sizes the node: that is a real relayout.
    Style spanning = at;
    // Left and right together fix the width at 800 - 100 - 100 = 600, so the text has to be
    // measured for it.
    spanning.inset = {.left = px(100), .right = px(100), .top = px(0)};
    set_style(b.tree, b.ids[label], spanning);
    compute_layout(b.tree, ctx);
    EXPECT_EQ(node(b.tree, b.ids[label]).result.size.x, 600.0f);
    EXPECT_GT(measured, first);
    // So is any other change that comes with the move.
    const int before_width = measured;
    // Back to the original style: the right inset is gone, and the width comes with the move.
    Style wider = at;
    wider.inset = {.left = px(5), .top = px(5)};
    wider.width = px(70);
    set_style(b.tree, b.ids[label], wider);
    compute_layout(b.tree, ctx);
    EXPECT_EQ(node(b.tree, b.ids[label]).result.size.x, 70.0f);
    EXPECT_GT(measured, before_width);
}

TEST(Layout, results_cached_before_a_change_are_not_reused_after_it) {
    Built b;
    Builder builder{b};
    int column = builder.add(-1, Style{.flex_direction = FlexDirection::Column, .width = px(100)});
    int label = builder.add(column, Style{}, "aaaa bbbb");
    const LayoutContext ctx{{800, 600}, 1.0f, fake_measure};
    compute_layout(b.tree, ctx);  // the label is measured 100 wide: one line
    set_text(b.tree, b.ids[label], TextContent{"aaaa bbbb cccc dddd", 16.0f});
    // The narrower width replaces the layout at 100, so that going back to 100 could hit a result
    // stored for the old text.
    set_style(b.tree, b.ids[column], Style{.flex_direction = FlexDirection::Column, .width = px(50)});
    compute_layout(b.tree, ctx);
    set_style(b.tree, b.ids[column], Style{.flex_direction = FlexDirection::Column, .width = px(100)});
    compute_layout(b.tree, ctx);  // 100 wide again, with the new text: two lines
    // Two words make 90 and a third doesn't fit in 100, hence two lines of 20. A stale result
    // would be 20 high.
    EXPECT_EQ(node(b.tree, b.ids[label]).result.size, glm::vec2(100, 40));
}

TEST(Layout, a_change_inside_a_hidden_subtree_still_reaches_the_layout_once_shown) {
    Built b;
    Builder builder{b};
    int r = builder.add(-1, Style{});
    int panel = builder.add(r, Style{.display = Display::None});
    int inner = builder.add(panel, box(10, 10));
    const LayoutContext ctx{{800, 600}, 1.0f, {}};
    compute_layout(b.tree, ctx);
    set_style(b.tree, b.ids[inner], box(30, 10));
    // This run may pass over the hidden panel, but it must not forget that the node inside has
    // changed.
    compute_layout(b.tree, ctx);
    set_style(b.tree, b.ids[panel], Style{});
    ASSERT_TRUE(compute_layout(b.tree, ctx));
    // The old width of 10 would show up here if the change had been lost.
    EXPECT_EQ(node(b.tree, b.ids[r]).result.size, glm::vec2(30, 10));
    EXPECT_TRUE(node(b.tree, b.ids[inner]).result.displayed);
}

TEST(Layout, removing_a_node_frees_its_subtree_and_relayouts_the_parent) {
    Built b;
    Builder builder{b};
    int r = builder.add(-1, Style{});
    int a = builder.add(r, box(10, 10));
    // Gets index 2, and the box added next gets index 3; the checks below use these numbers.
    builder.add(a, box(5, 5));
    builder.add(r, box(20, 10));
    const LayoutContext ctx{{800, 600}, 1.0f, {}};
    compute_layout(b.tree, ctx);
    remove_node(b.tree, b.ids[a]);
    EXPECT_FALSE(contains(b.tree, b.ids[a]));
    // The child of the removed node goes with it.
    EXPECT_FALSE(contains(b.tree, b.ids[2]));
    ASSERT_TRUE(compute_layout(b.tree, ctx));
    // The remaining box moves up from 10 to 0, so the removal has dirtied the parent.
    EXPECT_EQ(node(b.tree, b.ids[3]).result.position.x, 0.0f);
    // A reused slot never answers to the old id.
    NodeId fresh = add_node(b.tree);
    EXPECT_FALSE(contains(b.tree, b.ids[a]));
    EXPECT_TRUE(contains(b.tree, fresh));
}

// --- the nested benchmark trees, checked against their expected rectangles ---

R rect_of(const fixtures::NestedTree& t, std::size_t level, std::size_t index) {
    // Level 0 is the root, and the index counts through all the nodes of that level.
    const LayoutResult& r = node(t.tree, t.levels[level][index]).result;
    return {r.position.x, r.position.y, r.size.x, r.size.y};
}

TEST(Layout, nested_grow_fixed_tree) {
    fixtures::NestedTree t = fixtures::build_nested(4, fixtures::NestedShape::GrowFixed);
    compute_layout(t.tree, {{1920, 1080}, 1.0f, {}});
    EXPECT_EQ(rect_of(t, 0, 0), (R{0, 0, 10, 100}));
    EXPECT_EQ(rect_of(t, 1, 0), (R{0, 0, 10, 10}));
    EXPECT_EQ(rect_of(t, 1, 9)[1], 90.0f);
    // Deeper positions are relative to their parent's origin.
    const auto rel = [&](std::size_t level, std::size_t index) {
        const NodeId id = t.levels[level][index];
        return node(t.tree, id).offset;
    };
    // Index 9 has nine siblings of 10 px before it, which gives 90.
    EXPECT_EQ(rel(2, 9).y, 90.0f);
    EXPECT_EQ(rel(3, 9).x, 90.0f);
    EXPECT_EQ(rel(4, 9).y, 90.0f);
}

TEST(Layout, nested_definite_root_trees) {
    fixtures::NestedTree d4 = fixtures::build_nested(4, fixtures::NestedShape::DefiniteRoot);
    compute_layout(d4.tree, {{1920, 1080}, 1.0f, {}});
    EXPECT_EQ(rect_of(d4, 1, 0), (R{0, 0, 200, 2000}));
    // 9 * 2000 = 18000, far below the 1080 px viewport: the items are neither shrunk nor clamped
    // to it.
    EXPECT_EQ(rect_of(d4, 1, 9), (R{0, 18000, 200, 2000}));
    EXPECT_EQ(rect_of(d4, 2, 0), (R{0, 0, 200, 200}));
    EXPECT_EQ(rect_of(d4, 3, 0), (R{0, 0, 20, 200}));
    // Ten items share the 200 px, so each is 20 wide and the last starts at 9 * 20 = 180.
    EXPECT_EQ(rect_of(d4, 3, 9), (R{180, 0, 20, 200}));
    EXPECT_EQ(rect_of(d4, 4, 0), (R{0, 0, 10, 10}));

    fixtures::NestedTree d3 = fixtures::build_nested(3, fixtures::NestedShape::DefiniteRoot);
    compute_layout(d3.tree, {{1920, 1080}, 1.0f, {}});
    // With one level less, the first level is 200 high instead of 2000, and the one below it has
    // 20.
    EXPECT_EQ(rect_of(d3, 1, 0), (R{0, 0, 200, 200}));
    EXPECT_EQ(rect_of(d3, 2, 0), (R{0, 0, 200, 20}));
}

}  // namespace
}  // namespace engine::ui
