/*
 * Checks tarkistavoittaja on boards built by hand. Board writes pieces straight into lauta and
 * sets vuoro, and test() runs the check and returns voitto, so no drops, heights or counters take
 * part. The exhaustive test slides a four-cell window over every position in all four directions,
 * for both players. The named cases cover edges, corners, longer lines and shapes that would only
 * be lines if a row or column wrapped onto the next. A flag that is already set stays set after
 * checking an empty board.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_controls.h"
#include "rules/match.h"

namespace pilvikit::rules {
namespace {

using Cells = std::vector<std::pair<int, int>>;  // (column, level)

struct Board {
    testing::RecordingControls controls;
    Match match{controls};

    Board(std::int16_t mover, const Cells& mine, const Cells& theirs = {})
    {
        match.vuoro = mover;
        // Only the mover's pieces can win, so theirs are given to the other player.
        const std::int16_t other = mover == 1 ? 2 : 1;
        for (auto [c, l] : mine)
            match.lauta(l, c) = mover;
        for (auto [c, l] : theirs)
            match.lauta(l, c) = other;
    }

    int test()
    {
        match.tarkistavoittaja();
        return match.voitto;
    }
};

// For example, line(3, 0, 0, 1) gives (3,0), (3,1), (3,2), (3,3): column 3 up from the bottom.
Cells line(int column, int level, int dc, int dl, int length = 4)
{
    Cells cells;
    for (int k = 0; k < length; ++k)
        cells.emplace_back(column + k * dc, level + k * dl);
    return cells;
}

TEST(WinTest, EveryWindowOnTheBoardWinsForEitherPlayer)
{
    struct Direction {
        int dc, dl, firstColumn, lastColumn, firstLevel, lastLevel;
    };
    // The start ranges keep each window on the 7×7 board. Horizontal starts at columns 0–3 on
    // every level (28) and vertical at every column on levels 0–3 (28). Rising starts at columns
    // 0–3 and levels 0–3 (16), and falling at columns 0–3 and levels 3–6 (16), for 88 in all.
    const Direction directions[] = {{1, 0, 0, 3, 0, 6}, {0, 1, 0, 6, 0, 3}, {1, 1, 0, 3, 0, 3}, {1, -1, 0, 3, 3, 6}};
    int windows = 0;
    for (const Direction& d : directions) {
        for (int c = d.firstColumn; c <= d.lastColumn; ++c) {
            for (int l = d.firstLevel; l <= d.lastLevel; ++l) {
                ++windows;
                for (std::int16_t mover : {1, 2}) {
                    const Cells cells = line(c, l, d.dc, d.dl);
                    EXPECT_EQ(Board(mover, cells).test(), 1) << c << "," << l << " step " << d.dc << "," << d.dl;
                    // Three of four, the fourth the other player's: no win.
                    EXPECT_EQ(Board(mover, Cells(cells.begin(), cells.end() - 1), {cells.back()}).test(), 0);
                    // The same four belonging to the player who did not drop: no win.
                    EXPECT_EQ(Board(mover, {}, cells).test(), 0);
                }
            }
        }
    }
    EXPECT_EQ(windows, 88);  // the board's four-cell windows, each one tried above
}

struct Case {
    const char* name;
    Cells mine;
    Cells theirs;
    int expected;
};

class WinCases : public ::testing::TestWithParam<Case> {};

TEST_P(WinCases, SetTheFlagOnlyForFourInALine)
{
    const Case& c = GetParam();
    Board board(1, c.mine, c.theirs);
    EXPECT_EQ(board.test(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, WinCases,
    ::testing::Values(Case{"column_at_the_bottom", line(3, 0, 0, 1), {}, 1},
                      Case{"column_at_the_top", line(6, 3, 0, 1), {}, 1},
                      Case{"top_row_right_edge", line(3, 6, 1, 0), {}, 1},
                      Case{"corner_rising_low", {{3, 0}, {4, 1}, {5, 2}, {6, 3}}, {}, 1},
                      Case{"corner_rising_high", {{0, 3}, {1, 4}, {2, 5}, {3, 6}}, {}, 1},
                      Case{"corner_falling_left", {{0, 3}, {1, 2}, {2, 1}, {3, 0}}, {}, 1},
                      Case{"corner_falling_right", {{3, 6}, {4, 5}, {5, 4}, {6, 3}}, {}, 1},
                      Case{"five_in_a_row", line(1, 2, 1, 0, 5), {}, 1},
                      Case{"two_windows_at_once", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 2}, {3, 3}}, {}, 1},
                      // (5,0) (6,0) (0,1) (1,1) would be four in a row if levels wrapped onto the next.
                      Case{"no_wrap_onto_the_next_level", {{5, 0}, {6, 0}, {0, 1}, {1, 1}}, {}, 0},
                      Case{"no_wrap_onto_the_next_column", {{0, 5}, {0, 6}, {1, 0}, {1, 1}}, {}, 0},
                      Case{"three_and_a_gap", {{0, 0}, {1, 0}, {2, 0}}, {}, 0},
                      Case{"three_and_the_others_piece", {{0, 0}, {1, 0}, {2, 0}}, {{3, 0}}, 0},
                      Case{"a_knights_shape", {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, {}, 0}, Case{"empty_board", {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WinTest, TheFlagIsOnlyEverSet)
{
    Board board(2, {});
    // The flag is set beforehand with no pieces on the board, so any 1 returned was never cleared
    // by the check.
    board.match.voitto = 1;
    EXPECT_EQ(board.test(), 1);
}

}  // namespace
}  // namespace pilvikit::rules
