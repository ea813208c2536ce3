#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// The front-to-back order of the application's top-level windows, which Qt
// does not give us: a window moves to the front when it is activated, shown or
// raised through us. Hidden windows stay in the list (ordered out, not closed).
class WindowOrder : public QObject {
    Q_OBJECT
public:
    static WindowOrder& shared();

    // Every live top-level window we know of, front first; windows never
    // activated follow in the order Qt lists them.
    QList<QWidget*> frontToBack() const;
    // The key window: the front-most visible window.
    QWidget* keyWindow() const;

    // Show, raise and activate `window`, and note it as the front window.
    void bringToFront(QWidget* window);
    void noteFront(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowOrder();
    void prune();
    mutable QList<QPointer<QWidget>> m_order;
};
