#pragma once

#include "model/ConfigValue.h"

#include <QColor>
#include <QWidget>

#include <optional>

class ElidedLabel;
class IconSourceView;
class QComboBox;
class QVBoxLayout;
class ToneLabel;

// What the action and step editors share: a scroll area whose column starts
// with "‹ All sections" (prefix + ".back", asking for backRequested()), a
// header with the item's 40-point icon, its title (prefix + ".title") and the
// line under it (prefix + "." + `lineName`), and the "Kind" eyebrow over the
// kind picker (prefix + ".kind"). The editor adds its own fields to column().
class ItemEditor : public QWidget {
    Q_OBJECT
signals:
    void backRequested();

protected:
    // The column takes the sidebar's width and no more: every field in it wraps or
    // gives up its end within it, so nothing needs to be squeezed to fit.
    ItemEditor(const QString& prefix, const QString& lineName, QWidget* parent);

    // The column the fields go in, 12 points apart.
    QVBoxLayout* column() const { return m_column; }
    QWidget* content() const { return m_content; }
    // Places `widget` between the header and the kind picker.
    void addUnderHeader(QWidget* widget);
    // Without an accent the icon's symbols take the system accent.
    void showHeader(const std::optional<ConfigValue>& icon, const std::optional<QColor>& accent,
                    const QString& fallbackIcon, const QString& title, const QString& line);
    QComboBox* kindPicker() const { return m_kindPicker; }
    ElidedLabel* titleLabel() const { return m_title; }

private:
    QWidget* m_content;
    QVBoxLayout* m_column;
    IconSourceView* m_icon;
    ElidedLabel* m_title;
    ToneLabel* m_line;
    QComboBox* m_kindPicker;
    int m_underHeader;
};
