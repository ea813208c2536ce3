#pragma once

#include <QList>
#include <QString>

// Text with inline styles, as the preview's markdown reader produces it:
// ranges of the text that are emphasised, strong, code, struck through or a
// link. Links are only drawn as such; nothing follows them.
struct StyledText {
    enum Style : quint8 { emphasis = 1, strong = 2, code = 4, strike = 8, link = 16 };
    struct Span {
        qsizetype start = 0;
        qsizetype length = 0;
        quint8 styles = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };

    QString text;
    // Styled ranges in text order, never overlapping; unstyled text has none.
    QList<Span> spans;

    static StyledText plain(const QString& text) { return {text, {}}; }
    // The styles that apply at one position of the text.
    quint8 stylesAt(qsizetype position) const;

    friend bool operator==(const StyledText&, const StyledText&) = default;
};
