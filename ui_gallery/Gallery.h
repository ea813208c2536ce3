#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// The developer gallery: every window, page and sheet in its main states,
// rendered light and dark. Adding a view is one line in any views_*.cpp here:
//
//   static const bool homeEmpty = Gallery::add("home-empty", [] { return new HomeView; });
//
// The factory runs once per appearance, after the palette is set; it may
// prepare state (documents, defaults) before building the widget.
class PlumoraApp;

namespace Gallery {
struct Entry {
    QString name;
    std::function<QWidget*()> make;
};
QList<Entry>& entries();
bool add(const QString& name, std::function<QWidget*()> make);
// The gallery's own application object, for views that are handed one.
PlumoraApp& app();
void setApp(PlumoraApp* app);
} // namespace Gallery
