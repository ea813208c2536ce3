#pragma once

#include "model/CheckRow.h"

#include <QList>
#include <QString>

#include <functional>

class CheckResults;
class LookButton;
class OutputBox;
class QHBoxLayout;
class ToolPage;
struct ToolContext;

// What the Jamf agent pages are made of, added to their page in this order: a card
// with "Run Checks", the page's own button and a note; the check lines; and
// their report, saved as "<report prefix><date>.txt". The run button reads
// "Checking…" and is disabled while a check runs.
class AgentCheckBlocks {
public:
    struct Options {
        QString id;           // "jamfConnect": "jamfConnect.run", ".results", ".report"
        QString runHelp;      // the run button's help text
        QString note;         // under the buttons
        QString reportPrefix; // "JamfConnect-"
        std::function<void()> run;
    };

    AgentCheckBlocks(ToolPage& page, const ToolContext& context, const Options& options);

    // The page's own button, after "Run Checks".
    void addButton(LookButton* button);

    // Shows the state of the check: whether it runs, and its lines.
    void show(bool running, const QList<CheckRow>& rows);

    // "<prefix><today as yyyy-MM-dd>.txt"
    static QString datedName(const QString& prefix);

private:
    QHBoxLayout* m_buttons;
    LookButton* m_run;
    CheckResults* m_results;
    OutputBox* m_report;
};
