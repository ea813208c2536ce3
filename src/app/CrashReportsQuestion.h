#pragma once

#include <QDialog>

#include <functional>

class QLabel;

// The sheet that asks once whether crash reports may be sent. Either answer
// is stored (Defaults::sendCrashReports) before `done` is called; closing the
// sheet or Escape answers "Don't Send", so nothing is sent without a yes. An
// answer the settings can't keep holds for this run and the sheet says so, with
// the reason, until it is answered again or put away.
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
    QLabel* m_problem;
    bool m_answered = false;
};
