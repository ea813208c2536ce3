#pragma once

#include <QAbstractButton>

// A plain chip on a card: its text in the help font on a small rounded well,
// filled with the selection colour while it is the chosen one.
class FilterChip : public QAbstractButton {
    Q_OBJECT
public:
    FilterChip(const QString& text, bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_selected;
};
