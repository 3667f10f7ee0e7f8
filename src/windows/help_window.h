#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/window_services.h"

class QLabel;
class QPushButton;

namespace pilvikit::windows {

// The story and info windows share one life: loaded on first use and centred by their load,
// hidden (still loaded, keeping their place) by "OK", unloaded by a close through the frame.
// Each is its own top-level window without owner and blocks nothing.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(const QString& caption);

    // The load: centres the window on the screen by its outer size, before it is first seen.
    void Form_Load();
    // "OK": hides the window where it is.
    void Command1_Click();

    // Where the frame's top-left corner was when "OK" hid the window.
    QPoint hiddenAt() const { return hiddenAt_; }
    // Closed through its frame: unloaded, though its deletion may still be on its way.
    bool unloaded() const { return unloaded_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // A text on the window's own background: no border, top-aligned, wrapped at word breaks
    // and cut off at the edges of its box.
    QLabel* addLabel(const QRect& box, const QString& text, Qt::Alignment horizontal, const QFont& font,
                     const QColor& colour);
    // A picture at its own size with its top-left corner at `at`; what is transparent in it
    // shows the window's background.
    QLabel* addPicture(QPoint at, const QImage& picture);
    // The "OK" button: the one control that takes the focus, so it has it from the start.
    // It is no default button: Return pressed elsewhere must not hide the window.
    QPushButton* addOkButton(const QRect& box);

private:
    QPoint hiddenAt_;
    bool unloaded_ = false;
};

// One help window for the whole run, created when it is first asked for.
template <typename Window>
class OnDemand {
public:
    // Not loaded: create, load (centre) and show. Hidden: show again exactly where it was.
    // Minimised: restore it where it was. Shown: leave it where it is. Each time it ends up
    // in front.
    void show()
    {
        // A window closed through its frame is deleted once the event loop comes round, but
        // a falling piece pumps events without coming round: the menu can be chosen again in
        // between. That window is gone for good; a new one is loaded in its place.
        if (window_ && window_->unloaded())
            delete window_.data();
        if (!window_) {
            window_ = new Window();
            window_->Form_Load();
            window_->show();
        } else if (!window_->isVisible()) {
            platform::showAt(*window_, window_->hiddenAt());
        } else if (window_->isMinimized()) {
            // Still "visible" to Qt, but nowhere to be seen: raising it alone brings back nothing.
            window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        }
        window_->raise();
        window_->activateWindow();
    }

    // The loaded window, or null when it is not loaded.
    Window* window() const { return window_ && !window_->unloaded() ? window_.data() : nullptr; }

    ~OnDemand() { delete window_.data(); }

private:
    QPointer<Window> window_;
};

}  // namespace pilvikit::windows
