#pragma once

#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace pilvikit::testing {

// Runs `answer` on the next message box that comes up modally, from inside the box's own
// event loop, as a player answering it would.
inline void whenBoxShows(std::function<void(QMessageBox&)> answer)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*box);
        }
    });
    poll->start();
}

}  // namespace pilvikit::testing
