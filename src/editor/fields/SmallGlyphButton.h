#pragma once

#include <QPushButton>

#include <optional>

// The small square symbol button of lists and groups (move, remove):
// 20 × 20 points, the symbol at 9 points on the card fill with a card border;
// an "xmark" turns red under the pointer. Identifier "glyph." + symbol name.
class SmallGlyphButton : public QPushButton {
    Q_OBJECT
public:
    SmallGlyphButton(const QString& systemName, const std::optional<QString>& help = std::nullopt,
                     QWidget* parent = nullptr);

    const QString& systemName() const { return m_name; }
    bool isHovered() const { return m_hover; }
    QSize sizeHint() const override { return {20, 20}; }
    QSize minimumSizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_name;
    bool m_hover = false;
};
