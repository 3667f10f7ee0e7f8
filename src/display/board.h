#pragma once

#include <cstdint>
#include <optional>

#include "display/devices.h"

namespace pilvikit::display {

inline constexpr double kFrameWait = 0.004;
inline constexpr const char* kDropSound = "/down.wav";
inline constexpr const char* kStopSound = "/Stop.wav";

// The board picture as the game draws on it: nothing but cell copies, never redrawn from
// the grid.
class Board {
public:
    explicit Board(Devices& devices) : devices_(devices) {}

    // One cell copy from the picture lahde_dc names.
    void piirraruutu(int x, int y, int w, int h);
    // The empty board: 49 copies of the empty cell, row by row from the top left.
    void piirralauta();
    // The fall of the mover's piece from the top of column X down to level Y.
    void asetapalikka(std::int16_t X, std::int16_t Y);
    // Lets sekunti seconds pass, delivering pending events meanwhile.
    void odota(double sekunti);

    // The source of the next copy; none before the first game.
    std::optional<Source> lahde_dc;

private:
    void chooseMoversPiece();
    void play(const char* sound);

    Devices& devices_;
};

}  // namespace pilvikit::display
