#pragma once

#include <QImage>

#include "windows/help_window.h"

class QLabel;
class QPushButton;

namespace pilvikit::windows {

// "Stoory": the back story and the rule of the game, beside a picture of Rompeli, on the
// gradient. A fixed layout in a fixed frame.
class Form2 : public HelpWindow {
    Q_OBJECT

public:
    static constexpr QSize kClientSize{444, 315};
    Form2();

    // The controls, by their names in the game.
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage background_;
};

}  // namespace pilvikit::windows
