#pragma once

#include "model/ValueBinding.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <optional>

class FieldChrome;
class QPushButton;
class QToolButton;

// A colour key: a swatch that opens the colour picker ("colorPicker." +
// title), the raw colour text, monospaced ("color." + title, red border while
// the text is no colour the tools understand), and a "##" menu of named
// colours ("colorMenu." + title, entries "colorOption." + name). A light/dark
// value shows its light entry (else dark), and every way of setting a colour
// replaces only the entry shown, keeping the other appearance.
class ColorField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString placeholder{};
        std::optional<QString> help{};
        std::optional<QStringList> namedOptions{}; // all named colours when none
    };

    ColorField(const QString& title, ValueBinding value, Options options, QWidget* parent = nullptr);

    FieldChrome* field() const { return m_field; }
    QPushButton* swatchButton() const { return m_swatch; }
    QToolButton* menuButton() const { return m_menu; }
    // What the swatch shows now.
    QColor swatch() const;
    bool isValid() const;

    // "#RRGGBB" of an sRGB colour, each channel rounded half away from zero.
    static QString hexText(const QColor& color);

private:
    void refresh();
    void write(const QString& text);
    void pick();

    QString m_title;
    ValueBinding m_value;
    Options m_options;
    QPushButton* m_swatch;
    FieldChrome* m_field;
    QToolButton* m_menu;
};
