#pragma once

#include <QWidget>

// The one-based number of a list row on a small rounded chip: white on green
// for the row that counts as the default (or the preselected one), tertiary
// text on the chip well for the others.
class IndexBadge : public QWidget {
    Q_OBJECT
public:
    explicit IndexBadge(QWidget* parent = nullptr);

    void set(int number, bool highlighted);
    int number() const { return m_number; }
    bool isHighlighted() const { return m_highlighted; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_number = 1;
    bool m_highlighted = false;
};
