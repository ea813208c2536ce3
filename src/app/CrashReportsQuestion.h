#pragma once

#include <QDialog>

#include <functional>

// The sheet that asks once whether crash reports may be sent. Either answer
// is stored (Defaults::sendCrashReports) before `done` is called; closing the
// sheet or Escape answers "Don't Send", so nothing is sent without a yes.
class CrashReportsQuestion : public QDialog {
    Q_OBJECT
public:
    CrashReportsQuestion(std::function<void()> done, QWidget* parent = nullptr);

    void answer(bool send);

    // The question for a window that opens (the home window), while the answer is
    // undecided; none once it is stored.
    static QDialog* askIfUndecided(QWidget* window);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> m_done;
    bool m_answered = false;
};
