/*
 * Plays the game through the headless platform's pointer, buttons and keys while reading the
 * game's state to decide what to do. Update runs a small state machine, Idle to Taking to Carrying
 * (with Turning in between) to Dropping and back to Idle, and each step waits until the game's
 * tick has passed actedAt_, so the game has seen one input before the next is given. Choose and
 * TargetFor rank shapes and cells by how many cells they fill. Aim, Press and LetGo carry out each
 * step as pointer moves and button states, or as key presses. KeyToward finds those key presses by
 * a breadth-first walk over FocusOrder::Move.
 */
#include "support/ScriptedPlayer.h"

#include "framework/platform/VirtualKeys.h"
#include "framework/platform/WindowMessage.h"
#include "game/BrindloGame.h"
#include "menu/FocusOrder.h"

#include <array>
#include <deque>
#include <vector>

#include <algorithm>
#include <cmath>

namespace {

// Cells are aimed at while the pointer can reach into them: it must stay on the screen and
// above the bottom bar (0.85), and within 0.45 of a cell's height of its centre.
constexpr float kReachTop = -0.04f;
constexpr float kReachBottom = 0.88f;
// The pointer's y is clamped into this band when it aims at a cell, so a cell whose centre lies
// just off the screen or under the bar is still pointed at from inside the band.
constexpr float kPointerTop = 0.005f;
constexpr float kPointerBottom = 0.845f;
// Choose skips panel slots whose x lies outside this range.
constexpr float kPanelLeft = 0.22f;
constexpr float kPanelRight = 0.97f;

}  // namespace

ScriptedPlayer::ScriptedPlayer(const CBrindloGame& game, Orvane::HeadlessPlatform& platform)
    : ScriptedPlayer(game, platform, Options{}) {}

ScriptedPlayer::ScriptedPlayer(const CBrindloGame& game, Orvane::HeadlessPlatform& platform,
                               Options options)
    : game_(game), platform_(platform), options_(options) {}

bool ScriptedPlayer::Holding() const { return game_.Holding(); }

// Coordinates are fractions of an 800 by 600 pointer space, for example 0.5, 0.5 becomes 400, 300.
// Each move stamps actedAt_, so the next Update waits a tick.
void ScriptedPlayer::PointAt(float x, float y) {
    actedAt_ = game_.TickTime();
    platform_.SetCursorPosition(static_cast<int>(std::lround(x * 800.0f)),
                                static_cast<int>(std::lround(y * 600.0f)));
}

void ScriptedPlayer::SetButtons(uint32_t buttons) {
    // Only a change counts as an action. LetGo runs on every Idle update, and with nothing held it
    // must not make the player wait.
    if (buttons != buttons_) actedAt_ = game_.TickTime();
    buttons_ = buttons;
    platform_.SetButtonState(buttons);
}

// With the mouse the pointer jumps and arrives at once. With keys each call presses at most one
// arrow and is true only when the hand already rests on target, so callers return and retry on a
// later update.
bool ScriptedPlayer::Aim(int target, float x, float y) {
    if (!UsesKeys()) {
        PointAt(x, y);
        return true;
    }
    const uint32_t key = KeyToward(target);
    if (key == 0) return true;
    PressKey(key);
    return false;
}

void ScriptedPlayer::Press(uint32_t button) {
    if (!UsesKeys()) {
        SetButtons(button);
        return;
    }
    // Left becomes Enter and right becomes T, each pressed and let go at once, which is why LetGo
    // does nothing with keys.
    PressKey(button == Orvane::MK_RBUTTON ? static_cast<uint32_t>('T') : Orvane::VK_RETURN);
}

void ScriptedPlayer::LetGo() {
    if (!UsesKeys()) SetButtons(0);
}

void ScriptedPlayer::PressKey(uint32_t virtualKey) {
    actedAt_ = game_.TickTime();
    if (options_.controller) {
        // Keyboard codes are swapped for their controller buttons; any other code goes through
        // unchanged.
        constexpr std::pair<uint32_t, uint32_t> kPad[] = {
            {Orvane::VK_LEFT, Orvane::VK_GAMEPAD_DPAD_LEFT}, {Orvane::VK_RIGHT, Orvane::VK_GAMEPAD_DPAD_RIGHT},
            {Orvane::VK_UP, Orvane::VK_GAMEPAD_DPAD_UP}, {Orvane::VK_DOWN, Orvane::VK_GAMEPAD_DPAD_DOWN},
            {Orvane::VK_RETURN, Orvane::VK_GAMEPAD_A}, {'T', Orvane::VK_GAMEPAD_X},
        };
        for (const auto& [key, button] : kPad) {
            if (key == virtualKey) virtualKey = button;
        }
        if (options_.pressControllerButton) {
            options_.pressControllerButton(virtualKey);
            return;
        }
        // Down and up are queued together, one whole press per call.
        platform_.QueueControllerButton(virtualKey, true);
        platform_.QueueControllerButton(virtualKey, false);
        return;
    }
    platform_.QueueKeyDown(virtualKey);
    platform_.QueueKeyUp(virtualKey);
}

uint32_t ScriptedPlayer::KeyToward(int target) const {
    const HandCursor& hand = game_.KeyHand();
    // The first key only brings the hand up; a hand off every target finds one.
    if (!hand.Active() || hand.Target() < 0) return Orvane::VK_DOWN;
    if (hand.Target() == target) return 0;
    const std::vector<FocusRect> targets = HandCursor::Targets(game_.ShapePanelState(), game_.Field());
    // A hand resting on a target that is no longer enabled is moved on with Down, just like a hand
    // with no target.
    if (!targets[static_cast<size_t>(hand.Target())].enabled) return Orvane::VK_DOWN;
    // Breadth first over the four moves, remembering the first key of each way.
    constexpr std::array<std::pair<FocusMove, uint32_t>, 4> kMoves = {{
        {FocusMove::Left, Orvane::VK_LEFT}, {FocusMove::Right, Orvane::VK_RIGHT},
        {FocusMove::Up, Orvane::VK_UP}, {FocusMove::Down, Orvane::VK_DOWN},
    }};
    std::vector<uint32_t> firstKey(targets.size(), 0);
    std::vector<bool> seen(targets.size(), false);
    std::deque<int> queue{hand.Target()};
    seen[static_cast<size_t>(hand.Target())] = true;
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        for (const auto& [move, key] : kMoves) {
            const int next = FocusOrder::Move(targets, at, move);
            if (next < 0 || seen[static_cast<size_t>(next)]) continue;
            seen[static_cast<size_t>(next)] = true;
            // The start's neighbours record the key that reached them, and every farther target
            // inherits its parent's key. For example, if Right from the start reaches 5 and Down
            // from 5 reaches 9, then firstKey[9] is VK_RIGHT. The key returned is therefore the
            // first step of a shortest way.
            firstKey[static_cast<size_t>(next)] = at == hand.Target() ? key : firstKey[static_cast<size_t>(at)];
            if (next == target) return firstKey[static_cast<size_t>(next)];
            queue.push_back(next);
        }
    }
    return Orvane::VK_DOWN;   // no way there now: the field moves on, look again
}

// The counters are kept across resets; only the current action is forgotten.
void ScriptedPlayer::Reset() {
    SetButtons(0);
    actedAt_ = -1.0;
    phase_ = Phase::Idle;
    target_ = -1;
    nextAction_ = 0.0;
    targetLostAt_ = -1.0;
    stuckSince_ = -1.0;
}

int ScriptedPlayer::TurnsNeeded(int cell) const {
    const ShapeSlot& hand = game_.Hand();
    const ShapeSlot& c = game_.Field().cells[static_cast<size_t>(cell)];
    // A bonus takes any cell as it is and needs no turn.
    if (hand.bonus != 0) return 0;
    const int variants = std::max(1, game_.LevelClass(hand.shapeClass).shapeCount);
    // Poses count modulo the class's shape count, which is at least 1. The extra +variants keeps
    // the result non-negative: hand 3, cell 1 and 4 variants give ((-2)%4+4)%4 = 2. Update only
    // checks whether the result is above zero and turns once per press.
    return ((c.shape - hand.shape) % variants + variants) % variants;
}

int ScriptedPlayer::Fills(int cell, int bonus) const {
    const PlayField& field = game_.Field();
    // An area bonus fills the cell itself plus each cell AreaCells returns; a band bonus counts
    // only the band's active, unplaced cells; a plain shape fills one.
    if (bonus == BONUS_AREA) return 1 + static_cast<int>(Field::AreaCells(field, cell).size());
    if (bonus != BONUS_BAND) return 1;
    int free = 0;
    for (int i : Field::BandCells(field, cell)) {
        const ShapeSlot& c = field.cells[static_cast<size_t>(i)];
        if (c.active && !c.placed) ++free;
    }
    return free;
}

int ScriptedPlayer::TargetFor(int shapeClass, int shape, int bonus, bool allowTurning) const {
    const PlayField& field = game_.Field();
    const bool tutorial = game_.TutorialOn();
    // With keys, only the cells that the hand of the keys can rest on.
    std::vector<FocusRect> handTargets;
    if (UsesKeys()) handTargets = HandCursor::Targets(game_.ShapePanelState(), field);
    int best = -1;
    int bestFills = 0;
    for (int i = 0; i < field.cellCount; ++i) {
        // In the tutorial only the tutorial cell may be chosen.
        if (tutorial && i != CBrindloGame::kTutorialIndex) continue;
        const ShapeSlot& c = field.cells[static_cast<size_t>(i)];
        if (!c.active || c.placed || c.y < kReachTop || c.y > kReachBottom) continue;
        if (UsesKeys() && !handTargets[static_cast<size_t>(HandCursor::kFirstCell + i)].enabled) continue;
        // A bonus fits any free cell. A plain shape needs the cell's class, and also its exact
        // shape unless turning is allowed.
        const bool fits = bonus != 0 || (c.shapeClass == shapeClass && (c.shape == shape || allowTurning));
        if (!fits) continue;
        // The cell filling most; among equals the one with most room before it scrolls out
        // of reach.
        const int fills = Fills(i, bonus);
        if (best < 0 || fills > bestFills ||
            (fills == bestFills && c.y > field.cells[static_cast<size_t>(best)].y)) {
            best = i;
            bestFills = fills;
        }
    }
    return best;
}

ScriptedPlayer::Move ScriptedPlayer::Choose() const {
    const ShapePanel& panel = game_.ShapePanelState();
    const bool turning = game_.Rules().rightButtonTransforms;
    // The move filling most cells; among equals a plain shape before a bonus (a bonus is worth
    // keeping for a better place), then the first in the panel.
    Move best;
    bool bestIsBonus = false;
    for (int i = 0; i < panel.count; ++i) {
        if (game_.TutorialOn() && i != CBrindloGame::kTutorialIndex) continue;
        const ShapeSlot& s = panel.slots[static_cast<size_t>(i)];
        if (s.x < kPanelLeft || s.x > kPanelRight) continue;
        const bool bonus = s.bonus != 0;
        if (bonus && !options_.useBonuses) continue;
        // Turning is offered only to plain shapes, and only when the rules let the right button
        // transform.
        const int cell = TargetFor(s.shapeClass, s.shape, s.bonus, !bonus && turning);
        if (cell < 0) continue;
        const int fills = Fills(cell, s.bonus);
        // A later slot replaces the best only by filling more, or, with equal fills, by being
        // plain where the best is a bonus.
        if (best.panelIndex < 0 || fills > best.fills || (fills == best.fills && bestIsBonus && !bonus)) {
            best = Move{i, cell, fills};
            bestIsBonus = bonus;
        }
    }
    return best;
}

// Callers call this only when pressDiscardKey is set. The next take then waits carryTime.
void ScriptedPlayer::Discard(double now) {
    actedAt_ = game_.TickTime();
    options_.pressDiscardKey();
    ++discards_;
    stuckSince_ = -1.0;
    nextAction_ = now + options_.carryTime;
}

void ScriptedPlayer::Update(double now) {
    // A hand waits for the game to see what it just did before it does the next thing.
    if (game_.TickTime() <= actedAt_) return;
    const PlayField& field = game_.Field();
    switch (phase_) {
        case Phase::Idle: {
            LetGo();
            if (now < nextAction_) return;
            // Taking is allowed while the round is playing, and in any round state from level 2
            // on.
            const bool canTake = game_.RoundState() == CBrindloGame::ROUND_PLAYING || game_.Level() >= 2;
            if (!canTake) return;
            const Move move = Choose();
            if (move.panelIndex < 0) {
                // Nothing fits. Once the panel has queued up no new shape comes until one
                // goes: after a moment's look the first one is discarded.
                if (stuckSince_ < 0.0) stuckSince_ = now;
                // A stall is counted only when the panel takes no more shapes. Otherwise a new
                // shape may still come, so it looks again after 0.1 s.
                if (!Panel::WantsShape(game_.ShapePanelState())) {
                    ++stalls_;
                    if (options_.pressDiscardKey && !game_.TutorialOn() &&
                        now - stuckSince_ >= options_.carryTime) {
                        Discard(now);
                        return;
                    }
                }
                nextAction_ = now + 0.1;
                return;
            }
            stuckSince_ = -1.0;
            const ShapeSlot& s = game_.ShapePanelState().slots[static_cast<size_t>(move.panelIndex)];
            heldBonus_ = s.bonus != 0;
            // With keys this returns each update until the hand reaches the slot, one arrow at a
            // time.
            if (!Aim(move.panelIndex, s.x, s.y)) return;
            Press(Orvane::MK_LBUTTON);
            phase_ = Phase::Taking;
            phaseStart_ = now;
            return;
        }
        case Phase::Taking:
            if (game_.Holding()) {
                LetGo();         // released over the panel: the shape stays in the hand
                phase_ = Phase::Carrying;
                phaseStart_ = now;
                target_ = -1;
            } else if (now - phaseStart_ > 0.2) {
                Reset();         // the shape moved away or could not be taken
            }
            return;
        case Phase::Carrying:
        case Phase::Turning: {
            const ShapeSlot& hand = game_.Hand();
            if (!game_.Holding()) {
                Reset();
                return;
            }
            const bool turning = game_.Rules().rightButtonTransforms;
            // The cell is chosen again whenever there is none yet, or the chosen one was filled or
            // went inactive meanwhile.
            if (target_ < 0 || field.cells[static_cast<size_t>(target_)].placed ||
                !field.cells[static_cast<size_t>(target_)].active) {
                target_ = TargetFor(hand.shapeClass, hand.shape, hand.bonus, turning);
                if (target_ < 0) {
                    // Wait for a cell to come into reach; after a while the shape goes.
                    if (targetLostAt_ < 0.0) targetLostAt_ = now;
                    if (options_.pressDiscardKey && now - targetLostAt_ > options_.placementInterval) {
                        Discard(now);
                        phase_ = Phase::Idle;
                        target_ = -1;
                        targetLostAt_ = -1.0;
                        return;
                    }
                    // While it waits, the pointer is parked at a fixed spot in the field.
                    if (!UsesKeys()) PointAt(0.59f, 0.5f);
                    return;
                }
            }
            targetLostAt_ = -1.0;
            // A turn takes two updates: press, then release, before the next pose is checked.
            if (phase_ == Phase::Turning) {
                LetGo();         // the right button goes up again
                phase_ = Phase::Carrying;
                return;
            }
            if (TurnsNeeded(target_) > 0) {
                Press(Orvane::MK_RBUTTON);
                ++transforms_;
                phase_ = Phase::Turning;
                return;
            }
            const ShapeSlot& c = field.cells[static_cast<size_t>(target_)];
            if (!Aim(HandCursor::kFirstCell + target_, c.x, std::clamp(c.y, kPointerTop, kPointerBottom))) return;
            // phaseStart_ is set when the shape was taken, or when a drop missed. Turning does not
            // restart it.
            if (now - phaseStart_ < options_.carryTime) return;
            Press(Orvane::MK_LBUTTON);
            phase_ = Phase::Dropping;
            phaseStart_ = now;
            return;
        }
        case Phase::Dropping:
            LetGo();
            if (!game_.Holding()) {
                ++placements_;
                if (heldBonus_) ++bonuses_;
                phase_ = Phase::Idle;
                // For example, a drop pressed at 10.0 with interval 1.2 and carry 0.3 allows the
                // next take from 10.9. The carry then holds the next drop to no sooner than 11.2,
                // which is 1.2 s after this one.
                nextAction_ = phaseStart_ + options_.placementInterval - options_.carryTime;
            } else {
                phase_ = Phase::Carrying;   // missed: aim again
                target_ = -1;
            }
            return;
    }
}
