#pragma once

#include "toolkit/ToolPage.h"

#include <memory>

class Card;
class LookButton;
class NetworkCheck;
class OutputBox;
class QLineEdit;
class QVBoxLayout;

// The Network Check tool: the management server field, the check button, one row
// per host with its connect time or failure, and the report.
class NetworkCheckPage : public ToolPage {
    Q_OBJECT
public:
    explicit NetworkCheckPage(const ToolContext& context, QWidget* parent = nullptr);
    NetworkCheckPage(const ToolContext& context, std::shared_ptr<NetworkCheck> check,
                     QWidget* parent = nullptr);
    ~NetworkCheckPage() override;

    NetworkCheck& check() const { return *m_check; }
    void runCheck();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildRows();
    void settleRow(int index);
    void syncRunning();

    std::shared_ptr<NetworkCheck> m_check;
    QLineEdit* m_server;
    LookButton* m_run;
    Card* m_results;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_marks;
    OutputBox* m_output;
};
