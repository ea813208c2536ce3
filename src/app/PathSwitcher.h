#pragma once

#include "app/AppPath.h"

#include <QWidget>

// The toolbar control of the tools and project windows: a home button and one
// pill per path; the pill of the window's own path is selected. Whoever puts
// it in a window connects its requests to the windows of the paths.
class PathSwitcher : public QWidget {
    Q_OBJECT
public:
    explicit PathSwitcher(AppPath current, QWidget* parent = nullptr);
    AppPath current() const { return m_current; }

signals:
    void homeRequested();
    void switchRequested(AppPath current, AppPath target);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateHomeIcon();
    AppPath m_current;
    class QToolButton* m_home = nullptr;
};
