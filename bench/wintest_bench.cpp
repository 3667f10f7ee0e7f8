// The cost of one win test over the whole board, on a busy board without a winner.

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "rules/match.h"

namespace {

class NoControls : public pilvikit::rules::Controls {
public:
    void setCounterCaption(pilvikit::rules::CounterLabel, const std::string&) override {}
    void setTurnColor(std::uint32_t) override {}
    void setTurnText(const std::string&) override {}
    bool dropEnabled(int) const override { return true; }
    void setDropEnabled(int, bool) override {}
    void setDropVisible(int, bool) override {}
    void piirralauta() override {}
    void asetapalikka(std::int16_t, std::int16_t) override {}
    void keskita() override {}
    pilvikit::rules::Answer messageBox(const std::string&, pilvikit::rules::MessageStyle, const std::string&) override
    {
        return pilvikit::rules::Answer::Yes;
    }
    void endProgram() override {}
    [[noreturn]] void runtimeError(const std::string& what) override { throw std::logic_error(what); }
};

}  // namespace

int main()
{
    NoControls controls;
    pilvikit::rules::Match match(controls);
    match.uuspeli();
    // The full drawn board: every window is looked at, none completes.
    for (int c = 0; c < 7; ++c)
        for (int l = 0; l < 7; ++l)
            match.lauta(l, c) = static_cast<std::int16_t>((c / 2 + l) % 2 == 0 ? 1 : 2);
    match.vuoro = 1;

    constexpr int kRounds = 2'000'000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        match.tarkistavoittaja();
        asm volatile("" : : "g"(&match) : "memory");
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    std::printf("win test over 88 windows: %.1f ns per call (%d calls, voitto=%d)\n", spent.count() / kRounds, kRounds,
                match.voitto);
    return 0;
}
