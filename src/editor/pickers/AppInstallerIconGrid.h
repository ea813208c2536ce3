#pragma once

#include "PickerContext.h"

#include "model/AppInstallerTitle.h"

#include <QList>
#include <QWidget>

class IconTile;
class ProgressSpinner;
class QStackedLayout;
class TileScrollArea;
class ToneLabel;

// The App Installers titles of the active Jamf Pro server as a grid of icon tiles,
// filtered by a search text the owner gives; pressing a tile hands on the title's
// icon address. Each time it comes on screen it asks the look-up cache for the
// titles (which fetches them unless they are loaded or loading). It has no reload
// control of its own.
class AppInstallerIconGrid : public QWidget {
    Q_OBJECT
public:
    AppInstallerIconGrid(const PickerContext& context, QWidget* parent = nullptr);

    // The search text, untrimmed as the owner holds it.
    void setQuery(const QString& query);
    const QString& query() const { return m_query; }

    // The titles a search text shows: all for a text of only spaces and tabs, else
    // those whose name, bundle identifier or publisher contains it, ignoring case.
    static QList<AppInstallerTitle> filtered(const QList<AppInstallerTitle>& titles, const QString& query);
    // "%lld of %lld App Installers titles".
    static QString countLine(qsizetype shown, qsizetype all);

    enum class Showing { failure, spinner, tiles };
    Showing showing() const;
    QString failureText() const;
    QString countText() const;
    QList<IconTile*> shownTiles() const;

signals:
    void picked(const QString& iconURL);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void applyFilter();

    PickerContext m_context;
    QString m_query;
    QList<AppInstallerTitle> m_titles; // what the tiles were built from
    QStackedLayout* m_stack;
    ToneLabel* m_failure;
    QWidget* m_spinnerBand;
    QWidget* m_loaded;
    TileScrollArea* m_scroll;
    ToneLabel* m_count;
};
