#include "platform/message_box.h"

#include <QMessageBox>

namespace pilvikit::platform {

namespace {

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
    return codeOf(box.exec());
}

}  // namespace pilvikit::platform
