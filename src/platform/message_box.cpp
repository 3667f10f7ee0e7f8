#include "platform/message_box.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace pilvikit::platform {

namespace {

// A box without a Cancel button has to be answered: Escape and the frame's close button would
// otherwise pick No for the player, and on the draw question No ends the game.
class AnswerRequired : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

QMessageBox::StandardButtons buttonsOf(int style)
{
    switch (style & 0x0F) {
    case 1: return QMessageBox::Ok | QMessageBox::Cancel;
    case 3: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case 4: return QMessageBox::Yes | QMessageBox::No;
    case 5: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int codeOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return 2;
    case QMessageBox::Retry: return 4;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    default: return 1;
    }
}

}  // namespace

int messageBox(QWidget* parent, const std::string& prompt, int style, const std::string& title)
{
    QString text = QString::fromStdString(prompt);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(iconOf(style), QString::fromStdString(title), text, buttonsOf(style), parent);
    box.setTextFormat(Qt::PlainText);
    AnswerRequired answerRequired;
    if (!(buttonsOf(style) & (QMessageBox::Cancel | QMessageBox::Ok))) {
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
        box.installEventFilter(&answerRequired);
    }
    return codeOf(box.exec());
}

}  // namespace pilvikit::platform
