// The main window as a player meets it: the layout, the start, drops through real clicks, the
// end of a game, and the menu commands while a piece is falling. After each scenario the board
// picture is read back cell by cell and must agree with the grid the match holds.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "centring.h"
#include "games.h"
#include "modal_answer.h"
#include "platform/picture_box.h"
#include "platform/sound/sound.h"
#include "qt_printers.h"
#include "rules/match.h"
#include "windows/form1.h"

namespace pilvikit::windows {
namespace {

using platform::PictureBox;
using testing::centredFrame;
using testing::whenBoxShows;

const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);

using fixtures::kDrawnGame;

class RecordingSound : public platform::SoundPlayer {
public:
    void play(const std::string& path) override { played.push_back(path); }
    std::vector<std::string> played;
};

// What a picture box shows in `rect`, in surface coordinates (the border lies outside
// 0..surface-1 and can be read too).
QImage shownImage(const PictureBox& box, const QRect& rect)
{
    QImage image(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            image.setPixel(x, y, box.shownPixel(rect.left() + x, rect.top() + y).rgb());
    return image;
}

QImage wholeBox(const PictureBox& box)
{
    const int b = PictureBox::kBorder;
    return shownImage(box, QRect(QPoint(-b, -b), box.surfaceSize() + QSize(2 * b, 2 * b)));
}

QString withoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

// A label's text drawn as the label draws it, but unclipped, must leave no ink outside the
// label's box: no word cut at the right, no wrapped line lost below, no glyph cut at an edge.
void expectFits(const QLabel& label, const QString& text)
{
    const QRect box = label.contentsRect();
    constexpr int pad = 40;
    QImage canvas(box.size() + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(label.font());
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(pad, pad), box.size()),
                         static_cast<int>(label.alignment()) | Qt::TextWordWrap | Qt::TextDontClip, text);
    }
    const QRect inside(QPoint(pad, pad), box.size());
    QRect ink;
    int strongestOutside = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const int alpha = qAlpha(canvas.pixel(x, y));
            if (alpha == 0)
                continue;
            ink |= QRect(x - pad, y - pad, 1, 1);
            if (!inside.contains(x, y))
                strongestOutside = std::max(strongestOutside, alpha);
        }
    }
    std::ostringstream where;
    PrintTo(ink, &where);
    EXPECT_EQ(strongestOutside, 0) << text.toStdString() << ": ink at " << where.str() << " in a box of " << box.width()
                                   << "x" << box.height();
}

class Form1Test : public ::testing::Test {
protected:
    Form1Test()
    {
        form.setClock([this] { return readClock(); });
        form.setProcessEnd([this](int status) {
            endStatuses.push_back(status);
            endedDuringFall = form.match().dropping();
        });
        form.start();
        pieces = {cellPicture(*form.tyhja), cellPicture(*form.ptuhju), cellPicture(*form.pvemmu)};
    }

    static QImage cellPicture(const PictureBox& box) { return shownImage(box, {0, 0, 48, 48}); }

    // Each reading moves the clock 3 ms on, so every 4 ms wait of the fall lets events through
    // once and no real time passes.
    double readClock()
    {
        if (onReading)
            onReading();
        if (midFall && form.match().dropping() && ++fallReadings == 40)
            std::exchange(midFall, nullptr)();
        now += 0.003;
        return now;
    }

    void drop(int column)
    {
        fallReadings = 0;
        QTest::mouseClick(form.pudotus.at(static_cast<std::size_t>(column)), Qt::LeftButton);
    }

    // A cell of the board picture: 0 the empty cell, 1 the first player's piece, 2 the second's,
    // -1 anything else.
    int shownAt(int column, int level) const
    {
        const QImage cell = shownImage(*form.laatta, {48 * column, 48 * (6 - level), 48, 48});
        for (int k = 0; k < 3; ++k)
            if (cell == pieces[static_cast<std::size_t>(k)])
                return k;
        return -1;
    }

    static char symbol(int value) { return value == 0 ? '.' : value == 1 ? 'T' : value == 2 ? 'V' : '?'; }

    // The board as rows from the top, as the picture shows it and as the grid holds it.
    std::string boardShown() const
    {
        std::string rows;
        for (int level = 6; level >= 0; --level) {
            for (int column = 0; column < 7; ++column)
                rows += symbol(shownAt(column, level));
            rows += '\n';
        }
        return rows;
    }

    std::string gridHeld()
    {
        std::string rows;
        for (int level = 6; level >= 0; --level) {
            for (int column = 0; column < 7; ++column)
                rows += symbol(form.match().lauta_[static_cast<std::size_t>(level)][static_cast<std::size_t>(column)]);
            rows += '\n';
        }
        return rows;
    }

    static std::string rowsOf(char c)
    {
        std::string rows;
        for (int level = 0; level < 7; ++level)
            rows += std::string(7, c) + '\n';
        return rows;
    }

    QColor turnColour() const { return form.messuloota->palette().color(QPalette::Text); }

    void expectButtons(bool visible, bool enabled) const
    {
        for (std::size_t i = 0; i < form.pudotus.size(); ++i) {
            EXPECT_EQ(form.pudotus[i]->isVisible(), visible) << "pudotus " << i;
            EXPECT_EQ(form.pudotus[i]->isEnabled(), enabled) << "pudotus " << i;
        }
    }

    void expectFreshGame()
    {
        EXPECT_EQ(boardShown(), rowsOf('.'));
        EXPECT_EQ(gridHeld(), rowsOf('.'));
        for (std::int16_t height : form.match().korkeus)
            EXPECT_EQ(height, 0);
        EXPECT_EQ(form.match().vuoro, 1);
        EXPECT_EQ(form.match().siirrot, 0);
        EXPECT_EQ(form.match().voitto, 0);
        EXPECT_EQ(form.Label5->text(), QStringLiteral("0"));
        EXPECT_EQ(form.Label8->text(), QStringLiteral("0"));
        EXPECT_EQ(form.messuloota->text(), QString::fromUtf8(rules::kFirstTurnText));
        EXPECT_EQ(turnColour(), kGreen);
        expectButtons(true, true);
    }

    RecordingSound sound;
    Form1 form{sound};
    std::array<QImage, 3> pieces;
    double now = 1000;
    int fallReadings = 0;
    std::function<void()> onReading;  // at every clock reading
    std::function<void()> midFall;    // once, in the middle of the next fall
    std::vector<int> endStatuses;
    bool endedDuringFall = false;
};

// --- the window as it opens ---

TEST_F(Form1Test, ControlsSitWhereTheLayoutPutsThem)
{
    struct Place {
        std::string name;
        QWidget* widget;
        QRect rect;
    };
    std::vector<Place> places = {
        {"laatta", form.laatta, {16, 24, 340, 340}}, {"messuloota", form.messuloota, {16, 376, 345, 19}},
        {"ptuhju", form.ptuhju, {424, 168, 52, 52}}, {"pvemmu", form.pvemmu, {424, 0, 52, 52}},
        {"tyhja", form.tyhja, {424, 336, 52, 52}},
    };
    for (int i = 0; i < 7; ++i)
        places.push_back(
            {"pudotus " + std::to_string(i), form.pudotus[static_cast<std::size_t>(i)], {24 + 48 * i, 0, 41, 17}});
    for (const Place& p : places) {
        EXPECT_EQ(p.widget->parentWidget(), form.centralWidget()) << p.name;
        EXPECT_EQ(p.widget->geometry(), p.rect) << p.name;
        EXPECT_TRUE(p.widget->isVisible()) << p.name;
    }
    for (QPushButton* button : form.pudotus) {
        EXPECT_EQ(button->text(), QStringLiteral("pudota"));
        EXPECT_EQ(button->font().pixelSize(), 11);
    }

    EXPECT_EQ(form.laatta->surfaceSize(), QSize(336, 336));
    EXPECT_EQ(form.laatta->mapTo(form.centralWidget(), QPoint(PictureBox::kBorder, PictureBox::kBorder)),
              QPoint(18, 26));
    for (PictureBox* box : {form.ptuhju, form.pvemmu, form.tyhja})
        EXPECT_EQ(box->surfaceSize(), QSize(48, 48));
    // The three piece pictures tell the cells apart.
    EXPECT_NE(pieces[0], pieces[1]);
    EXPECT_NE(pieces[0], pieces[2]);
    EXPECT_NE(pieces[1], pieces[2]);
}

TEST_F(Form1Test, TurnTextStartsWithTheFirstPlayerInBoldGreenOnTheDesktopColour)
{
    EXPECT_EQ(form.messuloota->text(), QStringLiteral("tuhju saa kunnian aloittaa"));
    EXPECT_EQ(turnColour(), kGreen);
    EXPECT_EQ(form.messuloota->palette().color(QPalette::Base), QColor(0, 128, 128));
    EXPECT_TRUE(form.messuloota->font().bold());
    EXPECT_EQ(form.messuloota->font().pixelSize(), 13);

    // Each turn text shows whole in the 19-pixel box: its ink is as large as in a box tall
    // enough for anything.
    auto inkSize = [this] {
        const QImage image = form.messuloota->grab().toImage();
        const QColor text = turnColour();
        const QColor base = form.messuloota->palette().color(QPalette::Base);
        auto distance = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        QRect ink;
        const QRect inside = image.rect().adjusted(2, 2, -2, -2);  // within the sunken frame
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QColor pixel(image.pixel(x, y));
                if (distance(pixel, text) < distance(pixel, base))
                    ink |= QRect(x, y, 1, 1);
            }
        }
        return ink.size();
    };
    for (const auto& [text, colour] :
         {std::pair{rules::kFirstTurnText, rules::kGreen}, std::pair{rules::kSecondPlayersTurn, rules::kYellow},
          std::pair{rules::kFirstPlayersTurn, rules::kGreen}}) {
        form.setTurnText(text);
        form.setTurnColor(colour);
        const QSize shown = inkSize();
        form.messuloota->resize(345, 60);
        const QSize whole = inkSize();
        form.messuloota->resize(345, 19);
        EXPECT_FALSE(whole.isEmpty()) << text;
        EXPECT_EQ(shown, whole) << text;
    }
}

TEST_F(Form1Test, LabelsShowTheLegendAndEachTextFitsItsBox)
{
    struct LabelCase {
        const char* name;
        QLabel* label;
        QRect rect;
        QString text;
        QColor colour;
        int pixels;
    };
    const QColor paleYellow(255, 255, 192);
    for (const LabelCase& c : {
             LabelCase{"Label1", form.Label1, {424, 56, 65, 25}, "VemMu", kYellow, 18},
             LabelCase{"Label2", form.Label2, {424, 224, 57, 25}, "Tuhju", kGreen, 18},
             LabelCase{"Label3", form.Label3, {424, 320, 57, 17}, QStringLiteral("Tyhjä kolo"), paleYellow, 11},
             LabelCase{"Label4", form.Label4, {424, 96, 57, 17}, "Pudotuksia:", kYellow, 11},
             LabelCase{"Label5", form.Label5, {424, 112, 57, 17}, "0", kYellow, 16},
             LabelCase{"Label7", form.Label7, {424, 264, 57, 17}, "Pudotuksia:", kGreen, 11},
             LabelCase{"Label8", form.Label8, {424, 280, 57, 17}, "0", kGreen, 16},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.label->parentWidget(), form.centralWidget());
        EXPECT_EQ(c.label->geometry(), c.rect);
        EXPECT_EQ(c.label->text(), c.text);
        EXPECT_EQ(c.label->palette().color(QPalette::WindowText), c.colour);
        EXPECT_EQ(c.label->font().pixelSize(), c.pixels);
        EXPECT_EQ(QFontInfo(c.label->font()).family(), QStringLiteral("PT Sans Narrow"));
        EXPECT_EQ(c.label->alignment(), Qt::AlignLeft | Qt::AlignTop);
        EXPECT_TRUE(c.label->wordWrap());
        EXPECT_FALSE(c.label->autoFillBackground());
        EXPECT_EQ(c.label->focusPolicy(), Qt::NoFocus);
        expectFits(*c.label, c.text);
    }
    // What the counters come to show in play.
    for (QLabel* counter : {form.Label5, form.Label8})
        for (const char* caption : {"25", rules::kWinCaption})
            expectFits(*counter, QString::fromUtf8(caption));
}

TEST_F(Form1Test, OpensWithTheClientAreaAtItsPlaceAndAFixedSize)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pilvikit suoraan"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.centralWidget()->size(), QSize(500, 403));
    EXPECT_EQ(form.centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(267, 164));
    EXPECT_EQ(form.menuBar()->geometry().bottom() + 1, form.centralWidget()->y());

    EXPECT_EQ(form.minimumSize(), form.size());
    EXPECT_EQ(form.maximumSize(), form.size());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize before = form.size();
    form.resize(800, 600);
    EXPECT_EQ(form.size(), before);
    EXPECT_EQ(form.centralWidget()->size(), QSize(500, 403));
}

TEST_F(Form1Test, MenusOfferTheGameAndHelpCommands)
{
    auto entries = [](const QMenu* menu) {
        std::vector<std::string> texts;
        for (const QAction* action : menu->actions())
            texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        return texts;
    };
    const QList<QAction*> bar = form.menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0], form.Zpeli->menuAction());
    EXPECT_EQ(bar[1], form.apu->menuAction());
    EXPECT_EQ(form.Zpeli->title(), QStringLiteral("Peli"));
    EXPECT_EQ(form.apu->title(), QStringLiteral("Apua"));
    EXPECT_EQ(entries(form.Zpeli), (std::vector<std::string>{"&Uusi peli", "-", "&Lopeta"}));
    EXPECT_EQ(entries(form.apu), (std::vector<std::string>{"Ohjeet", "-", "Info"}));
    EXPECT_EQ(form.peli[0]->text(), QStringLiteral("&Uusi peli"));
    EXPECT_TRUE(form.peli[1]->isSeparator());
    EXPECT_EQ(form.peli[2]->text(), QStringLiteral("&Lopeta"));
}

TEST_F(Form1Test, TabGoesRoundTheControlsFromTheBoard)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_EQ(QApplication::focusWidget(), form.laatta);

    std::vector<std::pair<std::string, QWidget*>> order = {{"messuloota", form.messuloota}};
    for (std::size_t i = 0; i < form.pudotus.size(); ++i)
        order.emplace_back("pudotus " + std::to_string(i), form.pudotus[i]);
    order.insert(order.end(),
                 {{"ptuhju", form.ptuhju}, {"pvemmu", form.pvemmu}, {"tyhja", form.tyhja}, {"laatta", form.laatta}});
    for (const auto& [name, next] : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << "expected " << name;
    }
}

TEST_F(Form1Test, BoardShowsTheEmptyBoardAtStart)
{
    expectFreshGame();
    EXPECT_TRUE(sound.played.empty());
}

// --- drops ---

TEST_F(Form1Test, TheFallShowsThePieceComingDownCellByCellWithTheButtonsHidden)
{
    std::vector<std::string> frames;  // column 3 from the top, each change as it was seen
    bool buttonSeen = false;
    onReading = [&] {
        for (QPushButton* button : form.pudotus)
            buttonSeen = buttonSeen || button->isVisible();
        std::string column;
        for (int level = 6; level >= 0; --level)
            column += symbol(shownAt(3, level));
        if (frames.empty() || frames.back() != column)
            frames.push_back(column);
    };
    drop(3);
    onReading = nullptr;

    EXPECT_FALSE(buttonSeen);
    EXPECT_EQ(frames,
              (std::vector<std::string>{"T......", "TT.....", ".T.....", ".TT....", "..T....", "..TT...", "...T...",
                                        "...TT..", "....T..", "....TT.", ".....T.", ".....TT", "......T"}));
    expectButtons(true, true);
}

TEST_F(Form1Test, DropsLandThePiecesAndPassTheTurn)
{
    const QImage border = wholeBox(*form.laatta);
    struct AfterDrop {
        int column;
        int level;
        int piece;
        const char* turnText;
        QColor turnColour;
        const char* label5;
        const char* label8;
    };
    for (const AfterDrop& d : {
             AfterDrop{3, 0, 1, "vemmun vuoro", kYellow, "0", "1"},
             AfterDrop{3, 1, 2, "tuhjun vuoro", kGreen, "1", "1"},
             AfterDrop{6, 0, 1, "vemmun vuoro", kYellow, "1", "2"},
         }) {
        SCOPED_TRACE("drop in column " + std::to_string(d.column));
        form.move(5, 5);  // away from the centre, so the centring shows
        drop(d.column);
        EXPECT_EQ(shownImage(*form.laatta, {48 * d.column, 48 * (6 - d.level), 48, 48}),
                  pieces[static_cast<std::size_t>(d.piece)]);
        EXPECT_EQ(boardShown(), gridHeld());
        expectButtons(true, true);
        EXPECT_EQ(form.messuloota->text(), QString::fromUtf8(d.turnText));
        EXPECT_EQ(turnColour(), d.turnColour);
        EXPECT_EQ(form.Label5->text(), QString::fromUtf8(d.label5));
        EXPECT_EQ(form.Label8->text(), QString::fromUtf8(d.label8));
        EXPECT_EQ(form.frameGeometry().topLeft(), centredFrame(form));
    }
    EXPECT_EQ(boardShown(), ".......\n.......\n.......\n.......\n.......\n...V...\n...T..T\n");
    // The first piece is at (144, 288) exactly, as the first player's picture.
    EXPECT_EQ(shownImage(*form.laatta, {144, 288, 48, 48}), pieces[1]);
    // The border around the board is never drawn on.
    const QImage after = wholeBox(*form.laatta);
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const bool onBorder = x < 2 || y < 2 || x >= after.width() - 2 || y >= after.height() - 2;
            ASSERT_TRUE(!onBorder || after.pixel(x, y) == border.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(Form1Test, AFallPlaysTheDropSoundPerCellAndTheStopSoundLast)
{
    drop(3);
    const std::string folder = QCoreApplication::applicationDirPath().toStdString();
    std::vector<std::string> expected(7, folder + "/down.wav");
    expected.push_back(folder + "/Stop.wav");
    EXPECT_EQ(sound.played, expected);
}

// With the game's own clock a fall into an empty column takes its 28 waits of 4 ms.
TEST(Form1RealClock, AFallTakesItsWaitsInRealTime)
{
    RecordingSound sound;
    Form1 form(sound);
    form.start();
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(form.pudotus[3], Qt::LeftButton);
    const qint64 nanoseconds = timer.nsecsElapsed();
    EXPECT_GE(nanoseconds, 28 * 4'000'000LL);
    EXPECT_LT(nanoseconds, 3'000'000'000LL);
    EXPECT_EQ(form.match().korkeus[3], 1);
}

TEST_F(Form1Test, AButtonHiddenDuringTheFallCannotBeClicked)
{
    // The click goes to the window at the button's place, as a player's would: a click sent to
    // the button itself would reach it hidden or not.
    auto clickAtButton = [this](int column) {
        QPushButton* button = form.pudotus[static_cast<std::size_t>(column)];
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&form, button->rect().center()));
    };
    bool clicked = false;
    midFall = [&] {
        EXPECT_FALSE(form.pudotus[5]->isVisible());
        clickAtButton(5);
        clicked = true;
    };
    drop(3);
    ASSERT_TRUE(clicked);
    EXPECT_EQ(boardShown(), rowsOf('.').replace(6 * 8 + 3, 1, "T"));
    EXPECT_EQ(gridHeld(), boardShown());
    EXPECT_EQ(form.match().siirrot, 1);
    EXPECT_EQ(sound.played.size(), 8U);

    // The same click once the buttons are back drops a piece.
    clickAtButton(5);
    EXPECT_EQ(form.match().siirrot, 2);
    EXPECT_EQ(form.match().korkeus[5], 1);
    EXPECT_EQ(boardShown(), gridHeld());
}

// A keyboard player presses Space on a drop button, and again once the piece is down: the
// buttons hide for the fall, which once left the focus on the Tuhju picture, where Space drops
// nothing. Unless the player moved the focus during the fall, it goes back to the button.
TEST_F(Form1Test, TheFocusComesBackToTheDropButtonAfterTheFall)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QPushButton* button = form.pudotus[2];
    button->setFocus(Qt::TabFocusReason);

    QWidget* focusMidFall = nullptr;
    midFall = [&] { focusMidFall = QApplication::focusWidget(); };
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_NE(focusMidFall, button);
    EXPECT_EQ(QApplication::focusWidget(), button);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form.match().korkeus[2], 2);
    EXPECT_EQ(boardShown(), gridHeld());

    // A Tab during the fall is the player's own choice of where the focus goes.
    fallReadings = 0;
    midFall = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form.match().korkeus[2], 3);
    EXPECT_EQ(QApplication::focusWidget(), form.pvemmu);
}

// --- the end of a game ---

struct WinCase {
    const char* name;
    std::vector<int> columns;
    QLabel* Form1::*winner;
    QLabel* Form1::*other;
    const char* otherCount;
    const char* board;
};

class Form1WinTest : public Form1Test, public ::testing::WithParamInterface<WinCase> {};

TEST_P(Form1WinTest, FourInARowShowsTheVictoryAndLocksTheButtons)
{
    const WinCase& c = GetParam();
    for (int column : c.columns)
        drop(column);
    EXPECT_EQ((form.*c.winner)->text(), QStringLiteral("VOITTO!!!"));
    EXPECT_EQ((form.*c.other)->text(), QString::fromUtf8(c.otherCount));
    expectButtons(true, false);
    EXPECT_EQ(boardShown(), c.board);
    EXPECT_EQ(gridHeld(), c.board);
    EXPECT_EQ(form.frameGeometry().topLeft(), centredFrame(form));
}

INSTANTIATE_TEST_SUITE_P(Wins, Form1WinTest,
                         ::testing::Values(WinCase{"FirstPlayerUpAColumn",
                                                   {0, 1, 0, 1, 0, 1, 0},
                                                   &Form1::Label8,
                                                   &Form1::Label5,
                                                   "3",
                                                   ".......\n.......\n.......\nT......\nTV.....\nTV.....\nTV.....\n"},
                                           WinCase{"SecondPlayerAlongTheBottom",
                                                   {0, 1, 0, 2, 0, 3, 6, 4},
                                                   &Form1::Label5,
                                                   &Form1::Label8,
                                                   "4",
                                                   ".......\n.......\n.......\n.......\nT......\nT......\nTVVVV.T\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form1Test, AClickOnALockedButtonChangesNothing)
{
    for (int column : {0, 1, 0, 1, 0, 1, 0})
        drop(column);
    ASSERT_FALSE(form.pudotus[2]->isEnabled());
    form.move(40, 30);
    const QImage board = wholeBox(*form.laatta);
    const std::string grid = gridHeld();
    const std::size_t sounds = sound.played.size();

    for (QPushButton* button : form.pudotus) {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, button->mapTo(&form, button->rect().center()));
    }

    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(40, 30));
    EXPECT_EQ(wholeBox(*form.laatta), board);
    EXPECT_EQ(gridHeld(), grid);
    EXPECT_EQ(sound.played.size(), sounds);
    EXPECT_EQ(form.Label8->text(), QStringLiteral("VOITTO!!!"));
}

class Form1DrawTest : public Form1Test {
protected:
    // Plays the drawn game up to its last drop, then makes that drop with `answer` waiting for
    // the question. Returns where the window was while the question was up.
    QPoint playToTheDraw(QMessageBox::StandardButton answer)
    {
        for (std::size_t i = 0; i + 1 < kDrawnGame.size(); ++i)
            drop(kDrawnGame[i]);
        EXPECT_EQ(form.match().voitto, 0);
        EXPECT_EQ(boardShown(), gridHeld());

        QPoint whereAsked;
        whenBoxShows([&](QMessageBox& box) {
            ++questions;
            EXPECT_EQ(box.text(), QStringLiteral("Tasapeli\nPelaatko uudestaan?"));
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Question"));
            EXPECT_EQ(box.icon(), QMessageBox::Information);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
            EXPECT_NE(box.windowModality(), Qt::NonModal);
            EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::Yes)->text()), QStringLiteral("Kyllä"));
            EXPECT_EQ(withoutMnemonic(box.button(QMessageBox::No)->text()), QStringLiteral("Ei"));
            // The full board is on show while the question is asked.
            EXPECT_EQ(boardShown(), gridHeld());
            EXPECT_EQ(boardShown().find('.'), std::string::npos);
            expectButtons(true, false);
            whereAsked = form.frameGeometry().topLeft();
            EXPECT_EQ(whereAsked, centredFrame(form));
            box.button(answer)->click();
        });
        drop(kDrawnGame.back());
        EXPECT_EQ(questions, 1);
        return whereAsked;
    }

    int questions = 0;
};

TEST_F(Form1DrawTest, AnsweredYesStartsAFreshGameWithoutMovingTheWindow)
{
    const QPoint whereAsked = playToTheDraw(QMessageBox::Yes);
    EXPECT_EQ(form.frameGeometry().topLeft(), whereAsked);
    expectFreshGame();
    EXPECT_TRUE(endStatuses.empty());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Form1DrawTest, AnsweredNoEndsTheProgramWithStatusZero)
{
    playToTheDraw(QMessageBox::No);
    EXPECT_EQ(endStatuses, std::vector<int>{0});
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(boardShown(), gridHeld());
}

// --- menu commands, also while a piece falls ---

struct NewGameCase {
    const char* name;
    std::vector<int> before;
    int fallingIn;  // the drop during which it is chosen; -1: chosen between drops
};

class Form1NewGameTest : public Form1Test, public ::testing::WithParamInterface<NewGameCase> {};

TEST_P(Form1NewGameTest, StartsAFreshGameOnceNoPieceIsFalling)
{
    const NewGameCase& c = GetParam();
    for (int column : c.before)
        drop(column);
    const std::string gridBefore = gridHeld();

    bool chosenDuringFall = false;
    QObject::connect(form.peli[0], &QAction::triggered, &form, [&] {
        chosenDuringFall = form.match().dropping();
        if (chosenDuringFall) {
            // Nothing is reset under the falling piece.
            EXPECT_TRUE(form.match().newGamePending());
            EXPECT_EQ(gridHeld(), gridBefore);
        }
    });
    if (c.fallingIn < 0) {
        form.peli[0]->trigger();
    } else {
        // Delivered by the event loop while the fall lets events through, as a menu choice is.
        QTimer::singleShot(0, form.peli[0], &QAction::trigger);
        drop(c.fallingIn);
    }
    EXPECT_EQ(chosenDuringFall, c.fallingIn >= 0);
    EXPECT_FALSE(form.match().newGamePending());
    expectFreshGame();

    // The fresh game plays on normally.
    drop(4);
    EXPECT_EQ(boardShown(), rowsOf('.').replace(6 * 8 + 4, 1, "T"));
    EXPECT_EQ(gridHeld(), boardShown());
}

INSTANTIATE_TEST_SUITE_P(NewGame, Form1NewGameTest,
                         ::testing::Values(NewGameCase{"BetweenDrops", {0, 1, 2}, -1},
                                           NewGameCase{"DuringAFall", {0, 1}, 2},
                                           NewGameCase{"DuringTheWinningFall", {0, 1, 0, 1, 0, 1}, 0},
                                           NewGameCase{"DuringTheFallThatFillsAColumn", {5, 5, 5, 5, 5, 5}, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    void (*end)(Form1&);
    bool duringFall;
};

class Form1EndTest : public Form1Test, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Form1EndTest, EndsTheProgramWithStatusZeroAtOnce)
{
    const EndCase& c = GetParam();
    drop(0);
    if (c.duringFall) {
        midFall = [&] { c.end(form); };
        drop(1);
    } else {
        c.end(form);
    }
    EXPECT_EQ(endStatuses, std::vector<int>{0});
    EXPECT_EQ(endedDuringFall, c.duringFall);
    EXPECT_FALSE(form.isVisible());
    // The stand-in for the end returns, so the fall runs on to its end here.
    EXPECT_EQ(boardShown(), gridHeld());
}

INSTANTIATE_TEST_SUITE_P(End, Form1EndTest,
                         ::testing::Values(EndCase{"Lopeta", [](Form1& f) { f.peli[2]->trigger(); }, false},
                                           EndCase{"LopetaDuringAFall", [](Form1& f) { f.peli[2]->trigger(); }, true},
                                           // As the window manager's close button does it.
                                           EndCase{"CloseWindow", [](Form1& f) { f.windowHandle()->close(); }, false},
                                           EndCase{"CloseWindowDuringAFall",
                                                   [](Form1& f) { f.windowHandle()->close(); }, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form1DeathTest, LopetaEndsTheRealProcessWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            RecordingSound sound;
            Form1 form(sound);
            form.start();
            form.peli[2]->trigger();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pilvikit::windows
