#pragma once

#include "tools/profile_helpers/BackgroundItems.h"

#include "toolkit/ToolPage.h"

#include <QCoro/QCoroTask>

#include <optional>

class CommandRunner;
class LookButton;
class OutputBox;
class QLabel;
class SegmentedPicker;

// The Approved Background Items tool: the login and background items recorded for
// this user, read with `sfltool dumpbtm` as root through the admin helper, shown as
// a report filtered by approval. It changes nothing on the Mac.
class BackgroundItemsPage : public ToolPage {
    Q_OBJECT
public:
    using Show = BackgroundItems::Show;

    explicit BackgroundItemsPage(const ToolContext& context, QWidget* parent = nullptr);

    // Runs sfltool once; a run already going is not joined by another.
    void load();
    bool isRunning() const { return m_running; }
    const QList<BackgroundItems::Item>& items() const { return m_items; }
    std::optional<QString> error() const { return m_error; }
    std::optional<QString> note() const { return m_note; }
    void setShow(Show show);
    // "BackgroundItems-Notapproved-2026-12-31.txt"
    static QString fileName(Show show, const QDate& today);
    // Tests only: the user whose records are shown (the process's real user otherwise).
    void setUserIDForTesting(int uid) { m_uid = uid; }

signals:
    void loaded();

private:
    QCoro::Task<void> loadTask();
    void sync();

    CommandRunner& m_runner;
    int m_uid;
    QList<BackgroundItems::Item> m_items;
    Show m_show = Show::approved;
    bool m_running = false;
    std::optional<QString> m_error;
    std::optional<QString> m_note;
    LookButton* m_button;
    QWidget* m_showRow;
    SegmentedPicker* m_picker;
    QLabel* m_errorLabel;
    QLabel* m_noteLabel;
    OutputBox* m_output;
};
