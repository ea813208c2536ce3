#pragma once

#include <QColor>
#include <QWidget>

// A one-line tinted label ("Last used", a kind name): 10-point semibold text
// padded 7 × 3 on the status-badge surface. It never wraps or truncates.
class KindBadge : public QWidget {
    Q_OBJECT
public:
    // Tinted by the hex text, or the platform grey when it is not a valid hex colour.
    KindBadge(const QString& text, const QString& colorHex, QWidget* parent = nullptr);
    KindBadge(const QString& text, const QColor& tint, QWidget* parent = nullptr);

    static QColor tintFor(const QString& colorHex);

    QString text() const { return m_text; }
    QColor tint() const { return m_tint; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QColor m_tint;
};
