#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "core/Errors.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Forms.h"
#include "platform/Handlers.h"
#include "platform/PrinterAccess.h"
#include "support/ScriptedSeams.h"

using namespace core;

namespace {

// A box whose leave check is a signal with a cancel flag, as the text box's is;
// it notes that the emission came back.
class CheckedBox : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    bool Leave() {
        bool cancel = false;
        returned = false;
        emit Validate(cancel);
        returned = true;
        return !cancel;
    }
    bool returned = false;
  signals:
    void Validate(bool& cancel);
};

// A window that connects its handler the way every window does.
class CheckedForm : public platform::Form {
    Q_OBJECT
  public:
    CheckedForm() : Form(QStringLiteral("frmChecked")) {
        box = new CheckedBox(this);
        box->setObjectName("htCode");
        connect(box, &CheckedBox::Validate, this, [](bool& cancel) {
            cancel = true;
            throw AppError(13, "Type mismatch");
        });
    }
    CheckedBox* box;
};

struct GuardTest : ::testing::Test {
    testsupport::ScriptedSeams seams;
    void SetUp() override {
        seams.strict = true;
        gSession().gAppName = U("살베노르");
    }
};

}  // namespace

// The box names the failure, the procedure and its kind of module exactly.
TEST_F(GuardTest, BoxTextsNameProcedureAndKind) {
    struct Case {
        ErrorSite site;
        std::function<void()> fail;
        const char* text;
    };
    const Case cases[] = {
        {InModule("InitApp", "modMain"), [] { throw AppError(3265, "Item not found"); },
         "Error 3265 (Item not found) in procedure InitApp of Module modMain"},
        {InForm("DispRec", "FrmCust_save"), [] { throw AppError(13, "Type mismatch"); },
         "Error 13 (Type mismatch) in procedure DispRec of Form FrmCust_save"},
        {InUserControl("SetListSize", "HCCombo"), [] { throw AppError(380, "잘못된 값"); },
         "Error 380 (잘못된 값) in procedure SetListSize of User Control HCCombo"},
        // A printer failure (raised by printer access) keeps its number and description.
        {InForm("Form_Load", "FrmPrn_selPRT"),
         [] { throw platform::AppError(482, "Printer error"); },
         "Error 482 (Printer error) in procedure Form_Load of Form FrmPrn_selPRT"},
        // A failure that is not one of the system's own numbered errors is number 5.
        {InModule("FormFocus", "modFrmCtrl"), [] { throw std::runtime_error("bad index"); },
         "Error 5 (bad index) in procedure FormFocus of Module modFrmCtrl"},
    };
    for (const Case& c : cases) {
        seams.AcceptBoxes(1);
        EXPECT_FALSE(GuardStep(c.site, c.fail));
        ASSERT_FALSE(seams.shown.isEmpty());
        EXPECT_EQ(seams.shown.last().text, QString::fromUtf8(c.text));
        EXPECT_EQ(seams.shown.last().style, 0);  // OK only, no icon
        EXPECT_EQ(seams.shown.last().title, U("살베노르"));
    }
    EXPECT_EQ(seams.shown.size(), 5);
}

// Report and go on: each failing step shows its own box and the next step runs.
TEST_F(GuardTest, StepReportsAndGoesOn) {
    const ErrorSite site = InModule("DestroyApp", "modMain");
    QStringList ran;
    seams.AcceptBoxes(2);
    EXPECT_FALSE(GuardStep(site, [&] {
        ran << "1";
        throw AppError(91, "Object variable not set");
    }));
    EXPECT_TRUE(GuardStep(site, [&] { ran << "2"; }));
    EXPECT_FALSE(GuardStep(site, [&] {
        ran << "3";
        throw AppError(7, "Out of memory");
    }));
    EXPECT_EQ(ran, QStringList({"1", "2", "3"}));
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_EQ(seams.shown[1].text,
              QString("Error 7 (Out of memory) in procedure DestroyApp of Module modMain"));
}

// Report and leave: a failure gives the empty result of the procedure's type.
TEST_F(GuardTest, GuardedLeavesWithEmptyResult) {
    const ErrorSite site = InForm("Text", "fuCalendar");
    EXPECT_EQ(Guarded(site, [] { return 42; }), 42);
    EXPECT_EQ(Guarded(site, [] { return QString("a"); }), QString("a"));
    EXPECT_TRUE(Guarded(site, [] { return true; }));
    EXPECT_TRUE(seams.shown.isEmpty());

    seams.AcceptBoxes(4);
    bool after = false;
    EXPECT_FALSE(Guarded(site, [&]() -> bool {
        throw AppError(380, "Invalid property value");
        after = true;
        return true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(Guarded(site, []() -> int { throw AppError(6, "Overflow"); }), 0);
    EXPECT_EQ(Guarded(site, []() -> QString { throw std::runtime_error("x"); }), QString());
    Guarded(site, [] { throw AppError(5, "Invalid procedure call or argument"); });
    ASSERT_EQ(seams.shown.size(), 4);
    EXPECT_EQ(seams.shown[0].text,
              QString("Error 380 (Invalid property value) in procedure Text of Form fuCalendar"));
}

// A failure that escapes a button's handler ends that handler only: the common box
// names the button and its window, nothing more for a failure its helper has shown
// already, and the program goes on taking clicks.
TEST_F(GuardTest, EscapedFailureIsShownAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    QWidget window;
    window.setObjectName("frmTrial");
    int runs = 0;
    auto button = [&](const char* name, std::function<void()> handler) {
        auto* b = new QPushButton(QString::fromLatin1(name), &window);
        b->setObjectName(QString::fromLatin1(name));
        platform::Connect(b, &QPushButton::clicked, b, [handler] { handler(); });
        return b;
    };
    QPushButton* numbered = button("btnNumbered", [] { throw AppError(13, "Type mismatch"); });
    QPushButton* foreign = button("btnForeign", [] { throw std::out_of_range("bad index"); });
    QPushButton* shown =
        button("btnShown", [] { throw AppError::Shown(1146, "Table doesn't exist"); });
    QPushButton* fine = button("btnFine", [&] { ++runs; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        QPushButton* button;
        const char* text;  // nullptr: no box
    };
    const Case cases[] = {
        {numbered, "Error 13 (Type mismatch) in procedure btnNumbered of Form frmTrial"},
        {foreign, "Error 5 (bad index) in procedure btnForeign of Form frmTrial"},
        {shown, nullptr},
        {numbered, "Error 13 (Type mismatch) in procedure btnNumbered of Form frmTrial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        const qsizetype before = seams.shown.size();
        if (c.text) seams.AcceptBoxes(1);
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_EQ(seams.shown.size(), before + (c.text ? 1 : 0));
        if (c.text) {
            EXPECT_EQ(seams.shown.last().text, QString::fromUtf8(c.text));
        }
        QTest::mouseClick(fine, Qt::LeftButton);
    }
    EXPECT_EQ(runs, 4);
}

// Which boxes a failure gives: a procedure with a report of its own reports a failed
// read after the statement's box, unless its report is only for what is not yet
// shown; the top of an event handler adds nothing to it.
TEST_F(GuardTest, WhoReportsAFailureAlreadyShown) {
    const QString statementBox = "Error 1146 (Table 'salvenor.options' doesn't exist)";
    // What the database layer does for a failed read: its box, then AppError::Shown.
    const std::function<void()> failedRead = [&] {
        platform::SysMsgBox(statementBox, platform::vbOKOnly, gSession().gAppName);
        throw AppError::Shown(1146, "Table 'salvenor.options' doesn't exist");
    };
    const std::function<void()> typeMismatch = [] { throw AppError(13, "Type mismatch"); };
    const QString failureText = U("프로그램 수행도중 오류가 발생했습니다.");
    struct Case {
        const char* name;
        ErrorSite site;
        std::function<void()> fail;
        QStringList boxes;
    };
    const Case cases[] = {
        {"procedure, failed read",
         InForm("GetMaxSaleNo", "FrmSlip_sale"),
         failedRead,
         {statementBox,
          "Error 1146 (Table 'salvenor.options' doesn't exist) in procedure "
          "GetMaxSaleNo of Form FrmSlip_sale"}},
        {"procedure, other failure",
         InModule("ChkDBpatch", "modMain_dbPatch"),
         typeMismatch,
         {"Error 13 (Type mismatch) in procedure ChkDBpatch of Module modMain_dbPatch"}},
        {"own text, failed read",
         ErrMsgReport(failureText),
         failedRead,
         {statementBox, failureText + U("\r\n오류번호 : 1146\r\n오류내용 : Table "
                                        "'salvenor.options' doesn't exist")}},
        {"own text, foreign failure",
         ErrMsgReport(failureText),
         [] { throw std::out_of_range("bad index"); },
         {failureText + U("\r\n오류번호 : 5\r\n오류내용 : bad index")}},
        {"own text unless shown, failed read",
         ErrMsgReportUnlessShown(failureText),
         failedRead,
         {statementBox}},
        {"own text unless shown, other failure",
         ErrMsgReportUnlessShown(failureText),
         typeMismatch,
         {failureText + U("\r\n오류번호 : 13\r\n오류내용 : Type mismatch")}},
        {"event top, failed read",
         AtEventTop(InForm("mnuBaseCust_Click", "frmMain")),
         failedRead,
         {statementBox}},
        {"event top, other failure",
         AtEventTop(InForm("mnuBaseCust_Click", "frmMain")),
         typeMismatch,
         {"Error 13 (Type mismatch) in procedure mnuBaseCust_Click of Form frmMain"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seams.shown.clear();
        seams.AcceptBoxes(static_cast<int>(c.boxes.size()));
        EXPECT_EQ(GuardedOr(c.site, -1,
                            [&] {
                                c.fail();
                                return 1;
                            }),
                  -1);
        QStringList texts;
        for (const auto& box : seams.shown) texts << box.text;
        EXPECT_EQ(texts, c.boxes);
    }
}

// A failure in a handler behind a signal never unwinds through the emission: it is
// reported once at the handler's top, as at the top of an event handler, the other
// handlers of the signal still run, the emitting code goes on, and so does the
// program. A window's own `connect` does the same.
TEST_F(GuardTest, FailureInASignalHandlerStaysInTheHandler) {
    QWidget window;
    window.setObjectName("frmTrial");
    auto* box = new CheckedBox(&window);
    box->setObjectName("htName");
    std::function<void()> fail;
    int after = 0;
    platform::Connect(box, &CheckedBox::Validate, box, [&](bool& cancel) {
        cancel = true;  // set before the failure: it stands
        fail();
    });
    platform::Connect(box, &CheckedBox::Validate, &window, [&] { ++after; });

    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* text;  // nullptr: no box
    };
    const Case cases[] = {
        {"numbered", [] { throw AppError(13, "Type mismatch"); },
         "Error 13 (Type mismatch) in procedure htName of Form frmTrial"},
        {"foreign", [] { throw std::out_of_range("bad index"); },
         "Error 5 (bad index) in procedure htName of Form frmTrial"},
        {"already shown", [] { throw AppError::Shown(1146, "Table doesn't exist"); }, nullptr},
        {"none", [] {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fail = c.fail;
        seams.shown.clear();
        if (c.text) seams.AcceptBoxes(1);
        const int before = after;
        EXPECT_FALSE(box->Leave());
        EXPECT_TRUE(box->returned);
        EXPECT_EQ(after, before + 1);
        ASSERT_EQ(seams.shown.size(), c.text ? 1 : 0);
        if (c.text) {
            EXPECT_EQ(seams.shown[0].text, QString::fromUtf8(c.text));
        }
    }

    CheckedForm form;
    seams.shown.clear();
    seams.AcceptBoxes(1);
    EXPECT_FALSE(form.box->Leave());
    EXPECT_TRUE(form.box->returned);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].text,
              QString("Error 13 (Type mismatch) in procedure htCode of Form frmChecked"));
}

#include "ErrorGuardTest.moc"
