#pragma once

#include "PickerContext.h"

#include <QList>
#include <QUrl>
#include <QWidget>

class IconDropStatus;
class ProgressSpinner;
class SymbolView;
class ToneLabel;

// The dashed target in the Jamf Pro tab of the icon picker: an image file dragged
// from the file manager onto it is uploaded to the active Jamf Pro server, its
// progress and any error shown in place, and the new icon's address handed on.
//
// Only local files are taken, the first one with an image extension per drop, and
// no drop is taken while an upload from this zone runs (so the line always tells the
// one upload under way, and one address comes back per drop).
class IconDropZone : public QWidget {
    Q_OBJECT
public:
    // `resize`: fit the image into a 512 by 512 PNG before upload (icons), or send it
    // as it is (banners and backgrounds).
    IconDropZone(const PickerContext& context, bool resize, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool isTargeted() const { return m_targeted; }
    IconDropStatus& status() const { return *m_status; }

    // The file a drop of these addresses would upload; empty when none qualifies.
    static QString imageToTake(const QList<QUrl>& urls);
    // Starts the upload of the first image among `urls`; false when the drop is not taken.
    bool takeDrop(const QList<QUrl>& urls);

    // The prompt while idle.
    QString prompt() const;
    // The texts shown now, for tests.
    QString rowText() const;
    QString messageText() const;
    bool messageShown() const;

signals:
    // The address of the icon uploaded from a drop, after it is recorded.
    void uploaded(const QString& url);

protected:
    void paintEvent(QPaintEvent*) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setTargeted(bool targeted);
    void refresh();

    PickerContext m_context;
    bool m_resize;
    IconDropStatus* m_status;
    bool m_targeted = false;
    bool m_busy = false;
    ProgressSpinner* m_spinner;
    SymbolView* m_symbol;
    ToneLabel* m_row;
    ToneLabel* m_message;
};
