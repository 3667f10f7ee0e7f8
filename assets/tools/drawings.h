// The game's pictures, drawn with QPainter.  Every function is
// deterministic: same Qt, same pixels.
#pragma once

#include <QImage>

namespace pilvikit::pictures {

// The grey the game's picture box draws as its inner border line.  Cells
// carry it in their first row and column so the strip the game copies from
// beyond the picture blends in.
inline constexpr int kSeamGrey = 192;

enum class Piece { None, Tuhju, Vemmu };

QImage drawBackground();       // 507 x 429 grey gradient
QImage drawCell(Piece piece);  // one board cell, empty or with a piece
QImage drawBoard();            // the whole board of empty cells
QImage drawIcon();             // 32 x 32, transparent outside the emblem
QImage drawRompeli();          // 95 x 150, alpha either 0 or 255
QImage drawLogo();             // 200 x 200 on black

}  // namespace pilvikit::pictures
