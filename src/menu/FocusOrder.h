// The order in which the keys and the controller move a focus between items on the screen:
// menu buttons and sliders, and in the field the panel's shapes and the free cells. Items are
// rectangles by centre and size in screen fractions; only enabled items take the focus.
//   Next / Previous (Tab, Shift+Tab): reading order, rows from the top (items whose centres lie
//     within kRowTolerance of a row's first item share its row), left to right in a row;
//     wrapping at either end.
//   Left / Right / Up / Down: the nearest item whose centre lies in that direction within a
//     quarter turn either side (sideways offset no larger than the distance ahead), nearest by
//     the distance ahead plus the sideways offset; where none lies there, the nearest anywhere
//     ahead by the same measure; none ahead keeps the focus where it is.
//   Menus lay their items out in rows (a label's check box on the left, a button on the right
//   of the row above): there Up and Down go to the nearest row ahead (rows as in the reading
//   order), to its item nearest sideways, so that a column of rows is walked row by row.
#pragma once

#include <vector>

struct FocusRect {
    float xc = 0.0f, yc = 0.0f;
    float width = 0.0f, height = 0.0f;
    bool enabled = true;
};

enum class FocusMove { Next, Previous, Left, Right, Up, Down };

// How Up and Down choose: by direction (the field's cells along their lines) or by rows (menus).
enum class FocusLayout { Directions, Rows };

namespace FocusOrder {

inline constexpr float kRowTolerance = 0.03f;

// The enabled items' indexes in reading order.
std::vector<int> ReadingOrder(const std::vector<FocusRect>& items);
// The item the focus goes to from current by move; -1 when no item is enabled. A current
// index that is outside or disabled gives the first item in reading order.
int Move(const std::vector<FocusRect>& items, int current, FocusMove move,
         FocusLayout layout = FocusLayout::Directions);
// The enabled item whose centre lies nearest (x, y); -1 when none is enabled.
int Nearest(const std::vector<FocusRect>& items, float x, float y);

}  // namespace FocusOrder
