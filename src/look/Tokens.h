#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

// The shared colours and fonts of every window. Colours given as hex are the
// same in light and dark; the platform colours follow the application palette
// (dark when the window colour is darker than mid-grey).
namespace Tokens {

bool isDark(const QPalette& palette);
bool isDark(); // of the application palette

// Platform colours, for the given appearance.
QColor ink(bool dark);
QColor secondaryText(bool dark);
QColor tertiaryText(bool dark);
QColor quaternaryText(bool dark);
QColor fieldBorder(bool dark);
QColor cardBorder(bool dark);
QColor panelBackground(bool dark);
QColor cardBackground(bool dark);
QColor chipWell(bool dark);
QColor accent(bool dark);
QColor selectionFill(bool dark);
QColor selectionBorder(bool dark);
QColor systemGray();
QColor toolIcon(bool dark);
// The regular material of the earlier-systems fallback: the window colour at 80 %.
QColor regularMaterial(bool dark);

// Fixed hex colours.
QColor success();
QColor error();
QColor warning();
QColor info();
QColor xmlPanel();
QColor xmlDivider();
QColor xmlText();
QColor xmlCaption();

// The inspector's dark panel: the file's name, its error banner (text on its ground)
// and the document's state.
QColor xmlTitle();
QColor xmlErrorText();
QColor xmlErrorBackground();
QColor xmlEdited();
QColor xmlInSync();

// Text, symbols and strokes on a fill of their own (an accent capsule, a hovered
// palette row, the brand band, the dark toolbar): white, at an opacity where asked.
QColor onFill(double opacity = 1.0);
// Black at an opacity: drop shadows, scrims and hairlines over any appearance.
QColor shade(double opacity);
// Surfaces that keep the dark look whatever the window's (the tools window's banner):
// the window, its buttons and its text fields.
QColor darkWindow();
QColor darkButton();
QColor darkBase();
// The edge of an unchecked check box on the dark window (white at 45 %): 3.5:1
// against it, where the style's own edge, a shade of the window, reads 1.3:1.
QColor darkControlEdge();
// The assistant's purple, for the given appearance.
QColor purple(bool dark);

// Mid-grey grounds that read alike on light and dark cards: a hairline between rows
// and the well of a segmented choice on a card.
QColor neutralHairline();
QColor neutralWell();

// `color` with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, double opacity);
// `color` as a style sheet writes it: "rgba(r, g, b, alpha)", the alpha from 0 to 1.
QString css(const QColor& color);

// Fonts: the system font (Inter when installed) at fixed pixel sizes.
QFont system(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont monospaced(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont mono();          // 12, monospaced
QFont field();         // 13
QFont eyebrow();       // 11 semibold
QFont sectionHeader(); // 13 bold
QFont rowTitle();      // 13 semibold
QFont rowSubtitle();   // 11
QFont help();          // 11

// Makes the system font at 13 the application's, for every widget that sets
// none of its own, over the platform theme's fonts per widget class.
void useSystemFontForTheApplication();

} // namespace Tokens
