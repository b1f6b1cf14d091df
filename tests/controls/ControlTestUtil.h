#pragma once
// Shown, active host windows for the control under test (with a box before
// and after it, or two of it before a box), and small typing helpers.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace ctltest {

template <class T>
struct Host {
    QWidget window;
    QLineEdit* before;
    T* ctl;
    QLineEdit* after;
    Host() {
        window.setObjectName("frmHost");
        auto* lay = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName("before");
        ctl = new T(&window);
        after = new QLineEdit(&window);
        after->setObjectName("after");
        lay->addWidget(before);
        lay->addWidget(ctl);
        lay->addWidget(after);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window never became active";
    }
};

// A host window with two of the control under test and a plain box after them.
template <class T>
struct TwoBoxes {
    QWidget window;
    T* a;
    T* b;
    QLineEdit* after;
    TwoBoxes() {
        auto* lay = new QVBoxLayout(&window);
        a = new T(&window);
        b = new T(&window);
        after = new QLineEdit(&window);
        lay->addWidget(a);
        lay->addWidget(b);
        lay->addWidget(after);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window never became active";
    }
};

inline void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// What a Korean input method sends: one commit per syllable, no key events.
inline void CommitText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QInputMethodEvent e;
        e.setCommitString(QString(c));
        QApplication::sendEvent(w, &e);
    }
}

inline QWidget* Focused() { return QApplication::focusWidget(); }

}  // namespace ctltest
