#pragma once

#include "look/DropTarget.h"

#include <QStringList>
#include <functional>

// The dashed box an application is dropped on: accent-coloured while a drag with
// files hovers over it. It hands the dropped paths on and lets the receiver
// decide whether the drop is taken.
class AppDropZone : public DropTarget {
    Q_OBJECT
public:
    // How the box is drawn; the defaults are the large box of a page about one app.
    struct Look {
        int height = 90;
        qreal radius = 12;
        qreal lineWidth = 2;
        qreal dash = 6; // dash and gap length, in points
        qreal idleOpacity = 0.5;
        QString symbol = QStringLiteral("arrow.down.app"); // drawn before the text
    };
    explicit AppDropZone(const QString& text, QWidget* parent = nullptr);
    AppDropZone(const QString& text, const Look& look, QWidget* parent = nullptr);

    // The page's answer to `dropped`: whether the last drop was accepted.
    using Handler = std::function<bool(const QStringList& paths)>;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

protected:
    bool take(const QList<QUrl>& urls) override;
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    Look m_look;
    Handler m_handler;
};
