#pragma once

#include <QStringList>

#include <QWidget>
#include <functional>

// The dashed box an application is dropped on: accent-coloured while a drag with
// files hovers over it. It hands the dropped paths on and lets the receiver
// decide whether the drop is taken.
class AppDropZone : public QWidget {
    Q_OBJECT
public:
    explicit AppDropZone(const QString& text, QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }
    // The page's answer to `dropped`: whether the last drop was accepted.
    using Handler = std::function<bool(const QStringList& paths)>;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

protected:
    void paintEvent(QPaintEvent*) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool targeted);

    QString m_text;
    bool m_targeted = false;
    Handler m_handler;
};
