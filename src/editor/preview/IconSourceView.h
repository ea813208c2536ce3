#pragma once

#include "model/ConfigValue.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The square picture of a configured image source (IconSource), for the
// editor's rows, pickers and sheets: exactly `size` points wide and high.
// Setting the same values again repaints nothing; remote pictures repaint
// once they arrive.
class IconSourceView : public QWidget {
    Q_OBJECT
public:
    IconSourceView(const std::optional<ConfigValue>& source, int size, const QColor& accent,
                   const std::optional<QString>& fallback, bool symbolPalette, QWidget* parent = nullptr);

    void setSource(const std::optional<ConfigValue>& source);
    void setAccent(const QColor& accent);
    // The source string the view draws (IconSource::spec of its values).
    QString spec() const;
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<ConfigValue> m_source;
    int m_size;
    QColor m_accent;
    std::optional<QString> m_fallback;
    bool m_symbolPalette;
};
