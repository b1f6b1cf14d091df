// The lookup box against scripted find-or-register lookups: what it asks the
// lookup, what it shows and holds afterwards, its events and focus travel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QQueue>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "controls/FindSelLookups.h"
#include "controls/ucFindBox.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/InputLanguage.h"
#include "platform/Units.h"
#include "support/ScriptedSeams.h"

using controls::ucFindBox;

namespace {

using core::U;

// One lookup call as the box made it.
struct Call {
    QString which, word, filter;
    QWidget* anchor = nullptr;
    int hAlign = -1;
    bool bNewAllowed = false;
    QWidget* owner = nullptr;
};

// Answers of the scripted lookups: code and returned text, taken in order;
// an empty code is a lookup that chose nothing (cancelled, no hit, no
// registration, registration dialog closed).
struct ScriptedLookups {
    QList<Call> calls;
    QQueue<QPair<QString, QString>> answers;

    ScriptedLookups() {
        controls::FindSelLookups t;
        t.FindSel_Cust = [this](const QString& word, QString& code, const QString& filter,
                                QWidget* anchor, int hAlign, bool bNew, QWidget* owner) {
            calls.append({"cust", word, filter, anchor, hAlign, bNew, owner});
            return answer(code);
        };
        t.FindSel_Prod = [this](const QString& word, QString& code, QWidget* anchor, int hAlign,
                                bool bNew, const QString& filter, QWidget* owner) {
            calls.append({"prod", word, filter, anchor, hAlign, bNew, owner});
            return answer(code);
        };
        t.FindSel_LUser = [this](const QString& word, QString& code, QWidget* anchor, int hAlign,
                                 bool bNew, QWidget* owner) {
            calls.append({"user", word, QString(), anchor, hAlign, bNew, owner});
            return answer(code);
        };
        controls::RegisterFindSelLookups(t);
    }
    ~ScriptedLookups() { controls::RegisterFindSelLookups({}); }

    QString answer(QString& code) {
        const auto a = answers.isEmpty() ? qMakePair(QString(), QString()) : answers.dequeue();
        code = a.first;
        return a.second;
    }
};

// A host form: a box before, the lookup box, a box after.
class FindBox : public ::testing::Test {
  protected:
    void SetUp() override {
        core::gSession().gAppName = "Salvenor";
        auto* lay = new QVBoxLayout(&form);
        before = new QLineEdit(&form);
        fb = new ucFindBox(&form);
        fb->setObjectName("fbCust");
        after = new QLineEdit(&form);
        lay->addWidget(before);
        lay->addWidget(fb);
        lay->addWidget(after);
        QObject::connect(fb, &ucFindBox::AfterFind, [this](bool& s) {
            events << s;
            if (onAfterFind) onAfterFind(s);
        });
        form.show();
        form.activateWindow();
        fb->setFocus();
        QApplication::processEvents();
    }
    void enter() {
        QTest::keyClick(fb->txtName, Qt::Key_Return);
        QApplication::processEvents();  // the deferred Tab
    }
    QWidget* focus() const { return QApplication::focusWidget(); }

    testsupport::ScriptedSeams seams;
    ScriptedLookups lookups;
    QWidget form;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
    ucFindBox* fb = nullptr;
    QList<bool> events;
    std::function<void(bool&)> onAfterFind;
};

}  // namespace

TEST_F(FindBox, DefaultsAndControls) {
    EXPECT_EQ(fb->FilterVal(), "0");
    EXPECT_EQ(fb->FindType(), 0);
    EXPECT_FALSE(fb->bAddNew());
    EXPECT_TRUE(fb->AutoTab());
    EXPECT_TRUE(fb->CodeShow());
    EXPECT_EQ(fb->GetSQL(), "");
    EXPECT_EQ(fb->GetMultiSelCount(), 0);
    EXPECT_EQ(fb->findChild<QLabel*>("pnlCCode"), fb->pnlCCode);
    EXPECT_EQ(fb->findChild<QLineEdit*>("txtName"), fb->txtName);
}

TEST_F(FindBox, OneHitShowsNameHoldsCodeAndMovesOn) {
    lookups.answers.enqueue({"C0012", U("가나상사")});
    fb->setbAddNew(true);
    fb->setFilterVal("1");
    fb->setText(U("가나"));
    events.clear();
    enter();
    ASSERT_EQ(lookups.calls.size(), 1);
    const Call& c = lookups.calls[0];
    EXPECT_EQ(c.which, "cust");
    EXPECT_EQ(c.word, U("가나"));
    EXPECT_EQ(c.filter, "1");
    EXPECT_EQ(c.anchor, nullptr);
    EXPECT_EQ(c.hAlign, 2);
    EXPECT_TRUE(c.bNewAllowed);
    EXPECT_EQ(c.owner, nullptr);
    EXPECT_EQ(fb->Text(), U("가나상사"));
    EXPECT_EQ(fb->CODE(), "C0012");
    EXPECT_EQ(fb->pnlCCode->text(), "C0012");
    EXPECT_EQ(events, QList<bool>({true}));  // the box's own fill raises nothing
    EXPECT_EQ(focus(), after);

    // Enter again with the code set: no lookup, AfterFind(True), on again.
    fb->setFocus();
    events.clear();
    enter();
    EXPECT_EQ(lookups.calls.size(), 1);
    EXPECT_EQ(events, QList<bool>({true}));
    EXPECT_EQ(focus(), after);
}

TEST_F(FindBox, NothingChosenKeepsWordAndFocus) {
    // Cancelled pick list, no hit, registration refused or dialog closed: the
    // lookup gives back no code in every case.
    for (const QString& word : {U("없는"), QString()}) {
        fb->setText(word);
        events.clear();
        enter();
        EXPECT_EQ(events, QList<bool>({false})) << word.toStdString();
        EXPECT_EQ(fb->Text(), word);
        EXPECT_EQ(fb->CODE(), "");
        EXPECT_EQ(focus(), fb->txtName);
    }
    EXPECT_EQ(lookups.calls.size(), 2);
    EXPECT_EQ(lookups.calls[1].word, "");  // Enter in an empty box searches with an empty word
}

TEST_F(FindBox, KindsCallTheirLookup) {
    const QString prodRec = U("새우깡") + QChar(0) + "20" + QChar(0) + "9000" + QChar(0) + "450";
    struct Case {
        long type;
        QString which;
        QString returned;
        QString shown;
    } cases[] = {
        {1, "prod", prodRec, U("새우깡")},  // the name only, not the further fields
        {2, "user", U("김담당"), U("김담당")},
        {0, "cust", U("매입처"), U("매입처")},
    };
    for (const Case& c : cases) {
        lookups.calls.clear();
        fb->setFindType(c.type);
        fb->setFilterVal("7");
        fb->setText("x");
        lookups.answers.enqueue({"K1", c.returned});
        fb->setFocus();
        enter();
        ASSERT_EQ(lookups.calls.size(), 1);
        EXPECT_EQ(lookups.calls[0].which, c.which);
        EXPECT_EQ(lookups.calls[0].filter, c.type == 2 ? "" : "7");
        EXPECT_EQ(fb->Text(), c.shown);
        EXPECT_EQ(fb->CODE(), "K1");
    }
    // A kind the box does not know: "fixme" and nothing chosen.
    fb->setFindType(5);
    fb->setText("y");
    lookups.calls.clear();
    events.clear();
    fb->setFocus();
    seams.ExpectBox("fixme");
    enter();
    EXPECT_TRUE(lookups.calls.isEmpty());
    EXPECT_EQ(seams.lastMsg(), "fixme");
    EXPECT_EQ(seams.shown.last().style, platform::vbOKOnly);
    EXPECT_EQ(events, QList<bool>({false}));
}

TEST_F(FindBox, EveryTextChangeDropsTheCode) {
    lookups.answers.enqueue({"C1", U("가나상사")});
    enter();
    ASSERT_EQ(fb->CODE(), "C1");
    fb->setFocus();
    fb->txtName->end(false);
    events.clear();
    QTest::keyClicks(fb->txtName, "abc");
    EXPECT_EQ(events, QList<bool>({false, false, false}));
    EXPECT_EQ(fb->CODE(), "");

    // Hangul from the input method counts the same.
    fb->setCODE("C1");
    events.clear();
    QInputMethodEvent ime;
    ime.setCommitString(U("가"));
    QApplication::sendEvent(fb->txtName, &ime);
    EXPECT_EQ(events, QList<bool>({false}));
    EXPECT_EQ(fb->CODE(), "");

    // The host: Text drops the code and raises; CODE neither.
    fb->setCODE("C9");
    events.clear();
    fb->setCODE("C1");
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(fb->Text(), U("가나상사abc가"));
    fb->setText("");
    EXPECT_EQ(events, QList<bool>({false}));
    EXPECT_EQ(fb->CODE(), "");
}

TEST_F(FindBox, TabIsSentAfterTheHostHandlerFromWhereItLeftTheFocus) {
    lookups.answers.enqueue({"C1", U("가나상사")});
    onAfterFind = [this](bool& s) {
        if (s) {
            EXPECT_EQ(focus(), fb->txtName);  // the Tab has not run yet
            before->setFocus();
        }
    };
    enter();
    EXPECT_EQ(focus(), fb->txtName);  // Tab from `before` lands on the box
}

TEST_F(FindBox, KeysUpDownEnterAndTheHostsKeyDown) {
    QList<int> seen;
    int zeroKey = 0;
    QObject::connect(fb, &ucFindBox::KeyDown, [&](int& kc, int&) {
        seen << kc;
        if (kc == zeroKey) kc = 0;
    });
    QTest::keyClick(fb->txtName, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(focus(), after);
    fb->setFocus();
    QTest::keyClick(fb->txtName, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(focus(), before);

    fb->setAutoTab(false);
    fb->setFocus();
    QTest::keyClick(fb->txtName, Qt::Key_Up);
    QTest::keyClick(fb->txtName, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(focus(), fb->txtName);
    EXPECT_EQ(seen, QList<int>({40, 38, 38, 40}));

    // A handler that zeroes Enter prevents the find.
    zeroKey = 13;
    enter();
    EXPECT_TRUE(lookups.calls.isEmpty());
    // Enter runs the find with AutoTab off too, but moves nowhere.
    zeroKey = 0;
    lookups.answers.enqueue({"C1", U("가나상사")});
    enter();
    EXPECT_EQ(lookups.calls.size(), 1);
    EXPECT_EQ(fb->CODE(), "C1");
    EXPECT_EQ(focus(), fb->txtName);
}

TEST_F(FindBox, FocusSelectsTheWholeText) {
    fb->setText(U("가나다"));
    after->setFocus();
    QApplication::processEvents();
    fb->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fb->txtName->selectedText(), U("가나다"));

    // The box takes its input mode back whenever it gets the focus.
    for (const auto& [mode, hangul] : {std::pair{10, true}, std::pair{8, false}}) {
        fb->setIMEMode(mode);
        after->setFocus(Qt::TabFocusReason);
        platform::SetInputHangul(!hangul);
        fb->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(platform::InputHangul(), hangul) << mode;
    }
}

TEST_F(FindBox, EnabledColoursAndLayout) {
    auto base = [this] { return fb->txtName->palette().color(QPalette::Base); };
    fb->setBackColor(0x00FFFF);
    fb->setEnabled(false);
    EXPECT_EQ(base(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_FALSE(fb->txtName->isEnabled());
    fb->setEnabled(true);
    EXPECT_EQ(base(), QColor(Qt::white));  // white again, not the BackColor it had

    fb->resize(platform::TwipsToPx(4950), platform::TwipsToPx(360));
    const int panelW = fb->pnlCCode->width();
    EXPECT_EQ(fb->txtName->x(), panelW + platform::TwipsToPx(50));
    EXPECT_EQ(fb->txtName->x() + fb->txtName->width(), fb->width());
    EXPECT_EQ(fb->pnlCCode->height(), fb->height());
    // Too narrow: left as it was.
    const QRect was = fb->txtName->geometry();
    fb->resize(fb->txtName->x(), fb->height());
    EXPECT_EQ(fb->txtName->geometry(), was);

    fb->resize(platform::TwipsToPx(3615), platform::TwipsToPx(360));
    fb->setCodeShow(false);
    EXPECT_FALSE(fb->pnlCCode->isVisible());
    EXPECT_EQ(fb->txtName->geometry(), QRect(0, 0, fb->width(), fb->height()));
    fb->setCodeShow(true);
    EXPECT_TRUE(fb->pnlCCode->isVisible());
    EXPECT_EQ(fb->txtName->x(), panelW + platform::TwipsToPx(50));
}

TEST_F(FindBox, StoredPropertiesAndNoEventsWhileLoading) {
    ucFindBox box;  // not shown yet, as while its host loads
    bool raised = false;
    QObject::connect(&box, &ucFindBox::AfterFind, [&](bool&) { raised = true; });
    box.ReadProperties({{"Text", U("가나상사")},
                        {"CODE", "C1"},
                        {"FindType", 1},
                        {"Enabled", false},
                        {"AutoTab", false},
                        {"CodeShow", false},
                        {"BackColor", 0x00FF00}});
    EXPECT_FALSE(raised);
    EXPECT_EQ(box.Text(), U("가나상사"));
    EXPECT_EQ(box.CODE(), "C1");
    EXPECT_EQ(box.FindType(), 1);
    EXPECT_EQ(box.FilterVal(), "0");
    EXPECT_FALSE(box.Enabled());
    EXPECT_FALSE(box.AutoTab());
    EXPECT_FALSE(box.CodeShow());
    // BackColor decides the colour, not Enabled.
    EXPECT_EQ(box.txtName->palette().color(QPalette::Base), QColor(0, 255, 0));
    platform::PropertyBag out;
    box.WriteProperties(out);
    EXPECT_EQ(out.Read("CODE", ""), "C1");
    EXPECT_FALSE(out.Contains("FilterVal"));
}

TEST(FindSelLookups, UnregisteredLookupChoosesNothing) {
    controls::RegisterFindSelLookups({});
    QString code = "stale";
    EXPECT_EQ(controls::FindSel_Cust("a", code, "0", nullptr, 2, true, nullptr), "");
    EXPECT_EQ(code, "");
    code = "stale";
    EXPECT_EQ(controls::FindSel_Prod("a", code, nullptr, 2, true, "", nullptr), "");
    EXPECT_EQ(code, "");
    code = "stale";
    EXPECT_EQ(controls::FindSel_LUser("a", code, nullptr, 2, true, nullptr), "");
    EXPECT_EQ(code, "");
}
