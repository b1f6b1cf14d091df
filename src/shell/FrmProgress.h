#pragma once
// Two-level progress window for long runs (product deletion): the upper bar
// counts steps within a block, the lower bar counts blocks, so totals far
// beyond what one bar can show still move visibly.
//
//   auto* prog = platform::Load<shell::FrmProgress>();
//   prog->SetFormMode(U("자료 삭제중..."), count);
//   for (...) { ...delete one...; prog->ProgInc(); }
//   platform::UnloadForm(prog);
#include "shell/BusinessForm.h"

class QProgressBar;

namespace shell {

class FrmProgress : public BusinessForm {
    Q_OBJECT
  public:
    FrmProgress();

    // Caption and total number of steps; shows the window modeless and lets
    // it paint once.
    void SetFormMode(const QString& Title, long maxval);
    // One step finished. Lets no pending messages through.
    void ProgInc();

    QProgressBar* stepBar() const { return bars_[0]; }
    QProgressBar* blockBar() const { return bars_[1]; }
    int remainder() const { return remainder_; }

  private:
    QProgressBar* bars_[2];
    int remainder_ = 0;
};

}  // namespace shell
