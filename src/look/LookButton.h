#pragma once

#include "look/FocusRing.h"

#include <QColor>
#include <QPushButton>

#include <optional>

// The shared push buttons: "bordered prominent" (filled in the tint, white
// text), "bordered" (light fill, primary text) and "plain" (text only), at the
// control sizes large (28), regular (22) and small (19).
class LookButton : public QPushButton {
    Q_OBJECT
public:
    enum class Style { prominent, bordered, plain };
    enum class Size { small, regular, large };

    LookButton(const QString& text, Style style, Size size = Size::regular, QWidget* parent = nullptr);

    Style style() const { return m_style; }
    // Switches the look in place (a confirm button turns prominent while armed).
    void setStyle(Style style);
    Size controlSize() const { return m_size; }
    void setControlSize(Size size);
    // The fill of a prominent button (the accent colour when none is set); the
    // text and symbol colour of a bordered or plain one (primary when none).
    void setTint(std::optional<QColor> tint);
    // A system symbol before the text.
    void setSymbol(const QString& name);
    const QString& symbol() const { return m_symbol; }
    // While busy a small turning progress indicator stands in for the symbol.
    void setBusy(bool busy);
    bool isBusy() const { return m_busy != nullptr; }

    static int heightFor(Size size);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QColor fillColor(bool dark) const;
    QColor textColor(bool dark) const;
    int symbolSize() const;

    Style m_style;
    Size m_size;
    std::optional<QColor> m_tint;
    QString m_symbol;
    class QVariantAnimation* m_busy = nullptr;
    qreal m_turn = 0;
    // The ring shows only for keyboard focus.
    FocusRing::Tracker* m_focus = new FocusRing::Tracker(this);
};
