#pragma once

#include "model/UserFacingError.h"

#include <QByteArray>
#include <QImage>

// Turns the white area that touches an icon's corners into transparency, with a soft
// edge where the picture meets the white; white inside the picture stays. Transparent
// rows and columns around the artwork (the padding of a fitted upload picture) do not
// hide its corners. Stateless, usable from any thread.
class IconBackgroundRemover {
public:
    IconBackgroundRemover() = delete;

    class Failure : public UserFacingError {
    public:
        enum class Kind { unreadable, unwritable, noWhiteBackground };

        explicit Failure(Kind kind);
        Kind kind() const { return m_kind; }

        friend bool operator==(const Failure& a, const Failure& b) { return a.m_kind == b.m_kind; }

    private:
        Kind m_kind;
    };

    // Image bytes of any format the image layer reads in, PNG bytes of the same
    // pixel size out. Throws Failure.
    static QByteArray removingWhiteBackground(const QByteArray& imageBytes);

    // The same on a decoded image; the result is the working bitmap itself
    // (Format_RGBA8888_Premultiplied, bytes R, G, B, A), before PNG encoding.
    static QImage removingWhiteBackground(const QImage& image);

    // A pixel counts as white from this whiteness on.
    static constexpr int whiteThreshold = 205;
};
