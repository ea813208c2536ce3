#pragma once

#include <QList>
#include <QString>

#include <optional>

// The six tabs of the icon picker card, in their order; each titled by its raw value.
enum class IconPickerTab { symbol, app, url, file, color, jamf };

namespace IconPickerTabs {

// "Symbol", "App", "URL", "File", "Color", "Jamf Pro".
QString title(IconPickerTab tab);
// The tab of that title; none for any other text.
std::optional<IconPickerTab> fromTitle(const QString& title);
const QList<IconPickerTab>& allCases();

// The tab that an image-source text belongs to, tried in this order: "symbol:" first,
// then either Jamf image host anywhere in the text, then http/https, ".app" at the
// end, "#" first, "/" first; none otherwise. Exact and case-sensitive.
std::optional<IconPickerTab> detect(const QString& text);

} // namespace IconPickerTabs
