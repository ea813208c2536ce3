#pragma once

#include "platform/ServiceRegistrar.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class AdminHelper;
class LookButton;
class QLabel;
class SymbolView;
class ToneLabel;

// Asks the user to turn the root helper on while AdminHelper::ready() waits.
// It only shows the helper's state and last error, opens the approval, and
// ends the wait: Cancel, Escape and closing the window all call finish(false),
// so no root command is left waiting with no sheet on screen.
class AdminHelperSheet : public QDialog {
    Q_OBJECT
public:
    explicit AdminHelperSheet(AdminHelper& helper, QWidget* parent = nullptr);
    ~AdminHelperSheet() override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    // Hidden or destroyed with its window while the wait goes on: that is a dismissal too.
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void cancelWait();

    AdminHelper& m_helper;
    SymbolView* m_statusSymbol;
    QLabel* m_status;
    ToneLabel* m_error;
    // What is missing, each with its command.
    QWidget* m_missing = nullptr;
    QList<ServiceRegistrar::Instruction> m_shownMissing;
    LookButton* m_open = nullptr;
};

// Shows the sheet on the window `host` gives while the helper's approvalNeeded
// is true, and closes it when that turns false.
class AdminHelperSheetPresenter : public QObject {
    Q_OBJECT
public:
    AdminHelperSheetPresenter(AdminHelper& helper, std::function<QWidget*()> host, QObject* parent = nullptr);

    AdminHelperSheet* sheet() const { return m_sheet; }

private:
    void follow(bool needed);

    AdminHelper& m_helper;
    std::function<QWidget*()> m_host;
    QPointer<AdminHelperSheet> m_sheet;
};
