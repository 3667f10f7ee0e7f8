/*
 * Stands in for the game window in the rule tests. Each override stores its effect in a public
 * field a test can inspect, and adds one line to log, so tests can check both the window's final
 * state and the exact order of effects. enabled and visible hold one flag per drop button, indexed
 * by column through at(), so a column outside 0..6 throws std::out_of_range. answer decides what
 * messageBox returns. duringFall lets a test call back into the match in the middle of a drop.
 * runtimeError turns a reported error into a thrown std::logic_error.
 */
#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/controls.h"

namespace pilvikit::rules::testing {

// Records everything the match does to the window, as one line per effect.
class RecordingControls : public Controls {
public:
    std::vector<std::string> log;
    // All false until something sets them, so until uuspeli has run, every drop is refused as if
    // its button were closed.
    std::array<bool, 7> enabled{};
    std::array<bool, 7> visible{true, true, true, true, true, true, true};
    std::string label5, label8, turnText;
    std::uint32_t turnColor = 0;
    Answer answer = Answer::Yes;
    int dialogs = 0;
    int centrings = 0;
    bool ended = false;
    // Runs in the middle of the fall, as events delivered during a wait would.
    std::function<void()> duringFall;

    void setCounterCaption(CounterLabel label, const std::string& caption) override
    {
        (label == CounterLabel::Label5 ? label5 : label8) = caption;
        log.push_back(std::string(label == CounterLabel::Label5 ? "Label5" : "Label8") + "=" + caption);
    }
    void setTurnColor(std::uint32_t bgr) override
    {
        turnColor = bgr;
        log.push_back("color=" + std::to_string(bgr));
    }
    void setTurnText(const std::string& text) override
    {
        turnText = text;
        log.push_back("text=" + text);
    }
    // Reading adds nothing to log, so a drop refused at this check leaves the log empty.
    bool dropEnabled(int column) const override { return enabled.at(static_cast<std::size_t>(column)); }
    void setDropEnabled(int column, bool on) override
    {
        enabled.at(static_cast<std::size_t>(column)) = on;
        log.push_back("enabled" + std::to_string(column) + "=" + (on ? "1" : "0"));
    }
    void setDropVisible(int column, bool on) override
    {
        visible.at(static_cast<std::size_t>(column)) = on;
        log.push_back("visible" + std::to_string(column) + "=" + (on ? "1" : "0"));
    }
    void piirralauta() override { log.push_back("piirralauta"); }
    void asetapalikka(std::int16_t X, std::int16_t Y) override
    {
        log.push_back("asetapalikka(" + std::to_string(X) + "," + std::to_string(Y) + ")");
        // The hook runs after the position is logged but before the buttons are shown again, so it
        // sees the drop in progress with every button hidden.
        if (duringFall)
            duringFall();
        // The fall ends by showing the seven buttons again.
        visible.fill(true);
    }
    void keskita() override
    {
        ++centrings;
        log.push_back("keskita");
    }
    Answer messageBox(const std::string& prompt, MessageStyle style, const std::string& title) override
    {
        ++dialogs;
        const char* styleName = style == MessageStyle::YesNoInformation ? "YesNoInformation" : "?";
        log.push_back("messageBox(" + prompt + "|" + styleName + "|" + title + ")");
        return answer;
    }
    void endProgram() override
    {
        ended = true;
        log.push_back("endProgram");
    }
    // Nothing is logged; the throw ends the test's call into the match instead.
    [[noreturn]] void runtimeError(const std::string& what) override { throw std::logic_error(what); }
};

}  // namespace pilvikit::rules::testing
