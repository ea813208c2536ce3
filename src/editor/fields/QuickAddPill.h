#pragma once

#include <QPushButton>

#include <optional>

// A small pill that adds a preset value: the title and an accent "+" on the
// card fill with a field border. Identifier "quickAdd." + title; the tooltip is
// `tooltip`, or the title.
class QuickAddPill : public QPushButton {
    Q_OBJECT
public:
    QuickAddPill(const QString& title, const std::optional<QString>& tooltip = std::nullopt,
                 QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};
