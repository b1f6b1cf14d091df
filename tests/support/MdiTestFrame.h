#pragma once
// A bare main frame for tests of child windows, and the tear-down that leaves
// no form loaded. Header only and below the shell: the form model's own tests
// use it too.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Forms.h"

namespace testsupport {

// An MDI area filling a 1000 x 700 window, made the frame's area when the form
// loads. A test derives its frame with Q_OBJECT (Load finds a form by its
// class) and gives it its name.
class MdiTestFrame : public platform::Form {
  public:
    explicit MdiTestFrame(const QString& name) : Form(name, Kind::MdiFrame) {
        auto* lay = new QVBoxLayout(this);
        area = new QMdiArea(this);
        lay->addWidget(area);
        resize(1000, 700);
    }
    QMdiArea* area;

  protected:
    void Form_Load() override { platform::SetMDIFrame(this, area); }
};

// Unloads every loaded form, the last loaded first; a form that refuses
// fails the test.
inline void UnloadEveryForm() {
    QList<platform::Form*> all = platform::Forms();
    std::reverse(all.begin(), all.end());
    for (platform::Form* f : all) platform::UnloadForm(f);
    ASSERT_TRUE(platform::Forms().isEmpty());
}

}  // namespace testsupport
