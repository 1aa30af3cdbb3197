/*
 * Works out focus moves over rectangles given by their centres. Every move first builds the
 * reading order of the enabled items, so disabled items never take part. Next and Previous step
 * through that order and wrap at the ends. Direction moves split each offset into a distance ahead
 * and a distance sideways. Menus' Up and Down can instead go row by row through MoveByRows.
 */
#include "menu/FocusOrder.h"

#include <algorithm>
#include <cmath>

namespace FocusOrder {

namespace {

bool Usable(const std::vector<FocusRect>& items, int index) {
    return index >= 0 && index < static_cast<int>(items.size()) &&
           items[static_cast<size_t>(index)].enabled;
}

// Distance ahead and sideways of (dx, dy) for a direction; ahead <= 0 is behind.
void Split(FocusMove move, float dx, float dy, float& ahead, float& side) {
    // Down and any other move fall to the default; only direction moves reach here.
    switch (move) {
        case FocusMove::Left: ahead = -dx; side = std::fabs(dy); break;
        case FocusMove::Right: ahead = dx; side = std::fabs(dy); break;
        case FocusMove::Up: ahead = -dy; side = std::fabs(dx); break;
        default: ahead = dy; side = std::fabs(dx); break;
    }
}

// Up or Down by rows: the nearest row ahead, then its item nearest sideways; -1 for none.
int MoveByRows(const std::vector<FocusRect>& items, const std::vector<int>& order, int current,
               FocusMove move) {
    const FocusRect& from = items[static_cast<size_t>(current)];
    struct Candidate {
        int index;
        float ahead, side;
    };
    std::vector<Candidate> ahead;   // items of other rows ahead, in reading order
    for (int i : order) {
        const FocusRect& to = items[static_cast<size_t>(i)];
        Candidate c{i, 0.0f, 0.0f};
        Split(move, to.xc - from.xc, to.yc - from.yc, c.ahead, c.side);
        // Items within kRowTolerance ahead count as the current row and are skipped.
        if (c.ahead > kRowTolerance) ahead.push_back(c);
    }
    if (ahead.empty()) return -1;
    // The smallest distance ahead marks the nearest row. Items up to kRowTolerance beyond it share
    // that row. For example, from yc 0.5 going Down, items at 0.6 and 0.62 form the row (0.12 <=
    // 0.13), and an item at 0.8 does not.
    const float row = std::min_element(ahead.begin(), ahead.end(), [](const Candidate& a, const Candidate& b) {
                          return a.ahead < b.ahead;
                      })->ahead;
    int best = -1;
    float bestSide = 0.0f;
    for (const Candidate& c : ahead) {
        // The strict < keeps the earlier item in reading order when two are equally far sideways.
        if (c.ahead <= row + kRowTolerance && (best < 0 || c.side < bestSide)) {
            best = c.index;
            bestSide = c.side;
        }
    }
    return best;
}

}  // namespace

std::vector<int> ReadingOrder(const std::vector<FocusRect>& items) {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (items[static_cast<size_t>(i)].enabled) order.push_back(i);
    }
    auto at = [&](int i) -> const FocusRect& { return items[static_cast<size_t>(i)]; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return at(a).yc < at(b).yc; });
    // Rows: each begins at the highest item not yet in a row; then left to right.
    size_t rowStart = 0;
    while (rowStart < order.size()) {
        size_t rowEnd = rowStart + 1;
        // The tolerance is measured from the row's first item, not from its neighbour. So items at
        // 0.50, 0.52 and 0.54 split into two rows, since 0.54 - 0.50 > 0.03.
        const float top = at(order[rowStart]).yc;
        while (rowEnd < order.size() && at(order[rowEnd]).yc - top <= kRowTolerance) ++rowEnd;
        std::stable_sort(order.begin() + static_cast<long>(rowStart), order.begin() + static_cast<long>(rowEnd),
                         [&](int a, int b) { return at(a).xc < at(b).xc; });
        rowStart = rowEnd;
    }
    return order;
}

int Move(const std::vector<FocusRect>& items, int current, FocusMove move, FocusLayout layout) {
    const std::vector<int> order = ReadingOrder(items);
    if (order.empty()) return -1;
    // Because current is usable here, it is in order, so the find below always locates it.
    if (!Usable(items, current)) return order.front();
    if (move == FocusMove::Next || move == FocusMove::Previous) {
        const auto it = std::find(order.begin(), order.end(), current);
        const long n = static_cast<long>(order.size());
        long pos = it - order.begin();
        // Adding n before subtracting keeps the value from going negative. With 4 items, Previous
        // from position 0 gives (0 + 3) % 4 = 3.
        pos = move == FocusMove::Next ? (pos + 1) % n : (pos + n - 1) % n;
        return order[static_cast<size_t>(pos)];
    }
    if (layout == FocusLayout::Rows && (move == FocusMove::Up || move == FocusMove::Down)) {
        const int next = MoveByRows(items, order, current, move);
        return next >= 0 ? next : current;
    }
    const FocusRect& from = items[static_cast<size_t>(current)];
    // First within a quarter turn either side, then anywhere ahead.
    for (const bool narrow : {true, false}) {
        int best = -1;
        float bestScore = 0.0f;
        // Walked in reading order, so that of two equally near items the earlier one wins.
        for (int i : order) {
            if (i == current) continue;
            const FocusRect& to = items[static_cast<size_t>(i)];
            float ahead = 0.0f, side = 0.0f;
            Split(move, to.xc - from.xc, to.yc - from.yc, ahead, side);
            // The negated test also rejects NaN. In the narrow pass, an item whose sideways offset
            // exceeds its distance ahead (more than 45 degrees off) waits for the second pass.
            if (!(ahead > 0.0f) || (narrow && side > ahead)) continue;
            // For example, moving Right from x 0.5 to an item at (0.7, 0.6) gives ahead 0.2 and
            // side 0.1, so the score is 0.3.
            const float score = ahead + side;
            if (best < 0 || score < bestScore) {
                best = i;
                bestScore = score;
            }
        }
        if (best >= 0) return best;
    }
    return current;
}

int Nearest(const std::vector<FocusRect>& items, float x, float y) {
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const FocusRect& r = items[static_cast<size_t>(i)];
        if (!r.enabled) continue;
        // Straight-line distance between centres. The strict < below keeps the lowest index on
        // ties.
        const float d = std::hypot(r.xc - x, r.yc - y);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace FocusOrder
