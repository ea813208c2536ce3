#pragma once

#include <QProxyStyle>

// The application's style: the one Qt chose for the desktop (or the one asked for
// with -style), whose menu-bar and toolbar overflow icons are made when first drawn
// or measured rather than when a window asks for them. Qt's styles make those icons
// from image files, and the first image file read loads every image-format plug-in
// with the libraries under them (WebP, TIFF, JPEG, MNG, colour management); every
// window's menu bar asks for its overflow icon when it is made, so that load stood
// between the launch and the home window's first frame, for a button seldom shown.
//
// On the dark window it draws a check box's edge in a colour that reads against the
// window; the style derives its edge from the window colour, too close to it to see.
class AppStyle : public QProxyStyle {
public:
    // Takes `base`.
    explicit AppStyle(QStyle* base);

    // A new style of the kind `current` is, under this one; null when that kind
    // cannot be made again by name (then `current` is best kept).
    static AppStyle* following(const QStyle* current);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
