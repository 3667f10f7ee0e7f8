#pragma once

#include <cstdint>
#include <optional>

#include "display/services.h"

namespace pilvikit::display {

inline constexpr double kFrameWait = 0.004;
inline constexpr const char* kDropSound = "/down.wav";
inline constexpr const char* kStopSound = "/Stop.wav";

// The board picture as the game draws on it: nothing but cell copies, never redrawn from
// the grid.
class Board {
public:
    struct Services {
        Canvas& canvas;
        PieceBox& pieceBox;
        EventClock& clock;
        SoundOutput& sound;
        DropButtons& buttons;
    };

    // `vuoro` is the match's player to move, read afresh whenever the fall chooses its piece.
    Board(const Services& services, const std::int16_t& vuoro) : services_(services), vuoro_(vuoro) {}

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

    Services services_;
    const std::int16_t& vuoro_;
};

}  // namespace pilvikit::display
