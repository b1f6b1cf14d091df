// What boxes take from the user: characters code page 949 lacks are refused with a box
// naming them and the rest is taken; NUL is dropped. Every way in, every kind of box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/Cp949.h"
#include "platform/TextEntry.h"
#include "platform/TextLiteral.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"
#include "support/GridInput.h"
#include "support/ScriptedSeams.h"
#include "support/TypeText.h"

using platform::EntryLineEdit;
using platform::fpSpread;

namespace {

using platform::U;
using testsupport::ImeCommit;
using testsupport::PasteWithCtrlV;

// ---- ways in ------------------------------------------------------------------------------

// One key per character, as a keyboard layout that carries it would send it.
void Keys(QLineEdit* w, const QString& text) {
    for (uint cp : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown,
                            QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1),
                            Qt::NoModifier);
}

void ShiftInsert(QLineEdit* w, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
}

// The context menu's paste: the menu is found once it is up and its paste chosen.
void MenuPaste(QLineEdit* w, const QString& text) {
    QApplication::clipboard()->setText(text);
    bool chosen = false;
    const QWindow* menuWindow = nullptr;  // only compared: the menu is gone afterwards
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Chosen only once the window system has told of the menu's window: told after
        // the menu closed, it would take the activation from the box's window for good.
        if (!menu || QGuiApplication::focusWindow() != menu->windowHandle()) return;
        menuWindow = menu->windowHandle();
        poll.stop();
        if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
            chosen = true;
            paste->trigger();
        }
        menu->close();
    });
    poll.start(5);
    QContextMenuEvent e(QContextMenuEvent::Keyboard, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w, &e);
    EXPECT_TRUE(chosen) << "the menu had no paste";
    // The menu's window gives up the focus before the next step. Where it goes
    // then is the caller's: after a refusal box nothing offscreen activates the
    // box's window again, as the desktop would.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return menuWindow && QGuiApplication::focusWindow() != menuWindow;
    })) << "the menu's window keeps the focus";
}

void Drop(QLineEdit* w, const QString& text) {
    QMimeData data;
    data.setText(text);
    QDropEvent e(QPointF(w->width() - 2, w->height() / 2), Qt::CopyAction, &data, Qt::LeftButton,
                 Qt::NoModifier);
    // Straight to the box: the application delivers drops only while a real drag is on.
    static_cast<QObject*>(w)->event(&e);
}

struct Way {
    const char* name;
    std::function<void(QLineEdit*, const QString&)> put;
    bool keyByKey;  // a refused character per event: a box per character
};

// Every way in; a middle click pastes what the test puts in the desktop's selection.
QList<Way> Ways(testsupport::ScriptedSeams& seams) {
    return {{"keys", Keys, true},
            {"commit", ImeCommit, false},
            {"ctrl+v", PasteWithCtrlV, false},
            {"shift+insert", ShiftInsert, false},
            {"menu paste", MenuPaste, false},
            {"middle click",
             [&seams](QLineEdit* w, const QString& text) {
                 testsupport::PasteWithMiddleClick(seams, w, text);
             },
             false},
            {"drop", Drop, false}};
}

struct Case {
    QString in;
    QString kept;
    QStringList named;  // the characters the boxes name
};

const QList<Case>& Cases() {
    static const QList<Case> cases = {
        {U("가😀나"), U("가나"), {U("U+1F600")}},
        {U("가𠀀나"), U("가나"), {U("U+20000")}},
        {U("Ḱṓṙḗ똠"), U("똠"), {U("U+1E30"), U("U+1E53"), U("U+1E59"), U("U+1E17")}},
        {U("ᄒᆞᆫ글"), U("글"), {U("U+1112"), U("U+119E"), U("U+11AB")}},  // old Hangul jamo
        {QString("a") + QChar(0) + "b", "ab", {}},  // NUL dropped without a word
        {U("O'Neil 가·나"), U("O'Neil 가·나"), {}},
    };
    return cases;
}

// Puts every case into a box by every way and checks what the box holds and what was said.
// `box` gives an empty focused box of the kind under test; `takesDrops` whether it does.
void RunTable(testsupport::ScriptedSeams& seams, const std::function<QLineEdit*()>& box,
              bool takesDrops) {
    for (const Way& way : Ways(seams)) {
        if (!takesDrops && QString(way.name) == "drop") continue;
        for (const Case& c : Cases()) {
            SCOPED_TRACE(std::string(way.name) + " " + c.in.toStdString());
            QLineEdit* w = box();
            ASSERT_NE(w, nullptr);
            seams.shown.clear();
            seams.AcceptBoxes(8);
            way.put(w, c.in);
            EXPECT_EQ(w->text(), c.kept);
            seams.msgAnswers.clear();
            if (c.named.isEmpty()) {
                EXPECT_TRUE(seams.shown.isEmpty()) << qPrintable(seams.lastMsg());
                continue;
            }
            ASSERT_FALSE(seams.shown.isEmpty());
            if (!way.keyByKey) {
                EXPECT_EQ(seams.shown.size(), 1);
            }
            QString said;
            for (const auto& m : seams.shown) {
                EXPECT_EQ(m.title, U("입력할 수 없는 문자"));
                said += m.text;
            }
            for (const QString& code : c.named)
                EXPECT_TRUE(said.contains(code)) << qPrintable(said);
        }
    }
}

class TextEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        host.resize(480, 300);
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    // A fresh box of type T in the host, focused.
    template <class T>
    QLineEdit* Fresh() {
        delete current;
        auto* w = new T(&host);
        w->setGeometry(10, 10, 300, 24);
        w->show();
        w->setFocus();
        current = w;
        return w;
    }
    QWidget host;
    QPointer<QLineEdit> current;
    testsupport::ScriptedSeams seams;
};

}  // namespace

TEST(TextEntryRule, NamesWhatThePageLacksAndKeepsTheRest) {
    EXPECT_EQ(platform::Cp949Lacks(U("가😀나😀Ḱ")), QStringList({U("😀"), U("Ḱ")}));
    EXPECT_EQ(platform::Cp949Only(U("가😀나Ḱ똠")), U("가나똠"));
    EXPECT_TRUE(platform::Cp949Lacks(U("가나 abc ·똠")).isEmpty());
    EXPECT_EQ(platform::RefusedCharsText({U("😀")}),
              U("[😀](U+1F600)은(는) 저장할 수 없는 문자이므로 입력되지 않았습니다.\r\n"
                "(한글 완성형 코드(CP949)에 없는 문자는 사용할 수 없습니다.)"));
    // A page of them: the first few named, the rest counted.
    QStringList page;
    for (char32_t c = 0x1F600; c < 0x1F600 + 7; ++c) page << QString::fromUcs4(&c, 1);
    EXPECT_EQ(platform::NamedChars(page.mid(0, 5)),
              U("[😀](U+1F600), [😁](U+1F601), [😂](U+1F602), [😃](U+1F603), [😄](U+1F604)"));
    EXPECT_EQ(platform::RefusedCharsText(page),
              U("[😀](U+1F600), [😁](U+1F601), [😂](U+1F602), [😃](U+1F603), [😄](U+1F604) 외 "
                "2자는 저장할 수 없는 문자이므로 입력되지 않았습니다.\r\n"
                "(한글 완성형 코드(CP949)에 없는 문자는 사용할 수 없습니다.)"));
    // The unified ideographs of the first Unicode block, twice: each lacking one named once.
    QString ideographs;
    for (char16_t u = 0x4E00; u <= 0x9FA5; ++u) ideographs += QChar(u);
    const QStringList lacked = platform::Cp949Lacks(ideographs + ideographs);
    EXPECT_EQ(lacked.size(), 16282);
    EXPECT_EQ(lacked.first(), QString(QChar(0x4E02)));
    EXPECT_TRUE(platform::NamedChars(lacked).startsWith(U("[丂](U+4E02), [丄](U+4E04), ")));
    EXPECT_TRUE(platform::NamedChars(lacked).endsWith(U(" 외 16,277자")));
    EXPECT_FALSE(platform::EntryNeedsCare(U("가나 O'Neil")));
    EXPECT_TRUE(platform::EntryNeedsCare(QString("a") + QChar(0)));
}

TEST_F(TextEntry, PlainBoxRefusesWhatThePageLacksEveryWayIn) {
    RunTable(
        seams, [this] { return Fresh<EntryLineEdit>(); }, true);
}

TEST_F(TextEntry, EventBoxRefusesBeforeAnyHandlerSeesIt) {
    QList<int> seen;
    RunTable(
        seams,
        [&] {
            auto* w = static_cast<platform::VbLineEdit*>(Fresh<platform::VbLineEdit>());
            w->keyPress = [&seen](int& k) { seen << k; };
            return w;
        },
        false);
    // The handlers saw only characters the page holds: none came as "?".
    EXPECT_FALSE(seen.contains('?'));
}

// A small shown grid whose cells are always in edit, as the slip grids are.
static fpSpread* EntryGrid(QWidget* host) {
    auto* sp = new fpSpread(host);
    sp->setGeometry(0, 40, 480, 250);
    sp->SetMaxCols(2);
    sp->SetMaxRows(3);
    sp->SetEditModePermanent(true);
    sp->show();
    return sp;
}

TEST_F(TextEntry, GridCellEditorRefusesWhatThePageLacksEveryWayIn) {
    fpSpread* sp = EntryGrid(&host);
    QList<int> keys;
    QObject::connect(sp, &fpSpread::KeyPress, [&keys](int& k) { keys << k; });
    RunTable(
        seams,
        [&]() -> QLineEdit* {
            // A context menu shown offscreen may leave no window active when it closes.
            QApplication::setActiveWindow(&host);
            sp->SetText(2, 1, QString());
            QLineEdit* ed = testsupport::ClickIntoCell(sp, 2, 1);
            if (ed) ed->clear();
            return ed;
        },
        true);
    EXPECT_FALSE(keys.contains('?'));
    // What the editor kept is what the cell takes.
    QLineEdit* ed = testsupport::ClickIntoCell(sp, 2, 1);
    ASSERT_NE(ed, nullptr);
    ed->clear();
    seams.AcceptBoxes(1);
    ImeCommit(ed, U("가😀나"));
    QTest::keyClick(ed, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sp->Text(2, 1) == U("가나"); }));
}

// The refusal box, the desktop's own, takes the focus for its time: the cell's edit goes
// on under it, holding what was typed, until the user ends it.
TEST_F(TextEntry, GridCellEditGoesOnThroughTheRefusalBox) {
    fpSpread* sp = EntryGrid(&host);
    int ended = 0;
    QObject::connect(sp, &fpSpread::EditMode, [&ended](int, int, int mode, bool) {
        if (mode == 0) ++ended;
    });
    for (const Way& way : Ways(seams)) {
        SCOPED_TRACE(way.name);
        QApplication::setActiveWindow(&host);
        sp->SetText(2, 1, QString());
        QPointer<QLineEdit> ed = testsupport::ClickIntoCell(sp, 2, 1);
        ASSERT_TRUE(ed);
        ed->clear();
        ended = 0;
        seams.shown.clear();
        seams.PressInBox(Qt::Key_Return);
        way.put(ed, U("가😀나"));
        ASSERT_EQ(seams.shown.size(), 1);
        QApplication::setActiveWindow(&host);  // as the desktop does when the box closes
        ASSERT_TRUE(QTest::qWaitFor([&] { return ed && QApplication::focusWidget() == ed; }));
        EXPECT_EQ(ed->text(), U("가나"));
        EXPECT_EQ(ended, 0);
        QTest::keyClick(ed, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended > 0; }));
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(sp->Text(2, 1), U("가나"));
    }
}
