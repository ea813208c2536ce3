#pragma once

#include <QAbstractButton>

// One profile in the source card's list: its name in the field font across the
// whole width, on the selection fill while it is the profile being converted.
class ProfileListRow : public QAbstractButton {
    Q_OBJECT
public:
    ProfileListRow(const QString& name, bool selected, QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_selected;
};
