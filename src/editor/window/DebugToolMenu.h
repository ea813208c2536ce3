#pragma once

#include <QCoroTask>
#include <QString>
#include <QToolButton>

class DebugRunner;
class ProjectModel;
class QAction;

// What both toolbar test-run menus share: the pull-down button whose title says whether
// the tool runs, the automatic-reload toggle, the quit item, the installed-or-download
// item with its caption, and keeping all of them in step with the runner. Each menu adds
// its own run items and says how they read.
class DebugToolMenu : public QToolButton {
    Q_OBJECT
public:
    // Re-reads whether the tool runs; the menu also does so each time it opens.
    void refresh();

    QAction* autoReloadAction() const { return m_autoReload; }
    QAction* quitAction() const { return m_quit; }
    QAction* installedAction() const { return m_installed; }

protected:
    struct Texts {
        QString idleToolTip; // the tooltip before the runner has said anything
        QString installed;   // the installed item when the tool is there
        QString download;    // the installed item when it is not
    };

    DebugToolMenu(const QString& objectName, ProjectModel& model, DebugRunner& runner, Texts texts,
                  QWidget* parent);

    // The shared items, added where each menu lists them.
    void addAutoReload(const QString& objectName);
    void addQuit(const QString& text, const QString& objectName);
    void addInstalled(const QString& objectName, const QString& downloadURL, const QString& caption);
    // The last step of a menu's constructor: follow the runner and show its state.
    void follow();

    // Follows a run started from this menu: one that could not launch the tool
    // says why in an alert on the window ("debug.runFailed"), not only in the
    // tooltip, which no one reads after clicking Run.
    QCoro::Task<> reportFailure(QCoro::Task<> run);

    // How the menu's own run items read while the tool runs or not.
    virtual void showRunItems(bool running) = 0;

    ProjectModel& model() const { return m_model; }

    // Drawn here rather than by the style: the style's pressed and hovered panel
    // is opaque and light, which left the white title unreadable on the dark bar.
    void paintEvent(QPaintEvent*) override;

private:
    ProjectModel& m_model;
    DebugRunner& m_tool;
    const Texts m_texts;
    QAction* m_autoReload = nullptr;
    QAction* m_quit = nullptr;
    QAction* m_installed = nullptr;
};
