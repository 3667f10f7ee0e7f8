/*
 * Tests Match's turn handling by driving pudotus_Click and uuspeli and then checking both Match's
 * fields and the ordered effect log of RecordingControls. The fixture starts each test with a
 * fresh game and an empty log, so a log holds only the effects of the test's own calls.
 * expectConsistent cross-checks the board, column heights, move count, per-player drop counters
 * and turn between drops of an unfinished game. The win cases check that the final drop shows the
 * win without counting it against the heights or drop counters, and closes every button. The draw
 * tests cover both answers to the play-again question, and the last test calls back into the match
 * during a fall.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "fake_controls.h"
#include "games.h"
#include "rules/match.h"

namespace pilvikit::rules {
namespace {

using ::testing::ElementsAre;
using testing::RecordingControls;

// Drops into the columns in turn; the first player begins.
void play(Match& match, std::initializer_list<int> columns)
{
    // No turn bookkeeping happens here: the match itself alternates players, so odd positions in
    // the list belong to the first player.
    for (int c : columns)
        match.pudotus_Click(static_cast<std::int16_t>(c));
}

using fixtures::kDrawnGame;

class MatchTest : public ::testing::Test {
protected:
    RecordingControls controls;
    Match match{controls};

    void SetUp() override
    {
        // The log is cleared after the new game, so tests see only what their own drops do.
        match.uuspeli();
        controls.log.clear();
    }

    // Between drops of a game nobody has won, the state agrees with itself.
    void expectConsistent()
    {
        int pieces = 0;
        for (int c = 0; c < kColumns; ++c) {
            for (int l = 0; l < kLevels; ++l) {
                // A cell counts as filled exactly when its level is below the column's height, so
                // pieces stack from level 0 without gaps.
                const bool filled = match.lauta(l, c) != 0;
                EXPECT_EQ(filled, l < match.korkeus[static_cast<std::size_t>(c)]) << "column " << c << " level " << l;
                pieces += filled;
            }
        }
        EXPECT_EQ(match.siirrot, pieces);
        // The two per-player drop counters together account for every move.
        EXPECT_EQ(match.module1.pudotukset1 + match.module1.pudotukset2, match.siirrot);
        // An even count means it is the first player's turn: after 3 drops siirrot is 3, so vuoro
        // must be 2.
        EXPECT_EQ(match.vuoro, match.siirrot % 2 == 0 ? 1 : 2);
    }
};

TEST(NewGame, DoesItsStepsInOrder)
{
    RecordingControls controls;
    Match match(controls);
    match.uuspeli();
    EXPECT_THAT(controls.log, ElementsAre("Label5=0", "Label8=0", "piirralauta", "enabled0=1", "enabled1=1",
                                          "enabled2=1", "enabled3=1", "enabled4=1", "enabled5=1", "enabled6=1",
                                          "color=65280", "text=tuhju saa kunnian aloittaa"));
    EXPECT_EQ(match.vuoro, 1);
    EXPECT_EQ(match.siirrot, 0);
    EXPECT_EQ(match.voitto, 0);
}

TEST_F(MatchTest, NewGameAfterAWinOrMidGameLeavesNothingOfTheOldGame)
{
    // The unfinished game runs first, so the won game starts from a board that has already been
    // reset once.
    for (bool won : {false, true}) {
        match.uuspeli();
        if (won)
            play(match, {1, 1, 2, 2, 3, 3, 4});  // Tuhju wins along the bottom
        else
            play(match, {0, 1, 1, 5, 6});
        ASSERT_EQ(match.voitto, won ? 1 : 0);

        match.uuspeli();
        match.uuspeli();  // twice in a row is the same as once
        EXPECT_EQ(controls.label5, "0");
        EXPECT_EQ(controls.label8, "0");
        EXPECT_EQ(controls.turnText, "tuhju saa kunnian aloittaa");
        EXPECT_EQ(controls.turnColor, kGreen);
        for (bool e : controls.enabled)
            EXPECT_TRUE(e);
        for (int c = 0; c < kColumns; ++c) {
            EXPECT_EQ(match.korkeus[static_cast<std::size_t>(c)], 0);
            for (int l = 0; l < kLevels; ++l)
                EXPECT_EQ(match.lauta(l, c), 0);
        }
        EXPECT_EQ(match.vuoro, 1);
        EXPECT_EQ(match.siirrot, 0);
        EXPECT_EQ(match.voitto, 0);
        EXPECT_EQ(match.module1.pudotukset1, 0);
        EXPECT_EQ(match.module1.pudotukset2, 0);
    }
}

TEST_F(MatchTest, OneDropDoesItsStepsInOrder)
{
    match.pudotus_Click(3);
    // All seven buttons are hidden before the piece falls to column 3, level 0. The turn then
    // passes to the second player, and Label8, which counts the first player's drops, shows 1.
    EXPECT_THAT(controls.log, ElementsAre("visible0=0", "visible1=0", "visible2=0", "visible3=0", "visible4=0",
                                          "visible5=0", "visible6=0", "asetapalikka(3,0)", "color=65535",
                                          "text=vemmun vuoro", "Label8=1", "keskita"));
    EXPECT_EQ(match.lauta(0, 3), 1);
    EXPECT_EQ(match.korkeus[3], 1);

    controls.log.clear();
    match.pudotus_Click(3);
    // Only inclusion is checked here, since the hide and show effects around these lines are
    // already checked above.
    EXPECT_THAT(controls.log, ::testing::IsSupersetOf(
                                  {"asetapalikka(3,1)", "color=65280", "text=tuhjun vuoro", "Label5=1", "keskita"}));
    EXPECT_EQ(controls.label8, "1");
    EXPECT_EQ(match.lauta(1, 3), 2);
    expectConsistent();
}

TEST_F(MatchTest, ADisabledButtonChangesNothing)
{
    // The button is closed behind the match's back; pudotus_Click checks it first and does nothing
    // at all, not even a centring.
    controls.enabled[4] = false;
    match.pudotus_Click(4);
    EXPECT_TRUE(controls.log.empty());
    EXPECT_EQ(controls.centrings, 0);
    EXPECT_EQ(match.siirrot, 0);
}

TEST_F(MatchTest, AFullColumnClosesItsButtonOnly)
{
    // Six drops fill levels 0 to 5 of column 2 and leave its button open; the seventh fills level
    // 6.
    play(match, {2, 2, 2, 2, 2, 2});
    EXPECT_TRUE(controls.enabled[2]);
    controls.log.clear();
    match.pudotus_Click(2);
    EXPECT_EQ(match.korkeus[2], 7);
    // Closing the full column is the drop's final effect, after the centring.
    EXPECT_EQ(controls.log.back(), "enabled2=0");
    EXPECT_THAT(controls.enabled, ElementsAre(true, true, false, true, true, true, true));
    EXPECT_THAT(controls.visible, ::testing::Each(true));
    controls.log.clear();
    match.pudotus_Click(2);  // refused: the column is full
    EXPECT_TRUE(controls.log.empty());
    expectConsistent();
}

struct WinCase {
    const char* name;
    std::vector<int> columns;  // the last drop wins
    int winner;
};

class WinningDrops : public MatchTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinningDrops, ShowTheWinAndLockTheButtons)
{
    const WinCase& win = GetParam();
    for (std::size_t i = 0; i + 1 < win.columns.size(); ++i) {
        match.pudotus_Click(static_cast<std::int16_t>(win.columns[i]));
        ASSERT_EQ(match.voitto, 0) << "drop " << i;
    }
    const std::int16_t last = static_cast<std::int16_t>(win.columns.back());
    // These are snapshots taken before the winning drop, to show it changes neither the height nor
    // the drop counters.
    const std::int16_t heightBefore = match.korkeus[static_cast<std::size_t>(last)];
    const Module1 countsBefore = match.module1;
    const std::string turnBefore = controls.turnText;
    const int centringsBefore = controls.centrings;
    match.pudotus_Click(last);

    EXPECT_EQ(match.voitto, 1);
    // The turn stays with the winner instead of passing on.
    EXPECT_EQ(match.vuoro, win.winner);
    EXPECT_EQ(win.winner == 1 ? controls.label8 : controls.label5, "VOITTO!!!");
    EXPECT_EQ(match.korkeus[static_cast<std::size_t>(last)], heightBefore);
    EXPECT_EQ(match.module1.pudotukset1, countsBefore.pudotukset1);
    EXPECT_EQ(match.module1.pudotukset2, countsBefore.pudotukset2);
    EXPECT_EQ(match.siirrot, static_cast<int>(win.columns.size()));
    // siirrot counts the winning drop even though neither player's counter does.
    EXPECT_EQ(match.siirrot, match.module1.pudotukset1 + match.module1.pudotukset2 + 1);
    EXPECT_EQ(controls.turnText, turnBefore);
    EXPECT_EQ(controls.centrings, centringsBefore + 1);
    EXPECT_THAT(controls.enabled, ::testing::Each(false));
    EXPECT_THAT(controls.visible, ::testing::Each(true));
    EXPECT_EQ(controls.dialogs, 0);

    controls.log.clear();
    // With every button closed, each click is refused before any effect.
    for (int c = 0; c < kColumns; ++c)
        match.pudotus_Click(static_cast<std::int16_t>(c));
    EXPECT_TRUE(controls.log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    EachDirection, WinningDrops,
    ::testing::Values(WinCase{"horizontal", {0, 0, 1, 1, 2, 2, 3}, 1},
                      WinCase{"vertical_by_the_second_player", {0, 1, 0, 1, 0, 1, 2, 1}, 2},
                      WinCase{"rising", {0, 1, 1, 2, 2, 3, 2, 3, 3, 6, 3}, 1},
                      WinCase{"falling", {6, 5, 5, 4, 4, 3, 4, 3, 3, 0, 3}, 1},
                      // The column's last free cell wins: the win, not the full-column rule, closes it.
                      WinCase{"in_the_last_cell_of_a_column", {4, 4, 4, 4, 0, 4, 1, 4, 0, 4}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchTest, ADrawnGameAsksToPlayAgain)
{
    controls.answer = Answer::Yes;
    for (std::size_t i = 0; i + 1 < kDrawnGame.size(); ++i) {
        match.pudotus_Click(static_cast<std::int16_t>(kDrawnGame[i]));
        expectConsistent();
    }
    EXPECT_EQ(controls.dialogs, 0);
    // Clearing the log during the fall keeps only what the last drop does from then on.
    controls.duringFall = [&] { controls.log.clear(); };
    match.pudotus_Click(static_cast<std::int16_t>(kDrawnGame.back()));

    EXPECT_EQ(match.voitto, 0);
    ASSERT_EQ(controls.dialogs, 1);
    // What the players see when the question comes up.
    const auto dialog = std::find_if(controls.log.begin(), controls.log.end(),
                                     [](const std::string& s) { return s.rfind("messageBox", 0) == 0; });
    ASSERT_NE(dialog, controls.log.end());
    EXPECT_EQ(*dialog, "messageBox(Tasapeli\rPelaatko uudestaan?|YesNoInformation|Question)");
    const std::vector<std::string> before(controls.log.begin(), dialog);
    // Label8 reaches 25, the first player's share of the 49 cells. The turn passes and the
    // centring happens, and column 5's button closes, all before the question.
    EXPECT_THAT(before, ::testing::IsSupersetOf({"Label8=25", "text=vemmun vuoro", "keskita", "enabled5=0"}));
    // Yes: a fresh game.
    const std::vector<std::string> after(dialog + 1, controls.log.end());
    // Answering Yes starts a new game at once, whose first effect resets Label5.
    EXPECT_EQ(after.front(), "Label5=0");
    EXPECT_EQ(controls.label8, "0");
    EXPECT_EQ(match.siirrot, 0);
    EXPECT_FALSE(controls.ended);
}

TEST_F(MatchTest, ADrawnGameAnsweredNoEndsTheProgram)
{
    controls.answer = Answer::No;
    for (int c : kDrawnGame)
        match.pudotus_Click(static_cast<std::int16_t>(c));
    EXPECT_EQ(controls.dialogs, 1);
    EXPECT_TRUE(controls.ended);
    EXPECT_EQ(controls.log.back(), "endProgram");
    EXPECT_EQ(controls.label8, "25");
    // The 25 and 24 drops add up to the board's 49 cells.
    EXPECT_EQ(controls.label5, "24");
    EXPECT_EQ(controls.turnText, "vemmun vuoro");
    // The buttons stay closed while the program ends.
    EXPECT_THAT(controls.enabled, ::testing::Each(false));
}

TEST_F(MatchTest, AWinWithTheLastPieceAsksNothing)
{
    // Fill all but the last cell as in the drawn game, then give the first player three
    // pieces that the 49th completes.
    for (std::size_t i = 0; i + 1 < kDrawnGame.size(); ++i)
        match.pudotus_Click(static_cast<std::int16_t>(kDrawnGame[i]));
    // The last free cell is (level 6, column 5); make it complete a line for the first player.
    match.lauta(3, 2) = 1;
    // lauta takes (level, column), so together with the last free cell at level 6 of column 5,
    // these make a rising line (2,3), (3,4), (4,5), (5,6) in (column, level) terms.
    match.lauta(4, 3) = 1;
    match.lauta(5, 4) = 1;
    match.pudotus_Click(5);
    EXPECT_EQ(match.voitto, 1);
    EXPECT_EQ(match.siirrot, 49);
    // The win is found first, so the draw question never comes up even though the board is full.
    EXPECT_EQ(controls.dialogs, 0);
    EXPECT_EQ(controls.label8, "VOITTO!!!");
}

TEST_F(MatchTest, ANewGameChosenDuringAFallWaitsForTheDropToFinish)
{
    play(match, {0, 1, 2});
    controls.duringFall = [&] {
        // Asking for a new game mid-fall only marks it as pending.
        match.requestNewGame();
        // Nothing is reset under the falling piece.
        EXPECT_EQ(match.siirrot, 3);
        EXPECT_TRUE(match.newGamePending());
    };
    match.pudotus_Click(3);
    controls.duringFall = nullptr;

    // The drop was recorded against the old game, then the new game began.
    EXPECT_FALSE(match.newGamePending());
    EXPECT_EQ(match.siirrot, 0);
    EXPECT_EQ(match.lauta(0, 3), 0);
    EXPECT_EQ(controls.turnText, "tuhju saa kunnian aloittaa");
    const auto centre = std::find(controls.log.begin(), controls.log.end(), "keskita");
    const auto fresh = std::find(controls.log.begin(), controls.log.end(), "piirralauta");
    // The centring that ends the drop comes before the board is redrawn for the new game.
    EXPECT_LT(centre, fresh);
    // A new game outside a fall is immediate.
    play(match, {6});
    match.requestNewGame();
    EXPECT_EQ(match.siirrot, 0);
}

}  // namespace
}  // namespace pilvikit::rules
