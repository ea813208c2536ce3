#pragma once

#include "toolkit/ToolPage.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class Card;
class LookButton;
class ToneLabel;
class MacHealth;
class OutputBox;
class QGridLayout;

// The Mac Health tool: one button that reads the Mac again, the table of the last
// read and its plain-text report. The first showing with an empty table reads at once.
class MacHealthPage : public ToolPage {
    Q_OBJECT
public:
    explicit MacHealthPage(const ToolContext& context, QWidget* parent = nullptr);
    MacHealthPage(const ToolContext& context, std::shared_ptr<MacHealth> health, QWidget* parent = nullptr);
    ~MacHealthPage() override;

    MacHealth& health() const { return *m_health; }
    void read();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void syncRows();
    void syncRunning();

    std::shared_ptr<MacHealth> m_health;
    LookButton* m_read;
    Card* m_table;
    QGridLayout* m_grid;
    // What the last read could not learn, and why.
    ToneLabel* m_notes;
    // The rows the table was last built from.
    bool m_rowsShown = false;
    QList<QPair<QString, QString>> m_shownRows;
    OutputBox* m_output;
};
