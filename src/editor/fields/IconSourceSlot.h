#pragma once

#include "model/ConfigValue.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The square that draws an item's image source (the icon of a row or of the
// action editor's header). The drawing itself belongs to the live previews'
// image-source view; until that lands this draws "symbol:" names from the
// symbol table, "#" and "##" colours as a tile, and the fallback symbol for
// every other source. Callers set the source again whenever the item changes.
class IconSourceSlot : public QWidget {
    Q_OBJECT
public:
    IconSourceSlot(int size, QWidget* parent = nullptr);

    void setSource(const std::optional<ConfigValue>& source, const QColor& accent,
                   const std::optional<QString>& fallback);
    // The image-source text drawn: the string, else the light then dark entry,
    // else the fallback.
    const QString& drawn() const { return m_text; }
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_size;
    QString m_text;
    QString m_fallback;
    QColor m_accent;
};
