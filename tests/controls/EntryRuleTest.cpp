// The input controls take typed and pasted text by the database's rule (refused characters
// named, NUL dropped), and their byte caps never cut a text that code put in and the user
// did not change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <functional>

#include "ControlTestUtil.h"
#include "controls/DateEdit.h"
#include "controls/HCLimit.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "platform/TextEntry.h"
#include "platform/TextLiteral.h"
#include "platform/grid/fpSpread.h"
#include "support/GridInput.h"
#include "support/ScriptedSeams.h"
#include "support/TypeText.h"

using namespace controls;

namespace {

using platform::U;

template <class T>
void RefusesEveryWay(const std::function<QLineEdit*(T*)>& inner) {
    for (auto put : {testsupport::ImeCommit, testsupport::PasteWithCtrlV}) {
        testsupport::ScriptedSeams seams;
        ctltest::Host<T> host;
        QLineEdit* box = inner(host.ctl);
        box->setFocus();
        ctltest::Settle();
        seams.AcceptBoxes(1);
        put(box, U("가😀나") + QChar(0) + "a");
        EXPECT_EQ(box->text(), U("가나a"));
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_TRUE(seams.shown[0].text.startsWith(U("[😀](U+1F600)")))
            << qPrintable(seams.lastMsg());
    }
}

// Each kind of box the windows put text in, made empty in `window` and shown; the box
// that takes the text.
struct BoxKind {
    const char* name;
    std::function<QLineEdit*(QWidget* window)> make;
};

template <class T>
T* Placed(T* w) {
    w->setGeometry(10, 10, 300, 24);
    w->show();
    return w;
}

const BoxKind kBoxKinds[] = {
    {"plain box (slip memo, password)",
     [](QWidget* window) -> QLineEdit* { return Placed(new platform::EntryLineEdit(window)); }},
    {"combo box's editor (login id)",
     [](QWidget* window) -> QLineEdit* {
         auto* combo = Placed(new QComboBox(window));
         combo->setEditable(true);
         combo->setLineEdit(new platform::EntryLineEdit(combo));
         return combo->lineEdit();
     }},
    {"box with key events (pick list search)",
     [](QWidget* window) -> QLineEdit* { return Placed(new platform::VbLineEdit(window)); }},
    {"date box", [](QWidget* window) -> QLineEdit* { return Placed(new DateEdit(false, window)); }},
    {"input control (record field, list search)",
     [](QWidget* window) -> QLineEdit* { return Placed(new HCText(window))->txtBox(); }},
    {"find box",
     [](QWidget* window) -> QLineEdit* { return Placed(new ucFindBox(window))->txtName; }},
    {"grid cell",
     [](QWidget* window) -> QLineEdit* {
         auto* sp = new platform::fpSpread(window);
         sp->setGeometry(0, 40, 480, 250);
         sp->SetMaxCols(2);
         sp->SetMaxRows(3);
         sp->SetEditModePermanent(true);
         sp->show();
         return testsupport::ClickIntoCell(sp, 2, 1);
     }},
};

// What a box of the kind held before and after `put`, and the boxes shown.
struct Outcome {
    QString before, after;
    QStringList said;  // title and text of each box
};

// `boxes`: how many boxes the test expects (one more fails it).
Outcome PutInFreshBox(const BoxKind& kind, int boxes,
                      const std::function<void(testsupport::ScriptedSeams&, QLineEdit*)>& put) {
    testsupport::ScriptedSeams seams;
    QWidget window;
    window.setObjectName("frmHost");
    window.resize(480, 300);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window never became active";
    QLineEdit* box = kind.make(&window);
    if (!box) {
        ADD_FAILURE() << "no box";
        return {};
    }
    box->setFocus();
    ctltest::Settle();
    // Both ways start where the middle click's press puts the caret.
    box->deselect();
    box->setCursorPosition(0);
    Outcome out{box->text(), QString(), {}};
    seams.AcceptBoxes(boxes);
    put(seams, box);
    out.after = box->text();
    for (const testsupport::ShownMsg& m : seams.shown) out.said << m.title + ": " + m.text;
    return out;
}

}  // namespace

// A middle click pastes the desktop's selection: pasted text, which every kind of box
// takes as it takes the clipboard's by Ctrl+V, refusing with the same box. Of a text of
// several lines only the first goes in, whatever ends it.
TEST(EntryRule, AMiddleClickPastesTheSelectionAsCtrlVPastesTheClipboard) {
    const QString refusal = U("입력할 수 없는 문자: ") + platform::RefusedCharsText({U("Ḱ")});
    const struct {
        QString text;
        bool refused;
        QString firstLine;  // what goes in: the box holds what a paste of it gives
    } cases[] = {
        {U("Ḱ"), true, U("Ḱ")},
        {U("가Ḱ12"), true, U("가Ḱ12")},
        {U("가나12"), false, U("가나12")},
        {U("가Ḱ12\n다라34"), true, U("가Ḱ12")},
        {U("가나12\r\n다Ḱ34"), false, U("가나12")},  // a refused character never pasted
        {U("가나12\r다라34"), false, U("가나12")},
    };
    for (const BoxKind& kind : kBoxKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + c.text.toStdString());
            const Outcome byCtrlV =
                PutInFreshBox(kind, c.refused, [&](testsupport::ScriptedSeams&, QLineEdit* box) {
                    testsupport::PasteWithCtrlV(box, c.text);
                });
            const Outcome byMiddle = PutInFreshBox(
                kind, c.refused, [&](testsupport::ScriptedSeams& seams, QLineEdit* box) {
                    testsupport::PasteWithMiddleClick(seams, box, c.text);
                });
            EXPECT_EQ(byMiddle.after, byCtrlV.after);
            EXPECT_EQ(byMiddle.said, byCtrlV.said);
            if (c.firstLine != c.text) {
                const Outcome firstLineOnly = PutInFreshBox(
                    kind, c.refused, [&](testsupport::ScriptedSeams&, QLineEdit* box) {
                        testsupport::PasteWithCtrlV(box, c.firstLine);
                    });
                EXPECT_EQ(byCtrlV.after, firstLineOnly.after);
            }
            if (c.refused) {
                EXPECT_EQ(byMiddle.said, QStringList{refusal});
            } else {
                EXPECT_TRUE(byMiddle.said.isEmpty());
                EXPECT_NE(byMiddle.after, byMiddle.before) << "nothing was pasted";
            }
        }
    }
}

TEST(EntryRule, EveryInputControlRefusesWhatThePageLacks) {
    {
        SCOPED_TRACE("HCText");
        RefusesEveryWay<HCText>([](HCText* t) { return t->txtBox(); });
    }
    {
        SCOPED_TRACE("ucFindBox");
        RefusesEveryWay<ucFindBox>([](ucFindBox* f) { return f->txtName; });
    }
}

TEST(EntryRule, ACapNeverCutsWhatTheUserDidNotChange) {
    testsupport::ScriptedSeams seams;
    ctltest::Host<HCText> host;
    HCText* t = host.ctl;
    t->setMaxLength(4);
    const QString stored = U("가나다");  // 6 bytes
    t->setText(stored);
    t->setFocus();
    ctltest::Settle();
    QTest::keyClick(t->txtBox(), Qt::Key_End);  // a key that changes nothing
    ASSERT_TRUE(t->txtBox()->hasFocus());
    QTest::keyClick(t->txtBox(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.after->hasFocus(); }));
    EXPECT_EQ(t->Text(), stored);
    EXPECT_TRUE(seams.shown.isEmpty());

    // Changed by the user, it loses only what the user deletes.
    t->setText(U("가나다라"));
    t->setFocus();
    ctltest::Settle();
    QTest::keyClick(t->txtBox(), Qt::Key_Home);
    QTest::keyClick(t->txtBox(), Qt::Key_Delete);
    EXPECT_EQ(t->Text(), U("나다라"));
    QTest::keyClick(t->txtBox(), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.after->hasFocus(); }));
    EXPECT_EQ(t->Text(), U("나다라"));
    EXPECT_TRUE(seams.shown.isEmpty());

    // Handed on from what was typed elsewhere: told and cut at once, like a paste.
    seams.AcceptBoxes(2);
    t->EnterText(U("라😀마바"));
    EXPECT_EQ(t->Text(), U("라마"));
    EXPECT_EQ(seams.shown.size(), 2);  // the refused character, then the cut
}
