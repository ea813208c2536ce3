#pragma once

#include "tools/maintenance/NetworkCheck.h"

#include "toolkit/ToolPage.h"

#include <memory>

class Card;
class LookButton;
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
    void sync();
    void syncRunning();
    // Rebuilds the rows only when the hosts listed differ from those shown.
    void syncRows();
    void rebuildRows();
    void replaceMark(qsizetype index, const NetworkCheck::Target& target);

    std::shared_ptr<NetworkCheck> m_check;
    QLineEdit* m_server;
    LookButton* m_run;
    Card* m_results;
    QVBoxLayout* m_rows;
    QList<QWidget*> m_marks;
    // What the rows show, so a change elsewhere leaves them alone.
    QList<NetworkCheck::Target> m_shownTargets;
    bool m_rowsShown = false;
    OutputBox* m_output;
};
