#include "display/board.h"

#include "display/geometry.h"

namespace pilvikit::display {

void Board::piirraruutu(int x, int y, int w, int h)
{
    if (lahde_dc)
        devices_.blit(*lahde_dc, x, y, w, h);
}

void Board::piirralauta()
{
    for (int y = 0; y < kBoardPixels; y += kCellPixels) {
        for (int x = 0; x < kBoardPixels; x += kCellPixels) {
            lahde_dc = Source::tyhja;
            piirraruutu(x, y, kCellPixels, kCellPixels);
        }
    }
}

void Board::chooseMoversPiece()
{
    lahde_dc = devices_.vuoro() == 1 ? Source::ptuhju : Source::pvemmu;
}

void Board::play(const char* sound)
{
    devices_.playSound(devices_.programFolder() + sound);
}

void Board::asetapalikka(std::int16_t X, std::int16_t Y)
{
    const int column = X;
    const int landing = Y;
    const int width = fallCopySide(devices_.ptuhjuWidthTwips(), devices_.twipsPerPixelX());
    const int height = fallCopySide(devices_.ptuhjuHeightTwips(), devices_.twipsPerPixelY());
    auto copy = [&] { piirraruutu(X, Y, width, height); };
    auto wait = [&] { odota(kFrameWait); };

    Y = 0;
    X = static_cast<std::int16_t>(kCellPixels * column);
    if (landing == 6)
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
    const int lastPass = 5 - landing;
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
    for (int i = 0; i < 7; ++i)
        devices_.setDropVisible(i, true);
}

void Board::odota(double sekunti)
{
    const double alku = devices_.clock();
    // Test before delivering: a wait of zero or less delivers nothing.
    while (devices_.clock() < alku + sekunti)
        devices_.pumpEvents();
}

}  // namespace pilvikit::display
