#pragma once

#include "toolkit/ScratchOutput.h"

#include <QList>
#include <QString>
#include <QWidget>

class ConfirmButton;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class Scratchpad;

// The scratchpad side panel: the outputs kept from tool pages, newest first,
// each to copy or remove; the notes for the ticket; and "Clear", which takes
// a second click. Everything lives in the scratchpad; the panel remembers
// only which output it copied last. A failed save is shown until one succeeds.
class ScratchpadView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 300;

    explicit ScratchpadView(Scratchpad& pad, QWidget* parent = nullptr);

    const QString& copiedId() const { return m_copied; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuildRows();
    void refreshClear();
    void refreshProblem();
    void copy(const QString& id);

    Scratchpad& m_pad;
    QString m_copied;
    ConfirmButton* m_clear;
    QLabel* m_problem;
    QLabel* m_hint;
    QScrollArea* m_list;
    QVBoxLayout* m_rows;
    QPlainTextEdit* m_notes;
    QList<ScratchOutput> m_shownOutputs; // what the rows show
};
