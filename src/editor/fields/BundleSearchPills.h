#pragma once

#include "catalog_io/BundleEntry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class FieldChrome;
class ToneLabel;

// A search over the apps the catalogue knows ("bundleSearch." + title) with
// one quick-add pill per match, named after the app, its bundle identifier
// as tooltip. Apps whose identifiers `exclude` gives are not offered; a press
// hands the app to `onPick` and keeps the query.
class BundleSearchPills : public QWidget {
    Q_OBJECT
public:
    BundleSearchPills(const QString& title, const QString& placeholder, std::function<QStringList()> exclude,
                      std::function<void(const BundleEntry&)> onPick, QWidget* parent = nullptr);

    QList<BundleEntry> results() const;
    // Offers again after the excluded identifiers changed.
    void refresh();

private:
    std::function<QStringList()> m_exclude;
    std::function<void(const BundleEntry&)> m_onPick;
    FieldChrome* m_query;
    QWidget* m_pills;
    ToneLabel* m_none;
    QList<BundleEntry> m_shown;
};
