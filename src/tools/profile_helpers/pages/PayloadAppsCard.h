#pragma once

#include "look/Card.h"
#include "tools/profile_helpers/AppEntry.h"

#include <QList>

class AppDropZone;
class FilePanels;
class PayloadBuilderModel;
class QLineEdit;
class QVBoxLayout;

// The payload builder's "Apps" card: the drop zone with "Choose Apps…", the
// bundle-identifier field for apps that aren't installed (not for PPPC), and a
// row per listed app with its identifiers and a remove button.
class PayloadAppsCard : public Card {
    Q_OBJECT
public:
    // `panels` show the application picker of "Choose Apps…".
    PayloadAppsCard(PayloadBuilderModel& model, FilePanels& panels, QWidget* parent = nullptr);

    AppDropZone* dropZone() const { return m_zone; }

private:
    void syncKind();
    void syncRows();

    PayloadBuilderModel& m_model;
    AppDropZone* m_zone;
    QWidget* m_bundleRow;
    QLineEdit* m_bundleField;
    QWidget* m_rowsHost;
    QVBoxLayout* m_rows;
    QList<AppEntry> m_shownApps; // what the rows show
};
