#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "look/Pill.h"

// The inspector sits on a fixed dark panel whatever the appearance, so its
// controls paint their own fixed colours instead of the shared light/dark look.

// A small outlined text button. Its objectName follows the title shown
// ("inspector.button.Copy XML"), so a test finds the button by what it reads.
class InspectorDarkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit InspectorDarkButton(const QString& title, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};

// The magnifying glass, accent-tinted while its find interface is open.
class InspectorFindButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit InspectorFindButton(QWidget* parent = nullptr);
    void setActive(bool active);
    bool isActive() const { return m_active; }
    QSize sizeHint() const override { return {24, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_active = false;
};

// The "In sync" / "Edited" / "Error" pill: text and fill in one colour.
class InspectorStatusPill : public Pill {
    Q_OBJECT
public:
    explicit InspectorStatusPill(QWidget* parent = nullptr);
    void setState(const QString& text, const QColor& color);
    QColor color() const { return m_color; }

private:
    QColor m_color;
};

// A row of segments, one selected, each filled with the accent while chosen.
class InspectorSegments : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString title;
        QString objectName;
        QString toolTip;
    };
    explicit InspectorSegments(const QList<Segment>& segments, QWidget* parent = nullptr);
    void setCurrent(int index);
    int current() const { return m_current; }
    QAbstractButton* segment(int index) const { return m_buttons.value(index); }

signals:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<QAbstractButton*> m_buttons;
    int m_current = -1;
};
