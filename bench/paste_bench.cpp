// A paste of 100,000 CJK ideographs (U+4E00 to U+9FA5 over and over, as a page of
// classical text brings them) into a text box: Ctrl+V sent to the box, timed until
// the event loop is idle, with the code page check against the same paste into the
// same kind of box with the check switched off, round by round in one run. Most of
// the ideographs are missing from code page 949: the check refuses them with its box
// (answered at once here) and the box takes the rest.
// For scale, the same with Hangul syllables, which the code page holds whole.
// Goal: the checked paste within 1.2x of the unchecked one.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "platform/Cp949.h"
#include "platform/Seams.h"
#include "platform/TextEntry.h"

namespace {

// The same box with the check switched off: Ctrl+V is the line edit's own paste.
class UncheckedBox : public platform::EntryLineEdit {
  public:
    using EntryLineEdit::EntryLineEdit;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->matches(QKeySequence::Paste)) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        EntryLineEdit::keyPressEvent(e);
    }
};

// `count` characters running from `first` to `last` over and over.
QString Repeated(char16_t first, char16_t last, int count) {
    QString text(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        text[i] = QChar(static_cast<char16_t>(first + i % (last - first + 1)));
    return text;
}

// Ctrl+V into the box, from the key to an idle event loop, in ms.
double TimedPaste(QLineEdit* box, const QString& text) {
    box->clear();
    box->setFocus();
    QApplication::clipboard()->setText(text);
    bench::Settle();
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(box, &release);
    bench::Settle();
    return t.nsecsElapsed() / 1e6;
}

struct Pair {
    double with = 0, without = 0, ratio = 0;  // medians of the rounds
    qsizetype keptWith = 0, keptWithout = 0;
};

// The paste into each box, round by round in turn (the unchecked box first in every
// other round); the first round warms up.
Pair Rounds(QLineEdit* checked, QLineEdit* unchecked, const QString& text, int rounds) {
    std::vector<double> with, without, ratio;
    for (int r = 0; r <= rounds; ++r) {
        double a = 0, b = 0;
        if (r % 2) {
            b = TimedPaste(unchecked, text);
            a = TimedPaste(checked, text);
        } else {
            a = TimedPaste(checked, text);
            b = TimedPaste(unchecked, text);
        }
        if (r == 0) continue;
        with.push_back(a);
        without.push_back(b);
        ratio.push_back(a / b);
    }
    return {bench::Median(with), bench::Median(without), bench::Median(ratio),
            checked->text().size(), unchecked->text().size()};
}

void Print(const char* what, const Pair& p) {
    std::printf(
        "%s: with the check %.1f ms, without %.1f ms, ratio %.2f (kept %lld and %lld "
        "characters)\n",
        what, p.with, p.without, p.ratio, static_cast<long long>(p.keptWith),
        static_cast<long long>(p.keptWithout));
}

}  // namespace

int main(int argc, char** argv) {
    bench::UseOffscreen();
    QApplication app(argc, argv);
    int boxes = 0;
    QString said;
    platform::CurrentSeams().msgBox = [&](const QString& text, int, const QString&) {
        ++boxes;
        said = text;
        return int(platform::vbOK);
    };
    QWidget window;
    window.resize(640, 120);
    auto* checked = new platform::EntryLineEdit(&window);
    checked->setGeometry(10, 10, 600, 24);
    auto* unchecked = new UncheckedBox(&window);
    unchecked->setGeometry(10, 50, 600, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    bench::Settle();

    const int rounds = 21;
    const QString ideographs = Repeated(0x4E00, 0x9FA5, 100000);
    const Pair refused = Rounds(checked, unchecked, ideographs, rounds);
    const int refusals = boxes;
    // For scale: a paste the code page holds whole (Hangul syllables), no box.
    const QString hangul = Repeated(0xAC00, 0xD7A3, 100000);
    const Pair held = Rounds(checked, unchecked, hangul, rounds);
    // The rule alone on either text (the ideographs' box answered at once).
    std::vector<double> ruleIdeographs, ruleHangul;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        platform::AdmitEntry(ideographs);
        ruleIdeographs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        platform::AdmitEntry(hangul);
        ruleHangul.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("%lld ideographs, %lld different ones missing from code page 949; the box:\n%s\n",
                static_cast<long long>(ideographs.size()),
                static_cast<long long>(platform::Cp949Lacks(ideographs).size()),
                said.toUtf8().constData());
    std::printf("medians of %d rounds, the Ctrl+V until the event loop is idle:\n", rounds);
    Print("ideographs", refused);
    Print("Hangul", held);
    std::printf("the rule alone (AdmitEntry): ideographs %.2f ms, Hangul %.2f ms\n",
                bench::Median(ruleIdeographs), bench::Median(ruleHangul));
    const bool met = refused.ratio <= 1.2 && held.ratio <= 1.2 && refusals == rounds + 1 &&
                     boxes == refusals + rounds;
    std::printf("goal (ratio 1.2 at most) %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
