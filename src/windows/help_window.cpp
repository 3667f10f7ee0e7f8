#include "windows/help_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/fonts.h"
#include "windows/keskita.h"

namespace pilvikit::windows {

HelpWindow::HelpWindow(const QString& caption) : QWidget(nullptr)
{
    setWindowTitle(caption);
    // Closing through the frame unloads the window; the next menu choice loads it afresh.
    setAttribute(Qt::WA_DeleteOnClose);
}

void HelpWindow::Form_Load() { keskita(*this); }

void HelpWindow::closeEvent(QCloseEvent* event)
{
    unloaded_ = true;
    event->accept();
}

void HelpWindow::Command1_Click()
{
    hiddenAt_ = frameGeometry().topLeft();
    hide();
}

QLabel* HelpWindow::addLabel(const QRect& box, const QString& text, Qt::Alignment horizontal, const QFont& font,
                             const QColor& colour)
{
    auto* label = new QLabel(this);
    // Plain text: the story's quotation marks and the e-mail address are shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(box);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* HelpWindow::addPicture(QPoint at, const QImage& picture)
{
    auto* label = new QLabel(this);
    label->setPixmap(QPixmap::fromImage(picture));
    label->setGeometry(QRect(at, picture.size()));
    return label;
}

QPushButton* HelpWindow::addOkButton(const QRect& box)
{
    auto* button = new QPushButton(QStringLiteral("OK"), this);
    button->setGeometry(box);
    button->setFont(platform::layoutFont(8.25));
    button->setAutoDefault(false);
    button->setDefault(false);
    connect(button, &QPushButton::clicked, this, &HelpWindow::Command1_Click);
    button->setFocus();
    return button;
}

}  // namespace pilvikit::windows
