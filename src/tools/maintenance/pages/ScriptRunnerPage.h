#pragma once

#include "toolkit/ToolPage.h"

#include <QList>
#include <QStringList>

#include <memory>

class ConfirmButton;
class LookButton;
class OutputBox;
class ProgressSpinner;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class ScriptRunner;
class ToneLabel;

// The Script Runner tool: a script's name and text with its library, how to run
// it (as you or as root, with a policy's parameters), and the last run's output.
class ScriptRunnerPage : public ToolPage {
    Q_OBJECT
public:
    explicit ScriptRunnerPage(const ToolContext& context, QWidget* parent = nullptr);
    ScriptRunnerPage(const ToolContext& context, std::shared_ptr<ScriptRunner> runner,
                     QWidget* parent = nullptr);
    ~ScriptRunnerPage() override;

    ScriptRunner& runner() const { return *m_runner; }
    // Starts a run, as the run button (or the root button's confirming click) does.
    void run();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void rebuildLibraryMenu();

    std::shared_ptr<ScriptRunner> m_runner;
    QLineEdit* m_name;
    QMenu* m_libraryMenu;
    QStringList m_menuFor; // the listing the menu shows
    bool m_menuBuilt = false;
    ToneLabel* m_status;
    QPlainTextEdit* m_editor;
    QCheckBox* m_asRoot;
    QCheckBox* m_policyParams;
    ToneLabel* m_paramNote;
    QWidget* m_paramGrid;
    QList<QLineEdit*> m_params;
    QWidget* m_runRow;
    LookButton* m_run;
    ConfirmButton* m_runAsRoot;
    ProgressSpinner* m_progress;
    OutputBox* m_output;
};
