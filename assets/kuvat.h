// Resource paths of the game's pictures.  Linking pilvikit_pictures puts
// them into the program; no init call is needed.
#pragma once

#include <QStringList>

namespace pilvikit::kuvat {

inline constexpr char kTausta[] = ":/kuvat/tausta.bmp";    // window background gradient
inline constexpr char kKuvake[] = ":/kuvat/kuvake.ico";    // window icon and emblem
inline constexpr char kTyhja[] = ":/kuvat/tyhja.bmp";      // empty cell
inline constexpr char kTuhju[] = ":/kuvat/ptuhju.bmp";     // cell with Tuhju's piece
inline constexpr char kVemmu[] = ":/kuvat/pvemmu.bmp";     // cell with Vemmu's piece
inline constexpr char kLaatta[] = ":/kuvat/laatta.bmp";    // the whole empty board
inline constexpr char kRompeli[] = ":/kuvat/rompeli.gif";  // story figure, transparent surround
inline constexpr char kLogo[] = ":/kuvat/logo.jpg";        // maker's logo, for a black background

// Paths from the list above that the running program cannot find; empty
// when the resources were linked in.  Meant for a start-up sanity check.
QStringList missingPictures();

}  // namespace pilvikit::kuvat
