#include "rules/match.h"

#include <limits>
#include <string>

namespace pilvikit::rules {

namespace {

struct Window {
    int column;
    int level;
    int dc;
    int dl;
};

// The 88 four-cell windows, in the order the test takes them: for each p, the horizontal
// windows of level p and the vertical windows of column p (start 3 down to 0), then the
// rising and the falling diagonals.
constexpr std::array<Window, 88> makeWindows()
{
    std::array<Window, 88> windows{};
    std::size_t n = 0;
    for (int p = 0; p < kLevels; ++p) {
        for (int start = 3; start >= 0; --start)
            windows[n++] = {start, p, 1, 0};
        for (int start = 3; start >= 0; --start)
            windows[n++] = {p, start, 0, 1};
    }
    for (int c = 0; c <= 3; ++c)
        for (int l = 0; l <= 3; ++l)
            windows[n++] = {c, l, 1, 1};
    for (int c = 0; c <= 3; ++c)
        for (int l = 3; l <= kTopLevel; ++l)
            windows[n++] = {c, l, 1, -1};
    return windows;
}

constexpr std::array<Window, 88> kWindows = makeWindows();

}  // namespace

std::int16_t& Match::lauta(int level, int column)
{
    if (level < 0 || level >= kLevels || column < 0 || column >= kColumns)
        controls_.runtimeError("Subscript out of range: lauta(" + std::to_string(level) + ", " +
                               std::to_string(column) + ")");
    return lauta_[static_cast<std::size_t>(level)][static_cast<std::size_t>(column)];
}

std::int16_t Match::lauta(int level, int column) const { return const_cast<Match*>(this)->lauta(level, column); }

std::int16_t& Match::korkeusAt(int column)
{
    if (column < 0 || column >= kColumns)
        controls_.runtimeError("Subscript out of range: korkeus(" + std::to_string(column) + ")");
    return korkeus[static_cast<std::size_t>(column)];
}

std::int16_t Match::increment(std::int16_t value)
{
    if (value == std::numeric_limits<std::int16_t>::max())
        controls_.runtimeError("Overflow");
    return static_cast<std::int16_t>(value + 1);
}

void Match::uuspeli()
{
    module1.pudotukset2 = 0;
    module1.pudotukset1 = 0;
    controls_.setCounterCaption(CounterLabel::Label5, std::to_string(module1.pudotukset2));
    controls_.setCounterCaption(CounterLabel::Label8, std::to_string(module1.pudotukset1));
    controls_.piirralauta();
    for (auto& level : lauta_)
        level.fill(0);
    for (int d = 0; d < kColumns; ++d) {
        korkeus[static_cast<std::size_t>(d)] = 0;
        controls_.setDropEnabled(d, true);
    }
    siirrot = 0;
    vuoro = 1;
    voitto = 0;
    controls_.setTurnColor(kGreen);
    controls_.setTurnText(kFirstTurnText);
}

void Match::aktivointi()
{
    for (int i = 0; i < kColumns; ++i)
        controls_.setDropEnabled(i, false);
}

void Match::tarkistavoittaja()
{
    const std::int16_t v = vuoro;
    for (const Window& w : kWindows) {
        bool complete = true;
        for (int k = 0; k < 4 && complete; ++k)
            complete = lauta(w.level + k * w.dl, w.column + k * w.dc) == v;
        if (complete)
            voitto = 1;
    }
}

void Match::requestNewGame()
{
    if (dropping_)
        newGamePending_ = true;
    else
        uuspeli();
}

void Match::pudotus_Click(std::int16_t nro)
{
    if (nro < 0 || nro >= kColumns)
        controls_.runtimeError("Subscript out of range: pudotus(" + std::to_string(nro) + ")");
    if (!controls_.dropEnabled(nro))
        return;
    for (int i = 0; i < kColumns; ++i)
        controls_.setDropVisible(i, false);

    dropping_ = true;
    const std::int16_t X = nro;
    const std::int16_t Y = korkeusAt(nro);
    controls_.asetapalikka(X, Y);
    dropping_ = false;

    finishDrop(nro);

    // A new game asked for during the fall starts now that the drop is complete.
    if (newGamePending_) {
        newGamePending_ = false;
        uuspeli();
    }
}

void Match::finishDrop(std::int16_t nro)
{
    lauta(korkeusAt(nro), nro) = vuoro;
    tarkistavoittaja();

    if (voitto == 1) {
        controls_.setCounterCaption(vuoro == 1 ? CounterLabel::Label8 : CounterLabel::Label5, kWinCaption);
        aktivointi();
    } else {
        korkeusAt(nro) = increment(korkeusAt(nro));
        if (vuoro == 1) {
            vuoro = 2;
            controls_.setTurnColor(kYellow);
            controls_.setTurnText(kSecondPlayersTurn);
            module1.pudotukset1 = increment(module1.pudotukset1);
            controls_.setCounterCaption(CounterLabel::Label8, std::to_string(module1.pudotukset1));
        } else {
            vuoro = 1;
            controls_.setTurnColor(kGreen);
            controls_.setTurnText(kFirstPlayersTurn);
            module1.pudotukset2 = increment(module1.pudotukset2);
            controls_.setCounterCaption(CounterLabel::Label5, std::to_string(module1.pudotukset2));
        }
    }

    controls_.keskita();
    siirrot = increment(siirrot);

    if (korkeusAt(nro) > kTopLevel)
        controls_.setDropEnabled(nro, false);

    if (siirrot >= kCells && voitto == 0) {
        const Answer answer = controls_.messageBox(kDrawPrompt, MessageStyle::YesNoInformation, kDrawTitle);
        if (answer == Answer::Yes) {
            uuspeli();
        } else {
            newGamePending_ = false;
            controls_.endProgram();
        }
    }
}

}  // namespace pilvikit::rules
