#pragma once

#include <QLabel>

#include <functional>

// A label whose text colour is a shared-look colour of the current appearance
// (primary, secondary, a tint), re-applied when light/dark changes.
class ToneLabel : public QLabel {
    Q_OBJECT
public:
    using ColorFor = std::function<QColor(bool dark)>;
    ToneLabel(const QString& text, const QFont& font, ColorFor color, QWidget* parent = nullptr);

    void setColor(ColorFor color);
    QColor currentColor() const;

    // Common tones.
    static ColorFor primary();
    static ColorFor secondary();
    static ColorFor tertiary();
    static ColorFor fixed(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();
    ColorFor m_color;
};
