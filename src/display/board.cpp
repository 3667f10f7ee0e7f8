#include "display/board.h"

#include "display/geometry.h"

namespace pilvikit::display {

void Board::piirraruutu(int x, int y, int w, int h)
{
    if (lahde_dc)
        services_.canvas.blit(*lahde_dc, x, y, w, h);
}

void Board::piirralauta()
{
    for (int y = 0; y < kBoardHeight; y += kCellPixels) {
        for (int x = 0; x < kBoardWidth; x += kCellPixels) {
            lahde_dc = Source::tyhja;
            piirraruutu(x, y, kCellPixels, kCellPixels);
        }
    }
}

void Board::chooseMoversPiece() { lahde_dc = vuoro_ == 1 ? Source::ptuhju : Source::pvemmu; }

void Board::play(const char* sound) { services_.sound.playSound(services_.sound.programFolder() + sound); }

void Board::asetapalikka(std::int16_t X, std::int16_t Y)
{
    const int column = X;
    const int landing = Y;
    const int width = fallCopySide(services_.pieceBox.ptuhjuWidthTwips(), services_.pieceBox.twipsPerPixelX());
    const int height = fallCopySide(services_.pieceBox.ptuhjuHeightTwips(), services_.pieceBox.twipsPerPixelY());
    auto copy = [&] { piirraruutu(X, Y, width, height); };
    auto wait = [&] { odota(kFrameWait); };

    Y = 0;
    X = static_cast<std::int16_t>(cellX(column));
    if (landing == rules::kTopLevel)
        play(kDropSound);
    // The first frame goes up before the piece is formally chosen; left alone it would show
    // whatever the last fall used, often the other player's piece. Show the mover's instead.
    chooseMoversPiece();
    copy();
    wait();
    chooseMoversPiece();
    wait();
    copy();
    wait();
    copy();
    // One pass for each level between the top and the landing cell.
    const int lastPass = rules::kTopLevel - 1 - landing;
    for (int k = 0; k <= lastPass; ++k) {
        play(kDropSound);
        chooseMoversPiece();
        wait();
        copy();
        wait();
        copy();
        Y = static_cast<std::int16_t>(Y + kCellPixels);
        wait();
        copy();
        Y = static_cast<std::int16_t>(Y - kCellPixels);
        lahde_dc = Source::tyhja;
        wait();
        copy();
        Y = static_cast<std::int16_t>(Y + kCellPixels);
    }
    chooseMoversPiece();
    play(kDropSound);
    wait();
    copy();
    play(kStopSound);
    for (int i = 0; i < rules::kColumns; ++i)
        services_.buttons.setDropVisible(i, true);
}

void Board::odota(double sekunti)
{
    const double alku = services_.clock.clock();
    // Test before delivering: a wait of zero or less delivers nothing.
    while (services_.clock.clock() < alku + sekunti)
        services_.clock.pumpEvents();
}

}  // namespace pilvikit::display
