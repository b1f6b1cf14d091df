#pragma once
// The frame services shared by the report windows and the tax-invoice
// registers: a child window placed at the top of the main frame and centred
// across it, its layout file (position, size, column widths, the grid's
// right-button menu, the position stored on close when it changed; all the
// window kit's), and the resizing of its panels: a top panel across the
// window, a list panel filling the rest, and the grid inside it with equal
// margins on every side.
//
// They live with the window kit because both the reports and the registers of
// the slips stand on them. A register stands on ReportWindow without the
// report query skeleton:
//
//   class FrmTax_1 : public shell::ReportWindow {
//     public:
//       FrmTax_1()
//           : ReportWindow("FrmTax_1", shell::ReportFrame(U("매입 세금계산서"), 14055, 9165)) {
//           shell::Controls ui(this);
//           pnlTop1 = ui.Add<platform::SSPanel>("pnlTop1", "", {0, 0, 13770, 600});
//           ...
//           SetReportPanels(pnlTop1, pnlList, spList);
//           ConnectClose(btnClose);
//       }
//   };
//
// A window without the base keeps calling ResizeReportPanels from its own
// resize handler:
//   if (!shell::FormMinSize(this)) return;
//   shell::ResizeReportPanels(this, pnlTop, pnlList, spList);
#include "shell/BusinessForm.h"

class QAbstractButton;
class QWidget;

namespace platform {
class Form;
}

namespace shell {

// pnlTop takes the window's inner width, pnlList that width and the height
// below its top, the grid the panel's size less twice its left and top
// offsets. A step that would give a negative size is skipped.
void ResizeReportPanels(platform::Form* frm, QWidget* pnlTop, QWidget* pnlList, QWidget* grid);

// The frame of a report window or register: a sizable child window of the
// given size (twips), top 0 and centred across the main frame, with the full
// layout file.
FormFrame ReportFrame(const QString& caption, int width = 15300, int height = 9195);

class ReportWindow : public BusinessForm {
    Q_OBJECT
  public:
    ReportWindow(const QString& name, const FormFrame& fs);
    ~ReportWindow() override;

  protected:
    // The panels the resize rule lays out; until they are given, resizing
    // does nothing of its own.
    void SetReportPanels(QWidget* top, QWidget* list, QWidget* grid);
    // A button that closes the window.
    void ConnectClose(QAbstractButton* button);

    // The resize rule; a window that adds its own steps calls this first.
    void Window_Resize() override;

  private:
    QWidget* top_ = nullptr;
    QWidget* list_ = nullptr;
    QWidget* grid_ = nullptr;
};

}  // namespace shell
