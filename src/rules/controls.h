#pragma once

#include <cstdint>
#include <string>

namespace pilvikit::rules {

// Colours as the game stores them: 0x00BBGGRR.
inline constexpr std::uint32_t kGreen = 0x0000FF00;
inline constexpr std::uint32_t kYellow = 0x0000FFFF;

// The two counter labels of the legend column.
enum class CounterLabel { Label5, Label8 };

// The kinds of message box the match asks its questions in, and their answers.
enum class MessageStyle { YesNoInformation };  // Yes and No buttons with the information icon
enum class Answer { Yes, No };

// What the match needs of the main window: its controls and a few services. The main
// window implements it; tests use a recording fake.
class Controls {
public:
    virtual ~Controls() = default;

    virtual void setCounterCaption(CounterLabel label, const std::string& caption) = 0;
    // messuloota, the turn text box.
    virtual void setTurnColor(std::uint32_t bgr) = 0;
    virtual void setTurnText(const std::string& text) = 0;
    // pudotus(i), the seven drop buttons.
    virtual bool dropEnabled(int column) const = 0;
    virtual void setDropEnabled(int column, bool enabled) = 0;
    virtual void setDropVisible(int column, bool visible) = 0;

    virtual void piirralauta() = 0;
    virtual void asetapalikka(std::int16_t X, std::int16_t Y) = 0;
    // Centres the main window on the screen.
    virtual void keskita() = 0;
    // A modal message box that waits for the player's answer.
    virtual Answer messageBox(const std::string& prompt, MessageStyle style, const std::string& title) = 0;
    // Unloads the main window and ends the process with status 0. Does not return in the
    // game; a fake may return, and the match then stops what it was doing.
    virtual void endProgram() = 0;
    // A fault that must not happen in play (a value out of its range). Ends the program
    // with an error report; a fake may throw.
    [[noreturn]] virtual void runtimeError(const std::string& what) = 0;
};

}  // namespace pilvikit::rules
