/*
 * Builds the shared colours and fonts on request. Callers pass in the appearance, usually from
 * isDark(), and get plain values back, so a widget must ask again after a palette change. Several
 * colours are derived from others through withOpacity(), so editing a base such as accent() or
 * fieldBorder() shifts those too. Fonts take their family from familyOr(), looked up once and then
 * kept.
 */
#include "look/Tokens.h"

#include "model/NamedColors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace Tokens {

namespace {

// Text that does not parse as a colour comes out magenta, so a mistyped constant shows on screen
// instead of failing.
QColor hex(const char* text) {
    return colorFromHex(QString::fromLatin1(text)).value_or(QColor(Qt::magenta));
}

QColor grey(int value, double opacity) {
    QColor c(value, value, value);
    c.setAlphaF(float(opacity));
    return c;
}

// The list of families is read once, on the first call, so a font registered after that is not
// found here. The font database needs the application object to exist first.
QString familyOr(const QString& wanted, QFontDatabase::SystemFont fallback) {
    static const QStringList families = QFontDatabase::families();
    if (families.contains(wanted))
        return wanted;
    return QFontDatabase::systemFont(fallback).family();
}

} // namespace

// Lightness runs from 0 to 255: a window of #323232 has 50 and counts as dark, one of #ECECEC has
// 236 and counts as light.
bool isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

// A widget with a palette of its own can differ from this answer; painting code should pass its
// own palette instead.
bool isDark() {
    return isDark(QGuiApplication::palette());
}

QColor ink(bool dark) {
    return dark ? grey(255, 0.85) : grey(0, 0.85);
}
QColor secondaryText(bool dark) {
    return dark ? grey(255, 0.55) : grey(0, 0.50);
}
QColor tertiaryText(bool dark) {
    return dark ? grey(255, 0.25) : grey(0, 0.26);
}
QColor quaternaryText(bool dark) {
    return dark ? grey(255, 0.10) : grey(0, 0.10);
}
QColor fieldBorder(bool dark) {
    return dark ? grey(255, 0.10) : grey(0, 0.10);
}
// The opacities multiply: 0.10 * 0.60 gives an alpha of 0.06.
QColor cardBorder(bool dark) {
    return withOpacity(fieldBorder(dark), 0.60);
}
QColor panelBackground(bool dark) {
    return dark ? hex("#323232") : hex("#ECECEC");
}
QColor cardBackground(bool dark) {
    return dark ? hex("#1E1E1E") : hex("#FFFFFF");
}
QColor chipWell(bool dark) {
    return withOpacity(quaternaryText(dark), 0.50);
}
QColor accent(bool dark) {
    return dark ? hex("#0A84FF") : hex("#007AFF");
}
// The accent is opaque, so 0.12 is the final alpha.
QColor selectionFill(bool dark) {
    return withOpacity(accent(dark), 0.12);
}
QColor selectionBorder(bool dark) {
    return withOpacity(accent(dark), 0.45);
}
QColor systemGray() {
    return hex("#8E8E93");
}
QColor toolIcon(bool dark) {
    return accent(dark);
}
QColor regularMaterial(bool dark) {
    return withOpacity(panelBackground(dark), 0.80);
}

QColor success() {
    return hex("#34C759");
}
QColor error() {
    return hex("#FF3B30");
}
QColor warning() {
    return hex("#FF9500");
}
QColor info() {
    return hex("#0A84FF");
}
QColor xmlPanel() {
    return hex("#1e1e24");
}
QColor xmlDivider() {
    return hex("#33333c");
}
QColor xmlText() {
    return hex("#d6e4f0");
}
QColor xmlCaption() {
    return hex("#8a8a94");
}

QColor xmlTitle() {
    return hex("#e8e8ec");
}
QColor xmlErrorText() {
    return hex("#ff9f9a");
}
QColor xmlErrorBackground() {
    return hex("#3a1d20");
}
QColor xmlEdited() {
    return hex("#ffc069");
}
QColor xmlInSync() {
    return hex("#7ede9a");
}

QColor onFill(double opacity) {
    return withOpacity(QColor(255, 255, 255), opacity);
}
QColor shade(double opacity) {
    return withOpacity(QColor(0, 0, 0), opacity);
}
// Equal to panelBackground(true), as darkBase() is to cardBackground(true), but written out
// separately: changing one does not change the other.
QColor darkWindow() {
    return hex("#323232");
}
QColor darkButton() {
    return hex("#3c3c3c");
}
QColor darkBase() {
    return hex("#1e1e1e");
}
// Over darkWindow() this comes to a grey of about 50 + 0.45 * 205 = 142.
QColor darkControlEdge() {
    return grey(255, 0.45);
}
QColor purple(bool dark) {
    return dark ? hex("#bf5af2") : hex("#af52de");
}

QColor neutralHairline() {
    return QColor(128, 128, 128, 60);
}
// Given as fractions because 0.18 of 255 is 45.9, which a whole-number alpha would have to round.
QColor neutralWell() {
    return QColor::fromRgbF(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 0.18f);
}

// The alpha is written with up to three significant digits and a decimal point whatever the
// locale, so ink(false) becomes "rgba(0, 0, 0, 0.85)".
QString css(const QColor& color) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'g', 3));
}

// The colour is a copy, so the caller's stays as it was. Repeated calls compound, as the new alpha
// is relative to the old one.
QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QFont system(int pixelSize, QFont::Weight weight) {
    static const QString family = familyOr(QStringLiteral("Inter"), QFontDatabase::GeneralFont);
    // One font per size and weight, handed out as copies: copies share the font's private
    // data and so the font engine it has looked up, where a new font would look it up again
    // for every label. Per thread, as Qt keeps font engines per thread.
    thread_local QHash<quint64, QFont> made;
    // Size fills the upper 32 bits and weight the lower 32, so two different pairs cannot share a
    // key: 13 bold and 13 semibold differ in the lower half, 11 and 13 in the upper.
    const quint64 key = (quint64(quint32(pixelSize)) << 32) | quint32(weight);
    const auto it = made.constFind(key);
    if (it != made.constEnd())
        return *it;
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    // Entries are not removed, so the table grows with the number of distinct size and weight
    // pairs. A caller that alters its copy detaches it and leaves the kept font alone.
    made.insert(key, f);
    return f;
}

// Unlike system(), this builds a new font on each call; only the family is kept.
QFont monospaced(int pixelSize, QFont::Weight weight) {
    static const QString family = familyOr(QStringLiteral("JetBrains Mono"), QFontDatabase::FixedFont);
    QFont f(family);
    f.setStyleHint(QFont::Monospace);
    // Outputs and code are shown character for character: the font's ligatures
    // would draw "=>" as an arrow and "!=" as a sign.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

QFont mono() {
    return monospaced(12);
}
QFont field() {
    return system(13);
}
QFont eyebrow() {
    return system(11, QFont::DemiBold);
}
QFont sectionHeader() {
    return system(13, QFont::Bold);
}
QFont rowTitle() {
    return system(13, QFont::DemiBold);
}
QFont rowSubtitle() {
    return system(11);
}
QFont help() {
    return system(11);
}

// Call it once the application object exists, because field() queries the font database.
void useSystemFontForTheApplication() {
    // The platform theme gives combo boxes, tab bars, menus and the menu bar fonts of their
    // own; set without a class, the application's font replaces those too.
    QApplication::setFont(field());
}

} // namespace Tokens
