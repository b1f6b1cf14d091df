#pragma once
// The print preview window of a grid print request: a one-row toolbar grid over the preview
// control, bound to gPrintSpread. Opened modally (no owner) by the request; closed by its
// "Close" button, its close box, or the print dialog after printing.
//
// While it is open, a grid whose first column merges carries a hidden page-number column
// "MERGE_COL" in front, so merged blocks of the former first column break at page boundaries
// and show their text again on the next page.
#include <QList>
#include <QPixmap>

#include "shell/BusinessForm.h"

namespace platform {
class fpSpread;
class fpSpreadPreview;
}  // namespace platform

namespace printing {

// The toolbar pictures, by number.
class ImageList : public QObject {
    Q_OBJECT
  public:
    explicit ImageList(QObject* parent);
    QPixmap ListImage(int number) const;

  private:
    QList<QPixmap> images_;  // index = number - 1
};

class fuSPPrint_Preview : public shell::BusinessForm {
    Q_OBJECT
  public:
    fuSPPrint_Preview();
    ~fuSPPrint_Preview() override;

    platform::fpSpread* fpSpread1 = nullptr;  // the toolbar
    platform::fpSpreadPreview* fpSpreadPreview1 = nullptr;
    ImageList* ImageList1 = nullptr;

    // Toolbar columns of the buttons and the page label.
    enum ToolbarCol {
        colNext = 2,
        colPrevious = 4,
        colZoom = 6,
        colPrint = 8,
        colSetup = 10,
        colPageLabel = 14,
        colClose = 16,
    };

    // What a click on toolbar cell (col, row) does.
    void ToolbarClick(int col, int row);
    // Runs what becomes due each time the window is active: binds the preview again, numbers
    // the page-number column, refreshes the page label.
    void Activate();
    // The tool tip over toolbar column col ("" for none).
    QString ToolTipFor(int col) const;
    // The merge setting the former first column had before the page-number column came.
    int SavedMerge() const { return savedMerge_; }

  protected:
    void Window_Load() override;
    void Window_Resize() override;
    void Window_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void SetupToolbar();
    void DisableButton(int col, int picture);
    void EnableButton(int col, int picture);
    void UpdatePageCount();
    void NumberPages();
    // The toolbar's keyboard: the focus stays on an enabled button.
    bool ButtonEnabled(int col) const;
    // The enabled button after (step 1) or before (step -1) column col, round the toolbar;
    // 0 when there is none.
    int NextButton(int col, int step) const;
    void FocusButton(int col);

    short savedMerge_ = 0;
};

}  // namespace printing
