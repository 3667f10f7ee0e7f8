#pragma once

#include <string>

namespace pilvikit::platform {

// The folder that holds the executable, as the file system spells it, with no trailing
// separator (a folder at the root gives "").
std::string programFolder();

// Ends the process at once with `status`, whatever windows are open.
[[noreturn]] void endProcess(int status);

// A failure nothing in the game handles: one line on stderr, an error box naming what failed,
// then the program ends with a non-zero status.
[[noreturn]] void runtimeError(const std::string& what);

}  // namespace pilvikit::platform
