#pragma once

#include "look/DropTarget.h"

#include <QUrl>

#include <functional>

class LookButton;

// The dashed zone a .mobileconfig is dropped on, with "Choose File…" at its
// trailing edge. A drop that brings no URL is refused; of several, the first is taken.
class ProfileDropZone : public DropTarget {
    Q_OBJECT
public:
    explicit ProfileDropZone(QWidget* parent = nullptr);

    LookButton* chooseButton() const { return m_choose; }

signals:
    void dropped(const QUrl& url);
    void chooseRequested();

protected:
    bool take(const QList<QUrl>& urls) override;
    void paintEvent(QPaintEvent*) override;

private:
    LookButton* m_choose;
};
