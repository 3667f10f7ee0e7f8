// Random play on the real main window. A seeded player does what a person at the computer can
// do, in random order and at random moments, also while a piece is falling: clicks on the drop
// buttons (enabled or not), "Uusi peli", opening, hiding and closing the story and info
// windows, answering the draw question, and now and then quitting. After every action the game
// must still agree with itself, and the board picture must show the grid cell by cell.
//
// CI plays a fixed seed for a bounded number of actions. Another seed or a longer run:
//   PILVIKIT_RANDOM_SEED=12345 PILVIKIT_RANDOM_ACTIONS=40000 ctest --test-dir build-tests -R '^random_play$' -V
// A failure prints its seed, the number of the action that failed and the actions of that
// session; the same two variables replay it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>  // qt_handleMouseEvent
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/picture_box.h"
#include "platform/sound/sound.h"
#include "rules/match.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/help_window.h"

namespace pilvikit::windows {
namespace {

using rules::kColumns;
using rules::kLevels;

constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr long kDefaultActions = 4000;
// One clock reading in this many, during a fall, lets a user action in: about one action in
// two falls, and in a busy fall (one in sixteen) several.
constexpr int kFallActionOneIn = 150;
constexpr int kBusyFallActionOneIn = 20;
constexpr int kBusyFallOneIn = 16;
constexpr int kCell = 48;
// The quick read of the board (its painting) is held against the slow one (pixel by pixel)
// at every this many checks.
constexpr long kExactReadEvery = 25;

// A test run makes no sound.
class SilentSound : public platform::SoundPlayer {
public:
    void play(const std::string&) override {}
};

// splitmix64: the same actions from the same seed on every machine and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool oneIn(int n) { return below(n) == 0; }

    // An index into `weights`, each taken in proportion to its weight.
    template <std::size_t N>
    int pick(const std::array<int, N>& weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (std::size_t i = 0; i < N; ++i) {
            if (r < weights[i])
                return static_cast<int>(i);
            r -= weights[i];
        }
        return static_cast<int>(N) - 1;
    }

private:
    std::uint64_t state_;
};

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 0);
    return *end == '\0' ? value : fallback;
}

// What the rules keep, as one value that can be compared whole.
struct GameState {
    std::array<std::array<std::int16_t, kColumns>, kLevels> lauta{};
    std::array<std::int16_t, kColumns> korkeus{};
    std::int16_t vuoro = 0;
    std::int16_t siirrot = 0;
    std::int16_t voitto = 0;
    std::int16_t pudotukset1 = 0;
    std::int16_t pudotukset2 = 0;

    bool operator==(const GameState&) const = default;
    int cell(int level, int column) const
    {
        return lauta[static_cast<std::size_t>(level)][static_cast<std::size_t>(column)];
    }
    int height(int column) const { return korkeus[static_cast<std::size_t>(column)]; }
    int drops(int player) const { return player == 1 ? pudotukset1 : pudotukset2; }
};

GameState stateOf(const rules::Match& m)
{
    return {m.lauta_, m.korkeus, m.vuoro, m.siirrot, m.voitto, m.module1.pudotukset1, m.module1.pudotukset2};
}

// Four in a row for `player` anywhere on the board, found without the game's own list of lines.
bool hasFour(const GameState& s, int player)
{
    constexpr std::array<std::array<int, 2>, 4> kDirections{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
    for (int c = 0; c < kColumns; ++c) {
        for (int l = 0; l < kLevels; ++l) {
            for (const auto& [dc, dl] : kDirections) {
                int k = 0;
                for (; k < 4; ++k) {
                    const int cc = c + k * dc;
                    const int ll = l + k * dl;
                    if (cc < 0 || cc >= kColumns || ll < 0 || ll >= kLevels || s.cell(ll, cc) != player)
                        break;
                }
                if (k == 4)
                    return true;
            }
        }
    }
    return false;
}

const char* pieceName(int piece)
{
    static constexpr std::array<const char*, 3> kNames{"empty", "the first player's piece",
                                                       "the second player's piece"};
    return piece >= 0 && piece < 3 ? kNames[static_cast<std::size_t>(piece)] : "no picture of the three";
}

// A click where the pointer is, delivered the way the window system delivers it (the entry
// point QTest uses too, but without the extra event processing QTest adds after a click): who
// gets it is decided as for a person. A hidden button isn't there, a disabled one ignores it, a
// window behind a modal question gets nothing.
void clickAt(QWidget* target)
{
    // A second apart: no two clicks make a double click.
    static std::uint64_t milliseconds = 0;
    const auto next = [] {
        milliseconds += 1000;
        return static_cast<int>(milliseconds % 2'000'000'000);
    };
    QWidget* window = target->window();
    QWindow* handle = window->windowHandle();
    const QPointF local = target->mapTo(window, target->rect().center());
    const QPointF global = handle->mapToGlobal(local);
    qt_handleMouseEvent(handle, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, next());
    qt_handleMouseEvent(handle, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, next());
}

// What returning to the main loop does between two actions: deliver what is pending, and with
// it the deletion of a window closed through its frame.
void idle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool questionUp() { return QApplication::activeModalWidget() != nullptr; }

QPushButton* okButton(const QWidget& window)
{
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == QLatin1String("OK"))
            return button;
    return nullptr;
}

// The drawing surface of a picture box, pixel by pixel as the box reports it.
QImage shownSurface(const platform::PictureBox& box)
{
    const QSize size = box.surfaceSize();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, box.shownPixel(x, y).rgb());
    return image;
}

// The drawing surface as the box paints itself on the screen. Much quicker to read than pixel
// by pixel, so it is what every action is checked against.
QImage paintedSurface(platform::PictureBox& box)
{
    const int b = platform::PictureBox::kBorder;
    return box.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(b, b), box.surfaceSize()));
}

bool sameCell(const QImage& board, int column, int level, const QImage& picture)
{
    const int left = kCell * column;
    const int top = kCell * (kLevels - 1 - level);
    for (int y = 0; y < kCell; ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(board.constScanLine(top + y)) + left;
        const auto* wanted = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (!std::equal(shown, shown + kCell, wanted))
            return false;
    }
    return true;
}

struct Figures {
    long actions = 0;
    long drops = 0;
    long refusedClicks = 0;
    long wins = 0;
    long draws = 0;
    long newGames = 0;
    long newGamesDuringFall = 0;
    long helpActions = 0;
    long helpActionsDuringFall = 0;
    long reopenedInTheFallThatClosedThem = 0;
    long clicksDuringFall = 0;
    long triedBehindQuestion = 0;
    long sessions = 0;
    long quits = 0;
};

enum class HelpState { unloaded, shown, hidden };

class RandomPlayer {
public:
    RandomPlayer(std::uint64_t seed, long actions) : seed_(seed), budget_(actions), random_(seed)
    {
        QObject::connect(&questionWatch_, &QTimer::timeout, &questionWatch_, [this] { watchQuestion(); });
        questionWatch_.start(0);
    }

    void run()
    {
        while (figures_.actions < budget_ && !failed())
            playSession();
    }

    const Figures& figures() const { return figures_; }

private:
    enum class Plan { random, draw, mirroredDraw };

    static bool failed() { return ::testing::Test::HasFailure(); }

    // One start of the program, played until it is quit or the actions run out.
    void playSession()
    {
        ++figures_.sessions;
        log_.clear();
        ended_ = false;
        endStatuses_.clear();
        help_ = {HelpState::unloaded, HelpState::unloaded};
        lastSiirrot_ = -1;
        lastWon_ = false;
        note("session " + std::to_string(figures_.sessions) + " starts");

        actionOnItsWay_ = false;
        form_ = std::make_unique<Form1>(sound_);
        form_->setClock([this] { return tick(); });
        form_->setProcessEnd([this](int status) {
            endStatuses_.push_back(status);
            ended_ = true;
            note("the program ends with status " + std::to_string(status));
        });
        form_->start();
        idle();
        readPictures();
        check("at start");

        while (!ended_ && figures_.actions < budget_ && !failed()) {
            ++figures_.actions;
            act();
            idle();
            check("after the action");
        }
        if (ended_ && !failed()) {
            ++figures_.quits;
            ASSERT_FALSE(endStatuses_.empty());
            for (int status : endStatuses_)
                EXPECT_EQ(status, 0);
            EXPECT_FALSE(form_->isVisible()) << "the main window is still on the screen after the program ended";
        }
        if (failed())
            report();
        // Whatever the help windows are doing, the main window takes them with it.
        form_.reset();
        idle();
    }

    // The test clock: 1 ms a reading, so a fall takes no real time but every 4 ms wait
    // delivers events a few times over.
    double tick()
    {
        ++clockMs_;
        // A person's actions are far apart next to the fall's waits: one reaches the window,
        // is delivered, and only then can the next come.
        if (form_ && form_->match().dropping() && !ended_ && !actionOnItsWay_ && random_.oneIn(fallActionOneIn_)) {
            actionOnItsWay_ = true;
            QMetaObject::invokeMethod(
                form_.get(),
                [this] {
                    actionOnItsWay_ = false;
                    actDuringFall();
                },
                Qt::QueuedConnection);
        }
        return static_cast<double>(clockMs_) / 1000.0;
    }

    // --- actions between drops ---

    void act()
    {
        choosePlan();
        // After a win the players mostly start again; sometimes they click around first.
        if (form_->match().voitto == 1 && random_.oneIn(3)) {
            startNewGame();
            return;
        }
        enum { dropByMouse, dropByButton, newGame, open, ok, close, quitByMenu, closeMainWindow };
        static constexpr std::array<int, 8> kWeights{700, 60, 8, 50, 50, 30, 1, 1};
        const int which = random_.below(2);
        switch (random_.pick(kWeights)) {
        case dropByMouse: clickDrop(chooseColumn(), true); break;
        case dropByButton: clickDrop(chooseColumn(), false); break;
        case newGame: startNewGame(); break;
        case open: openHelp(which, "", false); break;
        case ok: okHelp(which, "", false); break;
        case close: closeHelp(which, "", false); break;
        case quitByMenu:
            note("Lopeta");
            form_->peli[2]->trigger();
            EXPECT_TRUE(ended_) << "Lopeta didn't end the program";
            break;
        case closeMainWindow:
            note("close the main window");
            form_->close();
            EXPECT_TRUE(ended_) << "closing the main window didn't end the program";
            break;
        }
    }

    // Some games are played for a full board: each player drops where a pattern without four
    // in a row wants their piece, as long as the pattern allows.
    void choosePlan()
    {
        const GameState s = stateOf(form_->match());
        if (s.siirrot != 0 || lastSiirrot_ == 0)
            return;
        static constexpr std::array<int, 3> kWeights{3, 1, 1};
        plan_ = static_cast<Plan>(random_.pick(kWeights));
        lastSiirrot_ = 0;
    }

    int chooseColumn()
    {
        const GameState s = stateOf(form_->match());
        std::vector<int> full;
        std::vector<int> planned;
        for (int c = 0; c < kColumns; ++c) {
            if (s.height(c) >= kLevels) {
                full.push_back(c);
                continue;
            }
            const int patternColumn = plan_ == Plan::mirroredDraw ? kColumns - 1 - c : c;
            if (plan_ != Plan::random && (patternColumn / 2 + s.height(c)) % 2 == (s.vuoro == 1 ? 0 : 1))
                planned.push_back(c);
        }
        if (!full.empty() && random_.oneIn(6))
            return full[static_cast<std::size_t>(random_.below(static_cast<int>(full.size())))];
        if (!planned.empty())
            return planned[static_cast<std::size_t>(random_.below(static_cast<int>(planned.size())))];
        return random_.below(kColumns);
    }

    void clickDrop(int column, bool byMouse)
    {
        QPushButton* button = form_->pudotus[static_cast<std::size_t>(column)];
        const bool live = button->isVisible() && button->isEnabled();
        note(std::string(byMouse ? "mouse click" : "click()") + " on drop button " + std::to_string(column) +
             (live ? "" : " (disabled)"));
        const GameState before = stateOf(form_->match());
        const long clockBefore = clockMs_;
        ++fallSerial_;
        fallActionOneIn_ = random_.oneIn(kBusyFallOneIn) ? kBusyFallActionOneIn : kFallActionOneIn;
        if (byMouse)
            clickAt(button);
        else if (button->isVisible())
            button->click();
        if (live) {
            ++figures_.drops;
            EXPECT_GT(clockMs_, clockBefore) << "an enabled drop button let nothing fall";
        } else {
            ++figures_.refusedClicks;
            EXPECT_EQ(clockMs_, clockBefore) << "a disabled drop button started a fall";
            EXPECT_TRUE(stateOf(form_->match()) == before) << "a disabled drop button changed the game";
        }
    }

    void startNewGame()
    {
        note("Uusi peli");
        ++figures_.newGames;
        form_->peli[0]->trigger();
        EXPECT_EQ(form_->match().siirrot, 0) << "Uusi peli between drops didn't start a new game at once";
    }

    // --- the story (0) and info (1) windows ---

    HelpWindow* helpWindow(int which) const
    {
        if (which == 0)
            return form_->storyWindow();
        return form_->infoWindow();
    }
    static const char* helpName(int which) { return which == 0 ? "Ohjeet" : "Info"; }
    HelpState& expected(int which) { return help_[static_cast<std::size_t>(which)]; }

    void countHelp(bool duringFall)
    {
        ++figures_.helpActions;
        if (duringFall)
            ++figures_.helpActionsDuringFall;
    }

    void openHelp(int which, const std::string& moment, bool duringFall)
    {
        if (questionUp()) {
            note(moment + "menu " + helpName(which) + ": unreachable behind the draw question");
            ++figures_.triedBehindQuestion;
            return;
        }
        note(moment + "menu " + helpName(which));
        countHelp(duringFall);
        if (duringFall && closedInFall_[static_cast<std::size_t>(which)] == fallSerial_)
            ++figures_.reopenedInTheFallThatClosedThem;
        (which == 0 ? form_->ohje : form_->info)->trigger();
        expected(which) = HelpState::shown;
        EXPECT_NE(helpWindow(which), nullptr);
        if (HelpWindow* window = helpWindow(which)) {
            EXPECT_TRUE(window->isVisible()) << helpName(which) << " chosen from the menu isn't on the screen";
        }
    }

    // "OK", clicked where it is on the screen; a window still without its button gets what
    // the button would do.
    void okHelp(int which, const std::string& moment, bool duringFall)
    {
        HelpWindow* window = helpWindow(which);
        if (!window || !window->isVisible())
            return;
        QPushButton* button = okButton(*window);
        const bool blocked = questionUp();
        if (blocked && !button)
            return;
        note(moment + "OK on " + helpName(which) + (blocked ? " behind the draw question" : ""));
        if (button)
            clickAt(button);
        else
            window->Command1_Click();
        if (blocked) {
            ++figures_.triedBehindQuestion;
        } else {
            countHelp(duringFall);
            expected(which) = HelpState::hidden;
        }
    }

    // Closing through the frame, which a modal question doesn't let through.
    void closeHelp(int which, const std::string& moment, bool duringFall)
    {
        HelpWindow* window = helpWindow(which);
        if (!window || !window->isVisible() || questionUp())
            return;
        note(moment + "close " + helpName(which) + " through its frame");
        countHelp(duringFall);
        window->close();
        expected(which) = HelpState::unloaded;
        if (duringFall)
            closedInFall_[static_cast<std::size_t>(which)] = fallSerial_;
    }

    // --- what happens while a piece falls ---

    void actDuringFall()
    {
        if (ended_ || failed() || !form_)
            return;
        const bool falling = form_->match().dropping();
        const std::string moment = falling ? "during the fall: " : "after the fall: ";
        enum { newGame, open, ok, close, click, quitByMenu, closeMainWindow };
        static constexpr std::array<int, 7> kWeights{15, 200, 160, 120, 400, 1, 1};
        const int which = random_.below(2);
        switch (random_.pick(kWeights)) {
        case newGame:
            if (questionUp()) {
                note(moment + "Uusi peli: unreachable behind the draw question");
                ++figures_.triedBehindQuestion;
                break;
            }
            note(moment + "Uusi peli");
            ++figures_.newGames;
            if (falling)
                ++figures_.newGamesDuringFall;
            form_->peli[0]->trigger();
            if (falling) {
                EXPECT_TRUE(form_->match().newGamePending());
            }
            break;
        case open: openHelp(which, moment, falling); break;
        case ok: okHelp(which, moment, falling); break;
        case close: closeHelp(which, moment, falling); break;
        case click: clickDuringFall(random_.below(kColumns), falling, moment); break;
        case quitByMenu:
            if (questionUp())
                break;
            note(moment + "Lopeta");
            form_->peli[2]->trigger();
            break;
        case closeMainWindow:
            if (questionUp())
                break;
            note(moment + "close the main window");
            form_->close();
            break;
        }
    }

    // The buttons are hidden while a piece falls: a click where one was lands on the window
    // and must not start another fall.
    void clickDuringFall(int column, bool falling, const std::string& moment)
    {
        const bool blocked = questionUp();
        note(moment + "mouse click where drop button " + std::to_string(column) + " is" +
             (blocked ? ", behind the draw question" : ""));
        const GameState before = stateOf(form_->match());
        clickAt(form_->pudotus[static_cast<std::size_t>(column)]);
        if (falling) {
            ++figures_.clicksDuringFall;
            EXPECT_TRUE(stateOf(form_->match()) == before) << "a click during a fall changed the game";
        }
        if (blocked)
            ++figures_.triedBehindQuestion;
    }

    // --- the draw question ---

    void watchQuestion()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !form_ || inQuestion_)
            return;
        inQuestion_ = true;
        answerQuestion(*box);
        inQuestion_ = false;
    }

    void answerQuestion(QMessageBox& box)
    {
        if (!box.text().startsWith(QStringLiteral("Tasapeli"))) {
            // Play asks nothing else: this is a run-time error, and the program ends once the
            // box closes, so the report has to go out now.
            ADD_FAILURE() << "unexpected message box: " << box.text().toStdString();
            report();
            box.close();
            return;
        }
        if (question_ != &box) {
            question_ = &box;
            note("the draw question comes up");
            check("at the draw question", false);
            EXPECT_EQ(form_->match().siirrot, rules::kCells);
        }
        if (random_.oneIn(2)) {
            tryBehindQuestion();
            return;
        }
        const bool yes = !random_.oneIn(10);
        note(yes ? "Yes to the draw question" : "No to the draw question");
        ++figures_.draws;
        QAbstractButton* answer = box.button(yes ? QMessageBox::Yes : QMessageBox::No);
        ASSERT_NE(answer, nullptr);
        clickAt(answer);
        EXPECT_FALSE(box.isVisible()) << "the draw question didn't take its answer";
    }

    // The question is modal: clicks on the other windows go nowhere.
    void tryBehindQuestion()
    {
        const GameState before = stateOf(form_->match());
        const long clockBefore = clockMs_;
        const auto helpBefore = help_;
        if (random_.oneIn(2)) {
            clickDuringFall(random_.below(kColumns), false, "");
        } else {
            const int which = random_.below(2);
            HelpWindow* window = helpWindow(which);
            if (!window || !window->isVisible())
                return;
            okHelp(which, "", false);
            EXPECT_TRUE(window->isVisible()) << "OK behind the draw question hid " << helpName(which);
        }
        EXPECT_EQ(clockMs_, clockBefore) << "a drop started behind the draw question";
        EXPECT_TRUE(stateOf(form_->match()) == before) << "the game changed behind the draw question";
        EXPECT_TRUE(help_ == helpBefore);
    }

    // --- the checks ---

    // The three pictures every cell must be one of: the 48 x 48 pixels inside each source box.
    void readPictures()
    {
        const std::array<platform::PictureBox*, 3> sources{form_->tyhja, form_->ptuhju, form_->pvemmu};
        for (std::size_t p = 0; p < 3; ++p) {
            pictures_[p] = shownSurface(*sources[p]).copy(0, 0, kCell, kCell);
            ASSERT_EQ(paintedSurface(*sources[p]).copy(0, 0, kCell, kCell), pictures_[p]);
        }
        ASSERT_NE(pictures_[0], pictures_[1]);
        ASSERT_NE(pictures_[0], pictures_[2]);
        ASSERT_NE(pictures_[1], pictures_[2]);
    }

    void check(const std::string& when, bool betweenDrops = true)
    {
        SCOPED_TRACE("action " + std::to_string(figures_.actions) + ", " + when);
        checkGame(betweenDrops);
        checkPicture();
        if (betweenDrops)
            checkHelpWindows();
        if (failed())
            return;
        const GameState s = stateOf(form_->match());
        if (s.voitto == 1 && !lastWon_)
            ++figures_.wins;
        lastWon_ = s.voitto == 1;
        if (s.siirrot != 0)
            lastSiirrot_ = s.siirrot;
    }

    void checkGame(bool betweenDrops)
    {
        rules::Match& match = form_->match();
        EXPECT_FALSE(match.dropping());
        if (betweenDrops) {
            EXPECT_FALSE(match.newGamePending());
        }
        const GameState s = stateOf(match);
        ASSERT_TRUE(s.voitto == 0 || s.voitto == 1) << "voitto " << s.voitto;
        const bool won = s.voitto == 1;

        std::array<int, 3> pieces{};
        int abovePieces = 0;
        for (int c = 0; c < kColumns; ++c) {
            const int h = s.height(c);
            ASSERT_TRUE(h >= 0 && h <= kLevels) << "korkeus(" << c << ") = " << h;
            for (int l = 0; l < kLevels; ++l) {
                const int v = s.cell(l, c);
                ASSERT_TRUE(v >= 0 && v <= 2) << "lauta(" << l << ", " << c << ") = " << v;
                ++pieces[static_cast<std::size_t>(v)];
                if (l < h) {
                    EXPECT_NE(v, 0) << "column " << c << " is empty at level " << l << " below its height " << h;
                } else if (v != 0) {
                    // The winning piece is the one piece that lies on its column's height.
                    EXPECT_TRUE(won && l == h && v == s.vuoro)
                        << "column " << c << " holds " << v << " at level " << l << " above its height " << h;
                    ++abovePieces;
                }
            }
        }
        EXPECT_EQ(abovePieces, won ? 1 : 0) << "pieces lying on their column's height";
        EXPECT_EQ(s.siirrot, pieces[1] + pieces[2]) << "siirrot against the pieces on the board";

        if (!won) {
            EXPECT_EQ(s.vuoro, s.siirrot % 2 == 0 ? 1 : 2);
            EXPECT_EQ(s.pudotukset1, pieces[1]);
            EXPECT_EQ(s.pudotukset2, pieces[2]);
            EXPECT_FALSE(hasFour(s, 1) || hasFour(s, 2)) << "four in a row without a win";
        } else {
            const int winner = s.vuoro;
            const int other = 3 - winner;
            EXPECT_EQ(winner, s.siirrot % 2 == 1 ? 1 : 2) << "the winner made the last drop";
            EXPECT_EQ(s.drops(winner), pieces[static_cast<std::size_t>(winner)] - 1);
            EXPECT_EQ(s.drops(other), pieces[static_cast<std::size_t>(other)]);
            EXPECT_TRUE(hasFour(s, winner)) << "a win without four in a row";
            EXPECT_FALSE(hasFour(s, other));
        }

        for (int c = 0; c < kColumns; ++c) {
            const QPushButton* button = form_->pudotus[static_cast<std::size_t>(c)];
            EXPECT_EQ(button->isEnabled(), !won && s.height(c) < kLevels) << "drop button " << c;
            EXPECT_FALSE(button->isHidden()) << "drop button " << c << " hidden between drops";
        }

        const auto caption = [&](int player) {
            return won && s.vuoro == player ? std::string(rules::kWinCaption) : std::to_string(s.drops(player));
        };
        EXPECT_EQ(form_->Label8->text().toStdString(), caption(1));
        EXPECT_EQ(form_->Label5->text().toStdString(), caption(2));

        const std::string turn = s.siirrot == 0 ? rules::kFirstTurnText
                                 : s.vuoro == 1 ? rules::kFirstPlayersTurn
                                                : rules::kSecondPlayersTurn;
        EXPECT_EQ(form_->messuloota->text().toStdString(), turn);
        EXPECT_EQ(form_->messuloota->palette().color(QPalette::Text).name().toStdString(),
                  s.vuoro == 1 ? "#00ff00" : "#ffff00");
    }

    // Every cell of the board picture is exactly one of the three pictures: the one the grid
    // says. Now and then the painted board is also held against the board pixel by pixel.
    void checkPicture()
    {
        const GameState s = stateOf(form_->match());
        const QImage board = paintedSurface(*form_->laatta);
        if (++pictureChecks_ % kExactReadEvery == 0 || ended_) {
            ASSERT_TRUE(board == shownSurface(*form_->laatta)) << "the board paints something else than it holds";
        }
        for (int c = 0; c < kColumns; ++c) {
            for (int l = 0; l < kLevels; ++l) {
                const int grid = s.cell(l, c);
                if (sameCell(board, c, l, pictures_[static_cast<std::size_t>(grid)]))
                    continue;
                int shown = -1;
                for (int p = 0; p < 3; ++p)
                    if (sameCell(board, c, l, pictures_[static_cast<std::size_t>(p)]))
                        shown = p;
                const QImage cell = board.copy(kCell * c, kCell * (kLevels - 1 - l), kCell, kCell);
                const QImage& wanted = pictures_[static_cast<std::size_t>(grid)];
                int x = 0;
                int y = 0;
                while (y < kCell && cell.pixel(x, y) == wanted.pixel(x, y)) {
                    if (++x == kCell) {
                        x = 0;
                        ++y;
                    }
                }
                ADD_FAILURE() << "the board picture at column " << c << ", level " << l << " shows " << pieceName(shown)
                              << " where the grid holds " << pieceName(grid) << "; first differing pixel (" << x << ", "
                              << y << "): #" << std::hex << cell.pixel(x, y) << " instead of #" << wanted.pixel(x, y)
                              << std::dec;
                return;
            }
        }
    }

    void checkHelpWindows()
    {
        for (int which = 0; which < 2; ++which) {
            const HelpWindow* window = helpWindow(which);
            switch (expected(which)) {
            case HelpState::unloaded:
                EXPECT_EQ(window, nullptr) << helpName(which) << " is still loaded after closing through its frame";
                break;
            case HelpState::shown:
                EXPECT_TRUE(window && window->isVisible()) << helpName(which) << " isn't on the screen";
                break;
            case HelpState::hidden:
                EXPECT_TRUE(window && !window->isVisible()) << helpName(which) << " isn't loaded and hidden";
                break;
            }
        }
    }

    // --- the record ---

    void note(const std::string& what)
    {
        // Appended piece by piece: GCC 12 misreads `"#" + std::string&&` as an overlapping
        // copy (-Wrestrict) at -O3.
        std::string line = "#";
        line += std::to_string(figures_.actions);
        line += ' ';
        line += what;
        log_.push_back(std::move(line));
    }

    void report()
    {
        if (reported_)
            return;
        reported_ = true;
        std::fprintf(stderr,
                     "\nRandom play failed at action %ld (session %ld).\n"
                     "Replay: PILVIKIT_RANDOM_SEED=%llu PILVIKIT_RANDOM_ACTIONS=%ld\n"
                     "What this session did:\n",
                     figures_.actions, figures_.sessions, static_cast<unsigned long long>(seed_), figures_.actions);
        for (const std::string& line : log_)
            std::fprintf(stderr, "  %s\n", line.c_str());
        std::fflush(stderr);
    }

    const std::uint64_t seed_;
    const long budget_;
    Random random_;
    SilentSound sound_;
    std::unique_ptr<Form1> form_;
    QTimer questionWatch_;
    QPointer<QMessageBox> question_;
    bool inQuestion_ = false;
    long clockMs_ = 0;
    int fallActionOneIn_ = kFallActionOneIn;
    bool actionOnItsWay_ = false;
    // Which fall a help window was last closed in, to see it chosen again in the same fall.
    long fallSerial_ = 0;
    std::array<long, 2> closedInFall_{-1, -1};
    bool ended_ = false;
    std::vector<int> endStatuses_;
    std::array<HelpState, 2> help_{};
    std::array<QImage, 3> pictures_;
    long pictureChecks_ = 0;
    Plan plan_ = Plan::random;
    int lastSiirrot_ = -1;
    bool lastWon_ = false;
    std::vector<std::string> log_;
    bool reported_ = false;
    Figures figures_;
};

TEST(RandomPlay, TheGameKeepsItsInvariantsWhateverTheUserDoes)
{
    const std::uint64_t seed = fromEnvironment("PILVIKIT_RANDOM_SEED", kDefaultSeed);
    const auto actions = static_cast<long>(fromEnvironment("PILVIKIT_RANDOM_ACTIONS", kDefaultActions));
    std::printf("random play: seed %llu, %ld actions\n", static_cast<unsigned long long>(seed), actions);
    std::fflush(stdout);

    RandomPlayer player(seed, actions);
    player.run();

    const Figures& f = player.figures();
    std::printf("random play: %ld actions in %ld sessions (%ld quit): %ld drops, %ld clicks refused, "
                "%ld wins, %ld draws answered, %ld new games (%ld during a fall), %ld help window actions "
                "(%ld during a fall, %ld of them choosing again a window closed in the same fall), "
                "%ld clicks during a fall, %ld tries behind the draw question\n",
                f.actions, f.sessions, f.quits, f.drops, f.refusedClicks, f.wins, f.draws, f.newGames,
                f.newGamesDuringFall, f.helpActions, f.helpActionsDuringFall, f.reopenedInTheFallThatClosedThem,
                f.clicksDuringFall, f.triedBehindQuestion);
    // A run as long as CI's must have gone down every tricky path at least once, or it proves
    // less than it seems to.
    if (actions >= kDefaultActions && !::testing::Test::HasFailure()) {
        EXPECT_GT(f.wins, 0);
        EXPECT_GT(f.draws, 0);
        EXPECT_GT(f.newGamesDuringFall, 0);
        EXPECT_GT(f.helpActionsDuringFall, 0);
        EXPECT_GT(f.reopenedInTheFallThatClosedThem, 0);
        EXPECT_GT(f.clicksDuringFall, 0);
        EXPECT_GT(f.triedBehindQuestion, 0);
        EXPECT_GT(f.quits, 0);
    }
}

}  // namespace
}  // namespace pilvikit::windows
