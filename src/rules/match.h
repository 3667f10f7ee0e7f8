#pragma once

#include <array>
#include <cstdint>

#include "rules/controls.h"
#include "rules/grid.h"

namespace pilvikit::rules {

inline constexpr const char* kWinCaption = "VOITTO!!!";
inline constexpr const char* kFirstTurnText = "tuhju saa kunnian aloittaa";
inline constexpr const char* kSecondPlayersTurn = "vemmun vuoro";
inline constexpr const char* kFirstPlayersTurn = "tuhjun vuoro";
inline constexpr const char* kDrawPrompt = "Tasapeli\rPelaatko uudestaan?";
inline constexpr const char* kDrawTitle = "Question";

// The per-player drop counters live beside the match, for as long as the program runs.
struct Module1 {
    std::int16_t pudotukset1 = 0;
    std::int16_t pudotukset2 = 0;
};

// One match of four in a row: the board grid, the column heights, whose turn it is, the
// drop count and the winner flag, and the operations that change them.
class Match {
public:
    explicit Match(Controls& controls) : controls_(controls) {}

    // Starts a fresh game; the first player always begins.
    void uuspeli();
    // Locks the drop buttons once a game is won.
    void aktivointi();
    // Sets voitto when the player to move has four in one of the 88 windows.
    void tarkistavoittaja();
    // One whole drop into column nro, from the click to the end.
    void pudotus_Click(std::int16_t nro);
    // "New game" from the menu. During a fall the board picture and the grid would part
    // ways if the game were reset under the falling piece, so then it waits for the drop.
    void requestNewGame();

    bool dropping() const { return dropping_; }
    bool newGamePending() const { return newGamePending_; }

    // lauta(level, column), with the index checks the game relies on.
    std::int16_t& lauta(int level, int column);
    std::int16_t lauta(int level, int column) const;

    std::array<std::array<std::int16_t, kColumns>, kLevels> lauta_{};
    std::array<std::int16_t, kColumns> korkeus{};
    std::int16_t vuoro = 0;
    std::int16_t siirrot = 0;
    std::int16_t voitto = 0;
    Module1 module1;

private:
    std::int16_t& korkeusAt(int column);
    std::int16_t increment(std::int16_t value);
    void finishDrop(std::int16_t nro);

    Controls& controls_;
    bool dropping_ = false;
    bool newGamePending_ = false;
};

}  // namespace pilvikit::rules
