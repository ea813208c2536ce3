#pragma once

#include "model/ValueBinding.h"

#include <QList>
#include <QUrl>
#include <QWidget>

class BundleSearchPills;
class QDragEnterEvent;
class QDropEvent;
class StringListEditor;

// The Dock items of a "dock" step ("dockItems"): the list of bundle
// identifiers and paths, a drop zone for apps, folders and files from the
// file manager (local files only), and "Add an app" search pills. Every
// append stores an array of texts and skips an item already listed.
class DockItemsEditor : public QWidget {
    Q_OBJECT
public:
    DockItemsEditor(const QString& title, ValueBinding value, const QString& placeholder,
                    QWidget* parent = nullptr);

    bool isTargeted() const { return m_targeted; }
    // Appends the local files among `urls` in order; false when there was none.
    bool dropURLs(const QList<QUrl>& urls);

    static void append(const ValueBinding& value, const QString& item);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setTargeted(bool on);

    ValueBinding m_value;
    bool m_targeted = false;
    QWidget* m_hint;
    BundleSearchPills* m_search;
};
