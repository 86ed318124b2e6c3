// A test process fails on any modal window it did not ask for (TestMain watches every one that opens).
// A test that drives modal windows itself says so with a ModalEscape: while it lives, the modal windows
// that open are the test's; after the wait, whatever modal window is still open fails the test and is
// hidden, which ends its loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace testsupport {

class ModalEscape {
public:
    explicit ModalEscape(int ms = 5000) {
        ++vivas();
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [ms] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a modal window was still open after " << ms << " ms: "
                              << w->metaObject()->className() << " '" << w->windowTitle().toStdString() << "'";
                w->hide();
            }
        });
        timer_.start(ms);
    }
    ~ModalEscape() { --vivas(); }
    ModalEscape(const ModalEscape&) = delete;
    ModalEscape& operator=(const ModalEscape&) = delete;

    // True while some test code drives the modal windows it opens.
    static bool permite() { return vivas() > 0; }

private:
    static int& vivas() {
        static int n = 0;
        return n;
    }
    QTimer timer_;
};

}  // namespace testsupport
