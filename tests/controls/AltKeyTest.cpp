// Alt with a key is a command on the desktop the users come from: one that no
// caption and no menu takes types nothing, in any box of a window, while the
// key still reaches KeyDown. What AltGr and the input method bring types, and
// reaches KeyPress as any typed character does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "platform/Forms.h"
#include "platform/MaskedEdit.h"
#include "platform/TextLiteral.h"
#include "platform/VbControl.h"
#include "platform/grid/fpSpread.h"
#include "support/GridInput.h"
#include "support/ScriptedSeams.h"

namespace {

using platform::U;

// A window as the program's are, its keys previewed, with a box of each kind.
class AltKeysWindow : public platform::Form {
  public:
    AltKeysWindow() : Form("frmAltKeys") {
        SetKeyPreview(true);
        auto* lay = new QVBoxLayout(this);
        text = new controls::HCText(this);
        masked = new platform::MaskEdBox(this);
        masked->SetMask("####");
        list = new controls::HCCombo(this);
        for (const char* item : {"alpha", "qux", "Xray", "2nd"}) list->AddItem(item);
        list->setListIndex(0);
        combo = new QComboBox(this);
        combo->setEditable(true);
        area = new QPlainTextEdit(this);
        grid = new platform::fpSpread(this);
        grid->SetMaxCols(2);
        grid->SetMaxRows(2);
        grid->SetEditModePermanent(true);
        grid->setMinimumHeight(120);
        for (QWidget* w : std::initializer_list<QWidget*>{text, masked, list, combo, area, grid})
            lay->addWidget(w);
        resize(400, 520);
    }
    controls::HCText* text;
    platform::MaskEdBox* masked;
    controls::HCCombo* list;
    QComboBox* combo;
    QPlainTextEdit* area;
    platform::fpSpread* grid;
    QStringList downs;  // "code/shift" of each KeyDown but the modifier keys'
    QList<int> presses;

  protected:
    void Form_KeyDown(int& keyCode, int shift) override {
        if (keyCode < platform::vbKeyShift || keyCode > platform::vbKeyMenu)
            downs << QString("%1/%2").arg(keyCode).arg(shift);
    }
    void Form_KeyPress(int& keyAscii) override { presses << keyAscii; }
};

// Gives w the focus; the widget that holds it then (w or its focus proxy), or nullptr.
QWidget* Focus(QWidget* w) {
    w->setFocus();
    return QTest::qWaitFor([w] { return w->hasFocus(); }) ? QApplication::focusWidget() : nullptr;
}

}  // namespace

TEST(AltKeys, NoBoxTypesAnAltLetterButAltGrAndTheInputMethodType) {
    testsupport::ScriptedSeams seams;
    AltKeysWindow w;
    platform::LoadForm(&w);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    struct Box {
        const char* what;
        std::function<QWidget*()> enter;  // focuses the box; where its keys go
        std::function<QString()> text;
        bool typesText;  // takes any character (AltGr's, the input method's)
    };
    QLineEdit* cell = nullptr;
    const Box boxes[] = {
        {"text box", [&] { return Focus(w.text); }, [&] { return w.text->Text(); }, true},
        {"masked box",
         [&] {
             w.masked->setCursorPosition(0);  // at the first empty slot
             return Focus(w.masked);
         },
         [&] { return w.masked->text(); }, false},
        {"list", [&] { return Focus(w.list); }, [&] { return w.list->Text(); }, false},
        {"combo's edit field", [&] { return Focus(w.combo); },
         [&] { return w.combo->currentText(); }, true},
        {"text area", [&] { return Focus(w.area); }, [&] { return w.area->toPlainText(); }, true},
        {"grid cell editor",
         [&]() -> QWidget* { return cell = testsupport::ClickIntoCell(w.grid, 1, 1); },
         [&] { return cell ? cell->text() : QString("<no editor>"); }, true},
    };
    // Stray Alt keys: the key reaches KeyDown (code/shift), its character nothing.
    const struct {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers mods;
        const char* down;
    } strays[] = {
        {Qt::Key_Q, "q", Qt::AltModifier, "81/4"},
        {Qt::Key_X, "X", Qt::AltModifier | Qt::ShiftModifier, "88/5"},
        {Qt::Key_2, "2", Qt::AltModifier, "50/4"},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        QWidget* to = b.enter();
        ASSERT_TRUE(to);
        const QString before = b.text();
        w.downs.clear();
        w.presses.clear();
        for (const auto& k : strays) {
            SCOPED_TRACE(k.text);
            QTest::sendKeyEvent(QTest::Click, to, k.key, QString(k.text), k.mods);
            EXPECT_EQ(b.text(), before);
            EXPECT_EQ(w.downs.size() ? w.downs.last() : QString(), k.down);
        }
        EXPECT_TRUE(w.presses.isEmpty()) << w.presses.first();
        if (!b.typesText) continue;
        // AltGr as Windows reports it (Ctrl+Alt), then a syllable the input method commits.
        QTest::sendKeyEvent(QTest::Click, to, Qt::Key_Q, QString("@"),
                            Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(b.text(), before + "@");
        QInputMethodEvent commit;
        commit.setCommitString(U("가"));
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
        EXPECT_EQ(b.text(), before + U("@가"));
        EXPECT_EQ(w.presses, QList<int>({'@', platform::VbCharCode(U("가").at(0))}));
    }
    platform::UnloadForm(&w);
}
