#pragma once

#include "IconSource.h"

#include "model/ConfigValue.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The square picture of a configured image source (IconSource), the one view
// that draws configured icons outside the mock-ups: the sidebars' rows and
// library pills, the editors' headers, the icon picker and the branding sheet.
// Exactly `size` points wide and high; every form is drawn the same wherever
// it appears. Without an accent, symbols take the system accent of the view's
// appearance. Setting the same values again repaints nothing; remote pictures
// repaint once they arrive.
class IconSourceView : public QWidget {
    Q_OBJECT
public:
    IconSourceView(const std::optional<ConfigValue>& source, int size, const std::optional<QColor>& accent,
                   const std::optional<QString>& fallback, bool symbolPalette, QWidget* parent = nullptr);

    void setSource(const std::optional<ConfigValue>& source);
    void setFallback(const std::optional<QString>& fallback);
    void setAccent(const std::optional<QColor>& accent);
    // The source string the view draws (IconSource::spec of its values).
    QString spec() const;
    // The form that string resolved to.
    IconSource::Picture picture() const { return IconSource::choose(spec()); }
    // The colour symbols are drawn in now.
    QColor accent() const;
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<ConfigValue> m_source;
    int m_size;
    std::optional<QColor> m_accent;
    std::optional<QString> m_fallback;
    bool m_symbolPalette;
};
