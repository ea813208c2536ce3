#pragma once

#include <QWidget>

// A one-point horizontal line in the separator colour of the current appearance,
// between the rows of a list on a card.
class Divider : public QWidget {
    Q_OBJECT
public:
    explicit Divider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};
