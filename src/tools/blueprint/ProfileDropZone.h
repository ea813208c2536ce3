#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class LookButton;

// The dashed zone a .mobileconfig is dropped on, with "Choose File…" at its
// trailing edge. A drop that brings no URL is refused; of several, the first is taken.
class ProfileDropZone : public QWidget {
    Q_OBJECT
public:
    explicit ProfileDropZone(QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }
    LookButton* chooseButton() const { return m_choose; }
    // Offers a drop's URLs as a drag would; true when the zone took them.
    bool drop(const QList<QUrl>& urls);

signals:
    void dropped(const QUrl& url);
    void chooseRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    LookButton* m_choose;
    bool m_targeted = false;
};
