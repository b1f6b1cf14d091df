// The print-offset dialog and the printer-choice dialog, driven offscreen with
// test printers and the scripted seams.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "controls/HCText.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Panels.h"
#include "platform/PrinterAccess.h"
#include "platform/SettingsStore.h"
#include "printing/FrmPrn_selPRT.h"
#include "printing/FrmSlip_sale_prnoption.h"
#include "printing/PrintingWindows.h"
#include "printing/modPrint.h"
#include "shell/FloatMsg.h"
#include "shell/WindowRegistry.h"
#include "support/ScriptedSeams.h"
#include "support/TestPrinters.h"

using printing::FrmPrn_selPRT;
using printing::FrmSlip_sale_prnoption;
using testsupport::TestPrinters;

namespace {

using core::U;
// kApp is set as the session's app name in SetUp and is also the settings application that Setting
// and SaveSetting use, so the dialogs and the checks read and write one "Config" section. The
// refused-offset case expects it as the message box title.
const QString kApp = "Salvenor";

QString Setting(const char* key) { return platform::GetSetting(kApp, "Config", U(key), "<none>"); }

// A missing child records a failed expectation naming the control before the caller uses the null
// pointer, so the failure says which name was not found.
template <class W = QWidget>
W* Ctl(QWidget* form, const QString& name) {
    W* w = form->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// The offset dialog's two boxes carry control-array style names; index 0 is the top offset and
// index 1 the left one, as the _Margin_T and _Margin_L checks below show.
controls::HCText* Box(QWidget* form, int i) {
    return Ctl<controls::HCText>(form, QString("htInput(%1)").arg(i));
}

// A real mouse event goes through the button's own click handling, including any focus change,
// instead of calling a handler directly.
void Click(QWidget* form, const char* button) {
    QTest::mouseClick(Ctl<QPushButton>(form, button), Qt::LeftButton);
}

class PrintDialogs : public ::testing::Test {
  protected:
    // The app name must be set before a dialog loads because its settings live under it; deleting
    // the section starts each test with no stored offsets and no stored printer.
    void SetUp() override {
        core::gSession().gAppName = kApp;
        platform::DeleteSection(kApp, "Config");
    }
    // Unloading every open form keeps a dialog left open by a failed expectation from leaking into
    // the next test.
    void TearDown() override {
        for (platform::Form* f : platform::Forms()) platform::UnloadForm(f);
    }
    // Kind 0 and kind 1 give the two titles checked below. The wait for activation matters because
    // the focus check after a refused OK and the key handling need an active window.
    FrmSlip_sale_prnoption* OpenOffsets(int16_t kind) {
        auto* dlg = platform::Load<FrmSlip_sale_prnoption>();
        dlg->InitForm(kind);
        dlg->show();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
        return dlg;
    }
    // The tests use seams to collect the message boxes and modal forms shown and to supply queued
    // answers and handlers; an empty seams.shown proves no unexpected box appeared.
    testsupport::ScriptedSeams seams;
};

}  // namespace

TEST_F(PrintDialogs, OffsetDialogShowsTheKindItsOffsetsAndThePrinterInUse) {
    TestPrinters tp({"PDF-A", "PDF-B"});
    // With an empty section both offsets show "0", and the label shows PDF-A, the first test
    // printer.
    auto* dlg = OpenOffsets(1);
    EXPECT_EQ(dlg->objectName(), "FrmSlip_sale_prnoption");
    EXPECT_EQ(dlg->windowTitle(), U("인쇄설정 거래명세표"));
    EXPECT_EQ(Box(dlg, 0)->Text(), "0");
    EXPECT_EQ(Box(dlg, 1)->Text(), "0");
    EXPECT_EQ(Ctl<QLabel>(dlg, "lblPrinter")->text(), U("프린터: PDF-A"));
    EXPECT_EQ(Ctl<QLabel>(dlg, "lblInfo")->text(),
              U("\n  * 위쪽여백 : 위로 이동   → 현재보다 작은값\n"
                "               아래로 이동 → 현재보다 큰값\n\n"
                "  * 왼쪽여백 : 좌로 이동   → 현재보다 작은값\n"
                "               우로 이동   → 현재보다 큰값\n\n"
                "  * 마이너스(-)와 소수점도 설정가능"));
    EXPECT_EQ(Ctl<platform::SSPanel>(dlg, "pnlLabel(2)")->Caption(), U("위쪽여백"));
    EXPECT_EQ(Ctl<platform::SSPanel>(dlg, "pnlLabel(0)")->Caption(), U("왼쪽여백"));
    EXPECT_EQ(Ctl<QLabel>(dlg, "Label1(0)")->text(), "mm");
    EXPECT_EQ(Ctl<QLabel>(dlg, "Label1(1)")->text(), "mm");
    EXPECT_EQ(Ctl<QPushButton>(dlg, "btnOK")->text(), U("확인 &O   "));
    EXPECT_EQ(Ctl<QPushButton>(dlg, "btnCancel")->text(), U("취소 &C   "));
    EXPECT_EQ(Ctl<QPushButton>(dlg, "btnPrnterSetup")->text(), U("프린터선택(&P)     "));
    // The stored values below are read by a freshly loaded dialog, so this one is unloaded first.
    platform::UnloadForm(dlg);

    // Stored values are shown as stored; a stored printer as its name, and a
    // printer that is gone as the current printer the job will really use.
    platform::SaveSetting(kApp, "Config", U("세금계산서_Margin_T"), "-1.5");
    platform::SaveSetting(kApp, "Config", U("세금계산서_Margin_L"), "abc");
    platform::SaveSetting(kApp, "Config", U("세금계산서_Printer"), " PDF-B ");
    dlg = OpenOffsets(0);
    EXPECT_EQ(dlg->windowTitle(), U("인쇄설정 세금계산서"));
    EXPECT_EQ(Box(dlg, 0)->Text(), "-1.5");
    EXPECT_EQ(Box(dlg, 1)->Text(), "abc");
    EXPECT_EQ(Ctl<QLabel>(dlg, "lblPrinter")->text(), U("프린터: PDF-B"));
    platform::UnloadForm(dlg);
    // A stored name that matches no installed printer makes the label fall back to PDF-A, the
    // printer the job would use.
    platform::SaveSetting(kApp, "Config", U("세금계산서_Printer"), "Gone");
    dlg = OpenOffsets(0);
    EXPECT_EQ(Ctl<QLabel>(dlg, "lblPrinter")->text(), U("프린터: PDF-A"));
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(PrintDialogs, OffsetsAreStoredAsPlainNumbersOrRefusedTogether) {
    TestPrinters tp({"PDF-A"});
    struct Case {
        const char *top, *left;
        const char *storedTop, *storedLeft;  // nullptr: refused
    };
    // Accepted input is rewritten as a plain number: "007" becomes "7", "1.50" becomes "1.5", ".5"
    // becomes "0.5", "+3" loses its sign, "-0" becomes "0" and "-00.250" becomes "-0.25". Empty
    // text, letters, units, a leading space, a bare sign, two points and exponent form are
    // refused.
    const Case cases[] = {
        {"-1.5", "2", "-1.5", "2"},        {"007", "1.50", "7", "1.5"},
        {"0.5", ".5", "0.5", "0.5"},       {"+3", "-0", "3", "0"},
        {"10.", "-00.250", "10", "-0.25"}, {"", "2", nullptr, nullptr},
        {"1", "abc", nullptr, nullptr},    {"1mm", "2", nullptr, nullptr},
        {"1", " 2", nullptr, nullptr},     {"-", "2", nullptr, nullptr},
        {"1.2.3", "2", nullptr, nullptr},  {"1e3", "2", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.top) + " / " + c.left);
        platform::DeleteSection(kApp, "Config");
        seams.shown.clear();
        auto* dlg = OpenOffsets(1);
        Box(dlg, 0)->setText(U(c.top));
        Box(dlg, 1)->setText(U(c.left));
        // The focus starts in the left box, so the refused branch can show that the focus still
        // ends in the top box.
        Box(dlg, 1)->hWnd()->setFocus();
        // A refused OK shows one modal box; its answer is queued before the click so the box
        // returns at once.
        if (!c.storedTop) seams.msgAnswers.enqueue(platform::vbOK);
        Click(dlg, "btnOK");
        // On acceptance the dialog unloads and reports through a floating message rather than a
        // message box.
        if (c.storedTop) {
            EXPECT_FALSE(dlg->IsLoaded());
            EXPECT_EQ(Setting("거래명세표_Margin_T"), c.storedTop);
            EXPECT_EQ(Setting("거래명세표_Margin_L"), c.storedLeft);
            ASSERT_NE(shell::CurrentFloatMsg(), nullptr);
            EXPECT_EQ(shell::CurrentFloatMsg()->property("text").toString(),
                      U("여백설정이 적용 되었습니다."));
            EXPECT_TRUE(seams.shown.isEmpty());
        } else {
            // A refusal keeps the dialog open for another try.
            EXPECT_TRUE(dlg->IsLoaded());
            EXPECT_EQ(Setting("거래명세표_Margin_T"), "<none>");  // not even the good box
            EXPECT_EQ(Setting("거래명세표_Margin_L"), "<none>");
            ASSERT_EQ(seams.shown.size(), 1);
            EXPECT_EQ(seams.shown[0].text, U("여백은 숫자만 입력가능합니다."));
            EXPECT_EQ(seams.shown[0].title, kApp);
            EXPECT_EQ(QApplication::focusWidget(), Box(dlg, 0)->hWnd());  // the top box, always
            platform::UnloadForm(dlg);
        }
    }
}

// The printer choice writes its setting as soon as it is made, so a later Cancel on the offset
// dialog does not undo it.
TEST_F(PrintDialogs, PrinterChoiceStaysStoredWhenTheOffsetDialogIsCancelled) {
    TestPrinters tp({"PDF-A", "PDF-B", "PDF-C"});
    auto* dlg = OpenOffsets(1);
    Box(dlg, 0)->setText("5");
    // This handler runs when the modal choice form opens. Row 2 is PDF-C because the list keeps
    // the order in which the test printers were given.
    seams.modalHandlers.enqueue([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "FrmPrn_selPRT");
        EXPECT_EQ(w->windowTitle(), U("프린터 드라이버 선택 거래명세표"));
        auto* list = w->findChild<QListWidget*>("List1");
        list->setCurrentRow(2);
        Click(w, "btnOK");
    });
    Click(dlg, "btnPrnterSetup");
    EXPECT_EQ(seams.modalShown, QStringList{"FrmPrn_selPRT"});
    EXPECT_EQ(Setting("거래명세표_Printer"), "PDF-C");
    EXPECT_EQ(Ctl<QLabel>(dlg, "lblPrinter")->text(), U("프린터: PDF-C"));

    // The default-printer button stores the empty name; the label shows the current printer.
    seams.modalHandlers.enqueue([](QWidget* w) { Click(w, "btnDefaultPrn"); });
    Click(dlg, "btnPrnterSetup");
    EXPECT_EQ(Setting("거래명세표_Printer"), "");
    EXPECT_EQ(Ctl<QLabel>(dlg, "lblPrinter")->text(), U("프린터: PDF-A"));

    // Row 1 is PDF-B.
    seams.modalHandlers.enqueue([](QWidget* w) {
        w->findChild<QListWidget*>("List1")->setCurrentRow(1);
        Click(w, "btnOK");
    });
    Click(dlg, "btnPrnterSetup");
    // Cancel after a choice leaves PDF-B stored, while the "5" typed into the top box earlier is
    // never stored.
    Click(dlg, "btnCancel");
    EXPECT_FALSE(dlg->IsLoaded());
    EXPECT_EQ(Setting("거래명세표_Printer"), "PDF-B");
    EXPECT_EQ(Setting("거래명세표_Margin_T"), "<none>");
}

TEST_F(PrintDialogs, PrinterListSelectsAndStoresByExactName) {
    TestPrinters tp({"PDF-A", "PDF-B", "PDF-C"});
    // With no stored name, the list preselects the current printer, PDF-B.
    platform::SetPrinterByName("PDF-B");
    auto open = [](int16_t kind) {
        auto* w = platform::Load<FrmPrn_selPRT>();
        w->InitForm(kind);
        w->show();
        return w;
    };
    auto list = [](QWidget* w) { return w->findChild<QListWidget*>("List1"); };

    FrmPrn_selPRT* w = open(0);
    EXPECT_EQ(w->windowTitle(), U("프린터 드라이버 선택 세금계산서"));
    QStringList rows;
    for (int i = 0; i < list(w)->count(); ++i) rows << list(w)->item(i)->text();
    EXPECT_EQ(rows, (QStringList{"PDF-A", "PDF-B", "PDF-C"}));
    EXPECT_EQ(list(w)->font().family(), U("굴림"));
    EXPECT_DOUBLE_EQ(list(w)->font().pointSizeF(), 9.75);
    EXPECT_TRUE(list(w)->font().bold());
    EXPECT_EQ(Ctl<QPushButton>(w, "btnDefaultPrn")->text(), U("기본프린터 선택"));
    EXPECT_EQ(Ctl<QPushButton>(w, "btnOK")->text(), U("선택 &O"));
    EXPECT_EQ(Ctl<QPushButton>(w, "btnCancel")->text(), U("닫기 &C"));
    EXPECT_EQ(list(w)->currentItem()->text(), "PDF-B");  // the current printer
    Click(w, "btnOK");
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Setting("세금계산서_Printer"), "PDF-B");

    // A stored name must match exactly, including case. "pdf-c", a printer that is gone and the
    // empty name all fall back to the current printer, PDF-B.
    struct Case {
        const char* stored;
        const char* selected;
    } cases[] = {{"PDF-C", "PDF-C"}, {"pdf-c", "PDF-B"}, {"Gone", "PDF-B"}, {"", "PDF-B"}};
    for (const Case& c : cases) {
        platform::SaveSetting(kApp, "Config", U("세금계산서_Printer"), c.stored);
        w = open(0);
        EXPECT_EQ(list(w)->currentItem()->text(), c.selected) << c.stored;
        platform::UnloadForm(w);
    }

    // A double click and Enter in the list store the row as OK does; Esc stores nothing.
    platform::SaveSetting(kApp, "Config", U("세금계산서_Printer"), "");
    w = open(0);
    QListWidget* l = list(w);
    // The single click makes row 2 (PDF-C) current, so the double click that follows stores that
    // row and closes the form.
    const QRect r = l->visualItemRect(l->item(2));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Setting("세금계산서_Printer"), "PDF-C");

    w = open(0);
    list(w)->setCurrentRow(0);
    list(w)->setFocus();
    QTest::keyClick(list(w), Qt::Key_Return);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Setting("세금계산서_Printer"), "PDF-A");

    // Row 2 is current when Esc is pressed, yet the setting stays PDF-A from the Enter case, so
    // Esc stores nothing.
    w = open(0);
    list(w)->setCurrentRow(2);
    QTest::keyClick(list(w), Qt::Key_Escape);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Setting("세금계산서_Printer"), "PDF-A");
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(PrintDialogs, WithNoPrinterTheChoiceIsEmptyAndSaysWhy) {
    TestPrinters none({});
    auto* dlg = OpenOffsets(1);
    // With no printer installed, the label shows an empty name.
    EXPECT_EQ(Ctl<QLabel>(dlg, "lblPrinter")->text(), U("프린터: "));
    // Loading the choice form reports its error in one box, answered by the queued OK; OK on the
    // empty list then stores the empty name.
    seams.msgAnswers.enqueue(platform::vbOK);
    seams.modalHandlers.enqueue([](QWidget* w) {
        EXPECT_EQ(w->findChild<QListWidget*>("List1")->count(), 0);
        Click(w, "btnOK");
    });
    Click(dlg, "btnPrnterSetup");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text,
              U("Error 482 (설치된 프린터가 없습니다.) in procedure Form_Load of Form "
                "FrmPrn_selPRT"));
    EXPECT_EQ(Setting("거래명세표_Printer"), "");
    EXPECT_EQ(Ctl<QLabel>(dlg, "lblPrinter")->text(), U("프린터: "));
}

TEST_F(PrintDialogs, AWindowsSettingsButtonOpensTheDialogModallyForItsKind) {
    TestPrinters tp({"PDF-A"});
    // Both forms are registered by name before ShowPrintOptions opens the offset dialog modally
    // for that kind.
    printing::RegisterWindows();
    EXPECT_TRUE(shell::IsWindowRegistered("FrmSlip_sale_prnoption"));
    EXPECT_TRUE(shell::IsWindowRegistered("FrmPrn_selPRT"));
    QWidget owner;
    owner.setObjectName("FrmSlip_sale");
    seams.modalHandlers.enqueue([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), U("인쇄설정 거래명세표"));
        Box(w, 0)->setText("2.50");
        Box(w, 1)->setText("-3");
        Click(w, "btnOK");
    });
    printing::ShowPrintOptions(printing::PrnStatement, &owner);
    EXPECT_EQ(seams.modalShown, QStringList{"FrmSlip_sale_prnoption"});
    // The typed "2.50" and "-3" are stored as "2.5" and "-3" and read back as numbers through
    // ReadPrnSettings.
    EXPECT_EQ(Setting("거래명세표_Margin_T"), "2.5");
    EXPECT_EQ(Setting("거래명세표_Margin_L"), "-3");
    const printing::PrnSettings s = printing::ReadPrnSettings(printing::PrnStatement);
    EXPECT_EQ(s.marginT, 2.5);
    EXPECT_EQ(s.marginL, -3);
}
