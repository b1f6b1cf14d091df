/*
 * Tests the system helpers in muSystemAPI. The first test checks how ShowPopupMenu turns a list of
 * coded entries into menu items, using ScriptedSeams to capture the menu and supply the chosen id.
 * The other tests check the computer name and the Korean/English input mode. The input mode is one
 * state shared by the whole program, and it also sets the Latin-only hint on the widget it is
 * given.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>

#include "core/muString.h"
#include "core/muSystemAPI.h"
#include "platform/InputLanguage.h"
#include "support/ScriptedSeams.h"

using namespace core;

namespace {

// One shown entry as "id:caption" (+ "/grey"), separators as "-".
QStringList Shown(const QList<platform::PopupItem>& items) {
    // Turns captured menu items into short strings so a whole menu can be compared with one list.
    QStringList out;
    for (const auto& it : items)
        out << (it.separator
                    ? QString("-")
                    : QString("%1:%2%3").arg(it.id).arg(it.text, it.enabled ? "" : "/grey"));
    return out;
}

}  // namespace

TEST(muSystemAPI, PopupMenuItems) {
    testsupport::ScriptedSeams seams;
    struct Case {
        QStringList items;
        QStringList shown;  // empty: no menu at all
    } cases[] = {
        {{}, {}},
        {{"X", "-", "05Item"}, {"-", "5:Item/grey"}},
        {{"01a", "X"}, {"1:a"}},
        {{"7"}, {"7:"}},
        {{"ab", "00Close", "1x", "X", "02b", "03c"}, {"0:", "0:Close", "1:", "2:b/grey", "3:c"}},
        {{U("01그리드 【줄높이】변경"), "-"}, {U("1:그리드 【줄높이】변경"), "-"}},
    };
    // 9 is queued as the user's choice for each menu shown. When no menu appears, the unused
    // answer is cleared so it is not taken by the next case.
    for (const Case& c : cases) {
        seams.popups.clear();
        seams.popupAnswers.enqueue(9);
        const int got = ShowPopupMenu(nullptr, c.items);
        if (c.shown.isEmpty()) {
            EXPECT_EQ(got, 0);
            EXPECT_TRUE(seams.popups.isEmpty());
            seams.popupAnswers.clear();
        } else {
            EXPECT_EQ(got, 9);
            ASSERT_EQ(seams.popups.size(), 1);
            // The first two characters are read as the item id by their leading digits, so "1x"
            // gives 1 and "ab" gives 0, and the rest is the caption. "X" is not shown, but greys
            // the next non-separator entry only. "-" becomes a separator.
            EXPECT_EQ(Shown(seams.popups[0]), c.shown) << c.items.join("|").toStdString();
        }
    }
    // With no answer queued, the menu counts as dismissed and returns 0.
    EXPECT_EQ(ShowPopupMenu(nullptr, {"01a"}), 0);  // dismissed
}

TEST(muSystemAPI, ComputerName) {
    const QString name = GetMyComputerName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.contains(QChar(0)));
}

TEST(muSystemAPI, HanEngModeIsSharedAndSetsHints) {
    QLineEdit a, b, pwd;
    pwd.setAttribute(Qt::WA_InputMethodEnabled, false);  // input method switched off
    // Setting Korean mode removes the Latin-only hint, and setting English mode adds it.
    SetHanEngMode(true, &a);
    EXPECT_TRUE(GetHanEngMode(&a));
    EXPECT_TRUE(GetHanEngMode(&b));  // one state for the whole program
    EXPECT_FALSE(a.inputMethodHints() & Qt::ImhLatinOnly);
    SetHanEngMode(false, &b);
    EXPECT_FALSE(GetHanEngMode(&a));
    EXPECT_TRUE(b.inputMethodHints() & Qt::ImhLatinOnly);
    SetHanEngMode(true, &b);
    EXPECT_FALSE(b.inputMethodHints() & Qt::ImhLatinOnly);

    // No input context: left as it is, reads English.
    SetHanEngMode(false, &pwd);
    // A widget whose input method is off is left alone, so the shared mode stays Korean, yet that
    // widget and a null widget both read as English.
    EXPECT_TRUE(platform::InputHangul());
    EXPECT_FALSE(GetHanEngMode(&pwd));
    EXPECT_FALSE(GetHanEngMode(nullptr));

    // A composite control is seen through its focus proxy.
    QWidget box;
    auto* inner = new QLineEdit(&box);
    box.setFocusProxy(inner);
    // The mode is applied to the focus proxy, and reading the outer widget reports the proxy's
    // state.
    SetHanEngMode(false, &box);
    EXPECT_FALSE(GetHanEngMode(&box));
    EXPECT_TRUE(inner->inputMethodHints() & Qt::ImhLatinOnly);
    // A null widget still sets the shared mode, which every widget then reads.
    SetHanEngMode(true, nullptr);
    EXPECT_TRUE(GetHanEngMode(&box));
}
