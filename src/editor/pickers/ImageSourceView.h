#pragma once

#include "model/ConfigValue.h"

#include <QString>
#include <QWidget>

#include <optional>

// An image-source value drawn in a square, as the live previews draw it
// (IconPainter): the value's string, else its light then dark entry, else the
// fallback. Symbols take the accent colour; a remote picture repaints when its
// download ends.
class ImageSourceView : public QWidget {
    Q_OBJECT
public:
    explicit ImageSourceView(int side, QWidget* parent = nullptr);

    void setSource(const std::optional<ConfigValue>& source);
    void setFallback(const std::optional<QString>& fallback);

    // The image-source text drawn now.
    const QString& shownText() const { return m_text; }

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    int m_side;
    std::optional<ConfigValue> m_source;
    std::optional<QString> m_fallback;
    QString m_text;
};
