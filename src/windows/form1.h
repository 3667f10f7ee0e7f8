#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QMainWindow>

#include "display/board.h"
#include "rules/match.h"
#include "windows/board_services.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pilvikit::platform {
class PictureBox;
class SoundPlayer;
}  // namespace pilvikit::platform

namespace pilvikit::windows {

class Form2;
class Form3;
template <typename Window>
class OnDemand;

// The main window: the board, the seven drop buttons, the turn text and the legend column,
// with the menu bar. It is what the match acts on, and it wires the board drawing to its
// pictures, the clock and the sound.
class Form1 : public QMainWindow, public rules::Controls, public display::DropButtons {
    Q_OBJECT

public:
    // Where the client area's top-left corner opens, in pixels.
    static constexpr QPoint kStartPosition{267, 164};
    static constexpr QSize kClientSize{500, 403};

    explicit Form1(platform::SoundPlayer& sound, QWidget* parent = nullptr);
    ~Form1() override;

    // Loads the window (starts the first game), then shows it at its start position with the
    // focus on the board.
    void start();
    void Form_Load();

    void pudotus_Click(std::int16_t nro);
    void peli_Click(std::int16_t nro);
    void ohje_Click();
    void info_Click();

    rules::Match& match() { return match_; }
    display::Board& board() { return *board_; }
    Form2* storyWindow() const;
    Form3* infoWindow() const;

    // For tests: the clock the fall waits on, and what ending the process does.
    void setClock(std::function<double()> clock) { clock_.setSource(std::move(clock)); }
    void setProcessEnd(std::function<void(int)> end) { endProcess_ = std::move(end); }

    // rules::Controls
    void setCounterCaption(rules::CounterLabel label, const std::string& caption) override;
    void setTurnColor(std::uint32_t bgr) override;
    void setTurnText(const std::string& text) override;
    bool dropEnabled(int column) const override;
    void setDropEnabled(int column, bool enabled) override;
    // Also the board drawing's: the fall shows the buttons again when the piece has landed.
    void setDropVisible(int column, bool visible) override;
    void piirralauta() override;
    void asetapalikka(std::int16_t X, std::int16_t Y) override;
    void keskita() override;
    rules::Answer messageBox(const std::string& prompt, rules::MessageStyle style, const std::string& title) override;
    void endProgram() override;
    [[noreturn]] void runtimeError(const std::string& what) override;

    // The controls, by their names in the game.
    platform::PictureBox* laatta = nullptr;
    QLineEdit* messuloota = nullptr;
    std::array<QPushButton*, rules::kColumns> pudotus{};
    platform::PictureBox* ptuhju = nullptr;
    platform::PictureBox* pvemmu = nullptr;
    platform::PictureBox* tyhja = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QMenu* Zpeli = nullptr;
    std::array<QAction*, 3> peli{};
    QMenu* apu = nullptr;
    QAction* ohje = nullptr;
    QAction* info = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls(QWidget* client);
    void buildMenus();

    rules::Match match_{*this};
    PumpingClock clock_;
    FolderSounds sounds_;
    // Made once the picture boxes they draw on exist.
    std::unique_ptr<BoardPictures> pictures_;
    std::unique_ptr<display::Board> board_;
    std::function<void(int)> endProcess_;
    std::unique_ptr<OnDemand<Form2>> storyWindow_;
    std::unique_ptr<OnDemand<Form3>> infoWindow_;
    // The drop button that had the focus when the buttons hid for a fall, and the control the
    // focus moved on to because of it.
    QPushButton* focusBeforeFall_ = nullptr;
    QWidget* focusDuringFall_ = nullptr;
};

}  // namespace pilvikit::windows
