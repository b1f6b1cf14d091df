#pragma once
// A fresh database, a settings application of its own and the scripted seams
// for the master-data windows; helpers to seed customers and to read them back.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <initializer_list>

#include "core/Session.h"
#include "core/muString.h"
#include "platform/Forms.h"
#include "platform/SettingsStore.h"
#include "support/DbTestFixture.h"

namespace mdtest {

inline const QString kApp = QStringLiteral("SalvenorMasterTest");

using core::U;

class MasterTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        core::gSession().gAppName = kApp;
        QFile::remove(platform::SettingsFilePath(kApp));
    }
    void TearDown() override {
        {
            testsupport::ScopedYesToAll yes;  // the main frame's exit question
            QList<platform::Form*> all = platform::Forms();
            std::reverse(all.begin(), all.end());
            for (platform::Form* f : all) platform::ReleaseForm(f);
            QCoreApplication::processEvents();
        }
        DbTest::TearDown();
    }

    // One customer row; the other columns keep their defaults.
    void AddCust(const QString& code, const QString& name, const QString& alias, int part,
                 int hidden = 0, const QString& tel = QString(), const QString& hp = QString()) {
        db->Exec(QString("INSERT INTO customer (code, compname, compalias, part, hidden, telno1, "
                         "hpno) VALUES ('%1','%2','%3',%4,%5,'%6','%7')")
                     .arg(code, name, alias)
                     .arg(part)
                     .arg(hidden)
                     .arg(tel, hp));
    }
    QString Cfg(const QString& key) {
        return platform::GetSetting(kApp, "Config", key, QStringLiteral("<none>"));
    }
    // Replaces the queued message-box answers.
    void Answer(std::initializer_list<int> answers) {
        seams.msgAnswers.clear();
        for (int a : answers) seams.msgAnswers.enqueue(a);
    }
    // The texts of the message boxes shown so far.
    QStringList Shown() const {
        QStringList out;
        for (const auto& m : seams.shown) out << m.text;
        return out;
    }
};

inline void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace mdtest
