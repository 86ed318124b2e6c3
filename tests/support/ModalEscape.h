// A regression that leaves a modal window open must not hang the suite: after the wait, whatever
// modal window is open is hidden, which ends its loop (and the test then fails on what it checks).
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace testsupport {

class ModalEscape {
public:
    explicit ModalEscape(int ms = 10000) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->hide();
        });
        timer_.start(ms);
    }

private:
    QTimer timer_;
};

}  // namespace testsupport
