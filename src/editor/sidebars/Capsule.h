#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include <optional>

class IconSourceView;

// A pill button of the sidebars' "New … by kind" and library rows: with a
// tint, a kind pill (the tint faint as fill, stronger as outline); without, a
// library pill (card fill, field outline) with the item's icon before its label.
class Capsule : public QPushButton {
    Q_OBJECT
public:
    Capsule(const QString& text, std::optional<QColor> tint, std::optional<QString> icon,
            QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<QColor> m_tint;
    IconSourceView* m_icon = nullptr;
};
