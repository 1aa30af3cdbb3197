// The round loop driven like the real game: a manual clock, the cursor and buttons set on the
// platform, the round updated every 10 ms.
#include "GameTestSupport.h"

#include "support/ScriptedPlayer.h"
#include "engine/config/Config.h"
#include "framework/platform/VirtualKeys.h"

#include <cmath>

using namespace GameTest;

namespace {

// Adds input helpers to GameFixture: PlaceAll fills the field directly, and ClickAt and RightClick
// press a button and release it over two updates. Tests that use these helpers drive the game only
// through the platform's cursor and buttons, plus the field handle.
class RoundLoopTest : public GameFixture {
protected:
    // Marks every cell up to cellCount as placed, bypassing play. The next Tick then sees a full
    // field, so tests use this to force the end of a level (or to set up a near-full field) at a
    // chosen moment.
    void PlaceAll() {
        PlayField& field = game_->FieldForTest();
        for (int i = 0; i < field.cellCount; ++i) field.cells[static_cast<size_t>(i)].placed = 1;
    }
    // Presses the left button at (x, y) for one update and lets go on the next.
    void ClickAt(float x, float y) {
        PointAt(x, y);
        Buttons(Orvane::MK_LBUTTON);
        Tick();
        // The second update with no buttons down is the release. Without it, the button would
        // still be held when the next ClickAt or RightClick starts, and the game would see one
        // long press instead of two.
        Buttons(0);
        Tick();
    }
    // Uses the same press-then-release pattern with the right button, leaving the cursor where it
    // was. The tutorial uses this to turn the held shape.
    void RightClick() {
        Buttons(Orvane::MK_RBUTTON);
        Tick();
        Buttons(0);
        Tick();
    }
};

}  // namespace

TEST_F(RoundLoopTest, TheIntroRunsThenTheClockCountsFromNineTenthsOfASecondIn) {
    WriteLevel(2, kSmallLevel);
    MakeGame();
    StartAndPlay(2);
    EXPECT_EQ(Played("shape_panel_in"), 1);
    EXPECT_EQ(Played("level_start"), 1);
    EXPECT_GT(game_->ShapePanelState().count, 0);   // shapes came in during the intro
    Tick();
    // The level lasts 60 s, but the first 0.9 s of play do not count. So on the first update after
    // the intro the clock shows more than 60 and at most 60.9.
    EXPECT_GT(game_->TimeLeft(), 60.0f);
    EXPECT_LE(game_->TimeLeft(), 60.9f);
    RunFor(0.9);
    // The free 0.9 s are used up here: 60.9 − 0.9 leaves 60. From now on each second of play takes
    // one second off the clock.
    EXPECT_NEAR(game_->TimeLeft(), 60.0f, 0.02f);
    RunFor(10.0);
    EXPECT_NEAR(game_->TimeLeft(), 50.0f, 0.02f);

    // Pausing for any time changes nothing.
    const float before = game_->TimeLeft();
    // 250 s pass while the clock is stopped. Only the single short Tick after it restarts may move
    // the time, hence the 0.01 tolerance.
    game_->PauseClock(true);
    platform_.AdvanceTime(250000);
    game_->PauseClock(false);
    Tick(1);
    EXPECT_NEAR(game_->TimeLeft(), before, 0.01f);
    // Stops nest: the clock resumes with the last of them.
    game_->PauseClock(true);
    // This is a second stop on top of the first. The first PauseClock(false) only undoes one of
    // them, so the 5000 ms after it must not count either.
    game_->PauseClock(true);
    platform_.AdvanceTime(5000);
    game_->PauseClock(false);
    platform_.AdvanceTime(5000);
    game_->PauseClock(false);
    Tick(1);
    EXPECT_NEAR(game_->TimeLeft(), before, 0.01f);
}

TEST_F(RoundLoopTest, TenBeepsThenGameOverWhenTimeRunsOut) {
    WriteLevel(2, "levelTime=\"12\" shapeClassCount=\"2\" lineSpeed=\"0.02\" fBugAppearanceRange=\"999\" lineShapeCount=\"3\"");
    MakeGame();
    // Game over must clear the saved-game flag, which is checked at the end. Setting it first
    // makes that check meaningful.
    game_->SetGameSaved(1);
    StartAndPlay(2);
    int beeps = 0;
    // The 100 s bound on platform time ends the loop if the level never runs out, so a failure
    // shows up as a wrong count rather than a hang.
    while (states_.Current() == APPSTATE_PLAYING && platform_.TimeMs() < 100000) {
        Tick();
        const int now = Played("timeout");
        // At most one beep may be added per 10 ms update. A jump of two would mean two beeps in
        // one tick.
        if (now != beeps) {
            ASSERT_EQ(now, beeps + 1);
            // The k-th beep as the time left passes 10 - k + 1 seconds.
            EXPECT_LT(game_->TimeLeft(), 10.0f - static_cast<float>(beeps));
            // The 0.02 margin is two 10 ms updates. For example, the third beep (beeps == 2) must
            // come while the time left is between 7.98 and 8.
            EXPECT_GT(game_->TimeLeft(), 10.0f - static_cast<float>(beeps) - 0.02f);
            beeps = now;
        }
    }
    EXPECT_EQ(beeps, 10);
    EXPECT_EQ(states_.Current(), APPSTATE_GAME_OVER);
    EXPECT_EQ(Played("game_over"), 1);
    // Game over silences the music as well as playing its own sound.
    EXPECT_EQ(musicVolume_, 0.0f);
    EXPECT_FALSE(game_->IsGameSaved());
}

TEST_F(RoundLoopTest, RelaxAndBonusLevelsHaveNoClock) {
    WriteLevel(2, "levelTime=\"3\" shapeClassCount=\"2\" lineSpeed=\"0.02\" fBugAppearanceRange=\"999\" lineShapeCount=\"3\"");
    WriteLevel(3, "levelTime=\"3\" bonusLevel=\"true\" shapeClassCount=\"2\" lineSpeed=\"0.02\" fBugAppearanceRange=\"999\" lineShapeCount=\"3\"");
    for (int level : {2, 3}) {
        // Level 2 has no clock because of Relax mode; level 3 has none because it is a bonus level
        // in Classic. Both have only 3 s of level time, yet after 10 s they are still playing and
        // no timeout has beeped.
        MakeGame(level == 2 ? MODE_RELAX : MODE_CLASSIC);
        // The sounds are cleared because each pass builds a new game and must count only its own
        // beeps.
        sounds_.clear();
        StartAndPlay(level);
        RunFor(10.0);
        EXPECT_EQ(states_.Current(), APPSTATE_PLAYING) << level;
        EXPECT_EQ(Played("timeout"), 0);
        EXPECT_FALSE(game_->ClockRuns());
    }
}

TEST_F(RoundLoopTest, CompletingOnTheTickTheTimeRunsOutIsGameOver) {
    WriteLevel(2, "levelTime=\"5\" shapeClassCount=\"2\" lineSpeed=\"0.02\" fBugAppearanceRange=\"999\" lineShapeCount=\"2\"");
    MakeGame();
    StartAndPlay(2);
    while (game_->TimeLeft() > 0.005f) Tick();
    PlaceAll();
    Tick();
    EXPECT_EQ(states_.Current(), APPSTATE_GAME_OVER);
    EXPECT_EQ(Played("level_complete"), 0);
}

TEST_F(RoundLoopTest, ALevelsEndPaysTheTimeLeftAndFifteenHundredWhenTheFiguresArrive) {
    WriteLevel(2, kSmallLevel);
    MakeGame();
    StartAndPlay(2);
    game_->SetScore(1000);
    // 60 s − 22.4 s = 37.6 s left, once the 0.9 free seconds are past.
    RunFor(0.9 + 22.4);   // 37.6 s left
    EXPECT_NEAR(game_->TimeLeft(), 37.6f, 0.02f);
    PlaceAll();
    Tick();
    ASSERT_EQ(states_.Current(), APPSTATE_LEVEL_COMPLETE);
    EXPECT_EQ(Played("level_complete"), 1);
    // The reward effects are timed from the completion tick, so every later check is relative to
    // this moment.
    const uint32_t done = platform_.TimeMs();
    // Only the effect list is advanced here, not the round. The score and time changes below
    // therefore come from the completion effects alone.
    auto runEffectsTo = [&](double seconds) {
        while (platform_.TimeMs() < done + static_cast<uint32_t>(seconds * 1000.0)) {
            platform_.AdvanceTime(10);
            effects_.Update();
        }
    };
    runEffectsTo(1.7);
    EXPECT_EQ(Played("emit_scores"), 0);
    // The time left is emitted as score between 1.7 s and 1.8 s after completion. At that point
    // the clock drops to zero.
    runEffectsTo(1.8);
    EXPECT_EQ(Played("emit_scores"), 1);
    EXPECT_EQ(game_->TimeLeft(), 0.0f);
    runEffectsTo(2.73);
    EXPECT_EQ(game_->Score(), 1000);
    runEffectsTo(2.8);
    // 37.6 s left pays 37 (whole seconds only), plus 1500 for the level: 1000 + 37 + 1500 = 2537.
    // It lands between 2.73 s and 2.8 s, together with the collect sound.
    EXPECT_EQ(game_->Score(), 1000 + 37 + 1500);
    EXPECT_EQ(Played("collect_scores"), 1);
    runEffectsTo(3.5);
    EXPECT_EQ(Played("shape_panel_out"), 1);
    DrainEffects();
    EXPECT_TRUE(effects_.IsEmpty());
    EXPECT_EQ(game_->Score(), 2537);
    // After the effects drain, the progress value is back at zero, ready for the next level.
    EXPECT_FLOAT_EQ(game_->Progress(), 0.0f);
}

TEST_F(RoundLoopTest, ABonusLevelIsWorthFortySevenHundredFifty) {
    WriteLevel(2, "levelTime=\"30\" bonusLevel=\"true\" shapeClassCount=\"2\" lineSpeed=\"0.02\" "
                  "fBugAppearanceRange=\"999\" lineShapeCount=\"2\"");
    MakeGame();
    StartAndPlay(2);
    EXPECT_EQ(Played("level_start"), 0);   // a bonus level announces itself differently
    PlaceAll();
    Tick();
    ASSERT_EQ(states_.Current(), APPSTATE_LEVEL_COMPLETE);
    EXPECT_EQ(Played("bonus_level_complete"), 1);
    // The score already shows 1000 on the completion tick. It reaches 4750 only after every effect
    // has run, with five emits and five collects in between.
    EXPECT_EQ(game_->Score(), 1000);
    DrainEffects();
    EXPECT_EQ(game_->Score(), 4750);
    EXPECT_EQ(Played("emit_scores"), 5);
    EXPECT_EQ(Played("collect_scores"), 5);
}

TEST_F(RoundLoopTest, TheBugSitsOnAPlacedAnimalAndCarriesItOff) {
    // A line speed of 0 keeps the field still, so the cell the bug picks does not move away while
    // it approaches and sits.
    WriteLevel(2, "levelTime=\"100\" shapeClassCount=\"2\" lineSpeed=\"0.0\" fBugAppearanceRange=\"1\" lineShapeCount=\"5\"");
    MakeGame();
    StartAndPlay(2);
    PlaceAll();
    // A line of the left half left open, so the level is not over.
    PlayField& field = game_->FieldForTest();
    for (int i = 0; i < 5; ++i) field.cells[static_cast<size_t>(i)].placed = 0;
    RunFor(1.5);
    ASSERT_EQ(Played("bug_alarm"), 1);
    ASSERT_TRUE(game_->BugState().active);
    const int target = game_->BugState().target;
    EXPECT_TRUE(Bug::IsTarget(field, target));
    int placedBefore = Field::PlacedCount(field);
    // The loop is bounded at 2000 updates (20 s) so a bug that never arrives fails the assertion
    // below instead of hanging.
    for (int i = 0; i < 2000 && game_->BugState().state == BugRecord::APPROACHING; ++i) Tick();
    ASSERT_EQ(game_->BugState().state, BugRecord::SITTING);
    // The bug sits for about 2 s: no cell is cleared after 1.9 s, but one is by 2.1 s.
    RunFor(1.9);
    EXPECT_EQ(Played("shape_clear"), 0);
    RunFor(0.2);
    EXPECT_EQ(Played("shape_clear"), 1);
    EXPECT_EQ(field.cells[static_cast<size_t>(target)].placed, 0);
    // Exactly one placed shape is carried off, the one in the bug's target cell.
    EXPECT_EQ(Field::PlacedCount(field), placedBefore - 1);
    // After taking its animal the bug must leave and become inactive within 30 s of updates.
    for (int i = 0; i < 3000 && game_->BugState().active; ++i) Tick();
    EXPECT_FALSE(game_->BugState().active);
}

TEST_F(RoundLoopTest, TheFirstLevelTeachesTakingTurningAndPlacingWithTheClockHeld) {
    WriteLevel(1, "levelTime=\"60\" shapeClassCount=\"3\" lineSpeed=\"0.03\" fBugAppearanceRange=\"999\" lineShapeCount=\"4\"");
    // Both modes teach taking and placing. Only Transformer adds the step of turning the shape, so
    // Classic goes straight from step 1 to step 3.
    for (int mode : {MODE_CLASSIC, MODE_TRANSFORMER}) {
        MakeGame(mode);
        StartAndPlay(1);
        ASSERT_TRUE(game_->TutorialOn());
        EXPECT_EQ(game_->TutorialStep(), 1);
        const float offset = game_->Field().scrollOffset;
        RunFor(5.0);
        // While the lesson runs, the field does not scroll and the clock is held. The value in
        // `held` is compared again after the lesson steps.
        EXPECT_EQ(game_->Field().scrollOffset, offset);   // the field holds still
        const float held = game_->TimeLeft();
        ASSERT_GT(game_->ShapePanelState().count, CBrindloGame::kTutorialIndex);

        // Only the tutorial's shape can be taken.
        const ShapeSlot& other = game_->ShapePanelState().slots[2];
        // Clicking a panel shape other than the one at kTutorialIndex takes nothing.
        ClickAt(other.x, other.y);
        EXPECT_FALSE(game_->Holding());
        const ShapeSlot& shape = game_->ShapePanelState().slots[CBrindloGame::kTutorialIndex];
        ClickAt(shape.x, shape.y);
        ASSERT_TRUE(game_->Holding());
        EXPECT_EQ(Played("take_shape"), 1);
        EXPECT_EQ(game_->Hand().shapeClass, 0);
        if (mode == MODE_TRANSFORMER) {
            EXPECT_EQ(game_->TutorialStep(), 2);
            const ShapeSlot& cell = game_->Field().cells[CBrindloGame::kTutorialIndex];
            ClickAt(cell.x, cell.y);   // the wrong pose stays in the hand
            EXPECT_TRUE(game_->Holding());
            // The bubble names the right button, or T and X while the keys' hand plays and
            // the language's folder has that bubble.
            const std::string folder = LangText("English\\");
            // Without the keys' hand, the bubble uses the plain picture from the language folder
            // that LangText gives.
            EXPECT_EQ(game_->PoseHintPicture(), folder + "hint3.png");
            game_->MoveKeyHand(FocusMove::Up);
            ASSERT_TRUE(game_->KeyHand().Active());
            EXPECT_EQ(game_->PoseHintPicture(), folder + "hint3.png");
            // Once hint3_keys.png is loaded, the active keys' hand switches the bubble to it.
            // Releasing the hand switches it back.
            sprites_.LoadImage(folder, "hint3_keys.png");
            EXPECT_EQ(game_->PoseHintPicture(), folder + "hint3_keys.png");
            game_->ReleaseKeyHand();
            EXPECT_EQ(game_->PoseHintPicture(), folder + "hint3.png");
            // A right click turns the held shape. This plays transform_shape and advances the
            // lesson to step 3.
            RightClick();
            EXPECT_EQ(Played("transform_shape"), 1);
        }
        EXPECT_EQ(game_->TutorialStep(), 3);
        EXPECT_EQ(game_->TimeLeft(), held);
        const ShapeSlot& cell = game_->Field().cells[CBrindloGame::kTutorialIndex];
        ClickAt(cell.x, cell.y);
        EXPECT_FALSE(game_->Holding());
        EXPECT_EQ(game_->Field().cells[CBrindloGame::kTutorialIndex].placed, 1);
        EXPECT_FALSE(game_->TutorialOn());
        // One placed shape is worth 50, the same rate the scripted-player test checks as a minimum
        // per placement.
        EXPECT_EQ(game_->Score(), 50);
        // The clock goes on from where it was held, the first 0.9 s of play still free.
        RunFor(2.0);
        // Of the 2 s run, the first 0.9 s are free again and the other 1.1 s count. For example,
        // with 60 held, about 58.9 is left.
        EXPECT_NEAR(game_->TimeLeft(), held + 0.9f - 2.0f, 0.05f);
        // The sounds are cleared so that the second mode's take_shape and transform_shape counts
        // start from zero.
        sounds_.clear();
    }
}

TEST_F(RoundLoopTest, TheTutorialsCellIsInViewWhateverTheFieldDidBefore) {
    WriteLevel(1, "levelTime=\"60\" shapeClassCount=\"3\" lineSpeed=\"0.02\" fBugAppearanceRange=\"999\" lineShapeCount=\"5\"");
    WriteLevel(2, kSmallLevel);
    MakeGame();
    // However far an earlier level scrolled the field, the tutorial's cell can be reached.
    for (float offset : {0.0f, 0.1f, 0.3f, 0.55f, 0.7f, 0.79f}) {
        // Level 2 is played first and its scroll offset is forced before level 1 starts. Level 1
        // must then bring its tutorial cell into the 0.1–0.8 band that the other tests treat as
        // reachable.
        StartAndPlay(2);
        game_->FieldForTest().scrollOffset = offset;
        StartAndPlay(1);
        ASSERT_TRUE(game_->TutorialOn());
        const float y = game_->Field().cells[CBrindloGame::kTutorialIndex].y;
        EXPECT_GT(y, 0.1f) << offset;
        EXPECT_LT(y, 0.8f) << offset;
    }
}

TEST_F(RoundLoopTest, AScriptedPlayerFinishesALevelThroughTheCursorAndButtons) {
    WriteLevel(2, "levelTime=\"120\" shapeClassCount=\"3\" lineSpeed=\"0.03\" fBugAppearanceRange=\"20\" "
                  "lineShapeCount=\"4\" fBonusAnyShapeP=\"0.05\" fBonusBandP=\"0.1\" fBonusAreaP=\"0.1\"");
    MakeGame();
    StartAndPlay(2);
    ScriptedPlayer player(*game_, platform_);
    // The fixture calls player_ with the current time on each update. This hook lets the scripted
    // player move the cursor and press buttons.
    player_ = [&](double now) { player.Update(now); };
    // RunUntilNotPlaying is bounded at 120 s, the level's own time.
    ASSERT_TRUE(RunUntilNotPlaying(120.0));
    EXPECT_EQ(states_.Current(), APPSTATE_LEVEL_COMPLETE);
    EXPECT_GT(player.Placements(), 5);
    EXPECT_GE(game_->Score(), 50 * player.Placements());
    // The whole field is cleared line by line: six remove_line sounds and no lines left.
    EXPECT_EQ(Played("remove_line"), 6);
    EXPECT_EQ(game_->Field().linesOnField, 0);
}

TEST_F(RoundLoopTest, AFixedSeedAndTheSamePlayerGiveTheSameGame) {
    WriteLevel(2, "levelTime=\"200\" shapeClassCount=\"4\" lineSpeed=\"0.04\" fBugAppearanceRange=\"6\" "
                  "lineShapeCount=\"6\" fBonusAnyShapeP=\"0.1\" fBonusBandP=\"0.1\" fBonusAreaP=\"0.1\"");
    std::vector<std::vector<uint8_t>> outcomes;
    std::vector<int> scores;
    for (int run = 0; run < 2; ++run) {
        // The same seed and the same start time before each run make the two games identical,
        // provided nothing else draws on randomness or the clock.
        Orvane::SeedRandom(777);
        platform_.SetTime(50000);
        MakeGame();
        StartAndPlay(2);
        ScriptedPlayer player(*game_, platform_);
        player_ = [&](double now) { player.Update(now); };
        RunFor(40.0);
        // The lambda refers to the loop's local player. It is cleared before that object goes out
        // of scope at the end of the iteration.
        player_ = nullptr;
        // The record's encoding serves as a byte-for-byte snapshot of the cells and the panel, so
        // the two runs can be compared with a single equality.
        SavedGameRecord record;
        record.cells = game_->Field().cells;
        record.panel = game_->ShapePanelState().slots;
        outcomes.push_back(record.Encode());
        scores.push_back(game_->Score());
    }
    // The score must be above zero so that the equality is not between two games in which nothing
    // happened.
    EXPECT_GT(scores[0], 0);
    EXPECT_EQ(scores[0], scores[1]);
    EXPECT_EQ(outcomes[0], outcomes[1]);
}

TEST_F(RoundLoopTest, FullLinesVanishAndTheirNeighboursSlideIn) {
    WriteLevel(2, "levelTime=\"100\" shapeClassCount=\"1\" lineSpeed=\"0.0\" fBugAppearanceRange=\"999\" "
                  "lineShapeCount=\"3\" fBonusBandP=\"1\"");
    MakeGame();
    StartAndPlay(2);
    // Every panel shape is a band: dropped on a cell of line 2 it fills the line.
    const PlayField& field = game_->Field();
    int cell = -1;
    for (int i = 6; i < 9; ++i) {
        if (field.cells[static_cast<size_t>(i)].y > 0.1f && field.cells[static_cast<size_t>(i)].y < 0.8f) cell = i;
    }
    ASSERT_GE(cell, 0);
    const ShapeSlot shape = game_->ShapePanelState().slots[0];
    ASSERT_EQ(shape.bonus, BONUS_BAND);
    ClickAt(shape.x, shape.y);
    ASSERT_TRUE(game_->Holding());
    ClickAt(field.cells[static_cast<size_t>(cell)].x, field.cells[static_cast<size_t>(cell)].y);
    EXPECT_EQ(Played("remove_line"), 1);
    // One of the six lines is gone.
    EXPECT_EQ(field.linesOnField, 5);
    EXPECT_EQ(field.lines[2].removed, 1);
    // The removed line's three cells are switched off.
    for (int i = 6; i < 9; ++i) EXPECT_EQ(field.cells[static_cast<size_t>(i)].active, 0);
    RunFor(1.2);
    // The left lines moved one line width right, the right ones stayed.
    EXPECT_NEAR(field.lines[0].x, 0.29f + 0.11875f, 1e-4f);
    EXPECT_NEAR(field.lines[1].x, 0.29f + 2 * 0.11875f, 1e-4f);
    EXPECT_NEAR(field.cells[0].x, 0.29f + 0.11875f, 1e-4f);
    EXPECT_NEAR(field.lines[3].x, 0.29f + 3 * 0.11875f, 1e-4f);
    EXPECT_LT(field.lines[2].alpha, 0.01f);
}

TEST_F(RoundLoopTest, AFullEffectListLosesNeitherSlidesNorTheLevelsRewards) {
    WriteLevel(2, "levelTime=\"100\" shapeClassCount=\"1\" lineSpeed=\"0.0\" fBugAppearanceRange=\"999\" "
                  "lineShapeCount=\"3\" fBonusBandP=\"1\"");
    MakeGame();
    StartAndPlay(2);
    // The list is full of decorations that stay for a few seconds.
    while (effects_.AddRisingText(CBrindloGame::kTopLayer, 0.0f, 4.0f, 0.5f, 0.5f, "x", false)) {
    }
    // Two lines filled by bands, a moment apart.
    const PlayField& field = game_->Field();
    for (int removal = 0; removal < 2; ++removal) {
        int cell = -1;
        // The first free, active cell in the middle of the screen is chosen, so the band fills a
        // line that can be clicked.
        for (int i = 0; i < field.cellCount && cell < 0; ++i) {
            const ShapeSlot& c = field.cells[static_cast<size_t>(i)];
            if (c.active && !c.placed && c.y > 0.1f && c.y < 0.8f && c.x > 0.3f && c.x < 0.7f) cell = i;
        }
        ASSERT_GE(cell, 0);
        const ShapeSlot shape = game_->ShapePanelState().slots[0];
        ClickAt(shape.x, shape.y);
        ASSERT_TRUE(game_->Holding());
        ClickAt(field.cells[static_cast<size_t>(cell)].x, field.cells[static_cast<size_t>(cell)].y);
        RunFor(0.2);
    }
    EXPECT_EQ(Played("remove_line"), 2);
    // 6 − 2 = 4 lines remain.
    EXPECT_EQ(field.linesOnField, 4);
    // Then the rest of the field at once: the level is complete.
    game_->SetScore(1000);
    const float timeLeft = game_->TimeLeft();
    PlaceAll();
    Tick();
    ASSERT_EQ(states_.Current(), APPSTATE_LEVEL_COMPLETE);
    DrainEffects();
    // The same reward as a level end with a free list: the whole seconds left plus 1500.
    EXPECT_EQ(game_->Score(), 1000 + static_cast<int>(timeLeft) + 1500);
    // Every remaining line came to rest next to its neighbour, its cells on it.
    std::vector<float> xs;
    for (int c = 0; c < Field::kLineCount; ++c) {
        const LineRecord& line = field.lines[static_cast<size_t>(c)];
        if (line.removed) continue;
        xs.push_back(line.x);
        // Each remaining line's three cells must share its x, as they would if the line slides
        // carried its cells.
        for (int i = c * 3; i < c * 3 + 3; ++i) EXPECT_FLOAT_EQ(field.cells[static_cast<size_t>(i)].x, line.x);
    }
    ASSERT_EQ(xs.size(), 4u);
    std::sort(xs.begin(), xs.end());
    // After sorting, neighbouring lines are exactly one line width apart, so the removals left no
    // gaps.
    for (size_t k = 1; k < xs.size(); ++k) EXPECT_NEAR(xs[k] - xs[k - 1], 0.11875f, 1e-4f);
}

TEST_F(RoundLoopTest, DiscardingDropsTheHeldOrFirstShape) {
    WriteLevel(2, kSmallLevel);
    MakeGame();
    StartAndPlay(2);
    const int count = game_->ShapePanelState().count;
    ASSERT_GT(count, 1);
    // With nothing held, the first panel shape is taken and then dropped, so take_shape and
    // drop_shape each play once.
    game_->DiscardShape();
    EXPECT_EQ(game_->ShapePanelState().count, count - 1);
    EXPECT_EQ(Played("take_shape"), 1);
    EXPECT_EQ(Played("drop_shape"), 1);
    EXPECT_FALSE(game_->Holding());
    // The space bar only while the first shape has come in past the middle.
    Orvane::WindowMessage space;
    space.message = Orvane::WM_KEYDOWN;
    space.wParam = Orvane::VK_SPACE;
    // At x = 0.6 the first shape has not come in far enough, so the space bar is ignored and
    // drop_shape stays at 1. At 0.4 it is dropped and the count becomes 2.
    game_->PanelForTest().slots[0].x = 0.6f;
    game_->HandleKey(space);
    EXPECT_EQ(Played("drop_shape"), 1);
    game_->PanelForTest().slots[0].x = 0.4f;
    game_->HandleKey(space);
    EXPECT_EQ(Played("drop_shape"), 2);
}
