#pragma once

#include "tools/blueprint/ProfileToBlueprintState.h"

#include <QWidget>

#include <memory>

class FilePanels;
class LookButton;
class ProfileDropZone;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class SegmentedPicker;

// The content of the card "1. Pick a profile": from Jamf Pro (load the list,
// search it, click a profile) or from a file (drop it or choose it).
class ProfileSourceCard : public QWidget {
    Q_OBJECT
public:
    ProfileSourceCard(std::shared_ptr<ProfileToBlueprintState> state, FilePanels& panels,
                      QWidget* parent = nullptr);

    ProfileDropZone* dropZone() const { return m_drop; }

private:
    void sync();
    void rebuildRows();
    void chooseFile();

    std::shared_ptr<ProfileToBlueprintState> m_state;
    FilePanels& m_panels;
    SegmentedPicker* m_source;
    QWidget* m_jamf;
    LookButton* m_load;
    QLineEdit* m_search;
    QScrollArea* m_scroll;
    QVBoxLayout* m_rows;
    ProfileDropZone* m_drop;
    QString m_rowsShown;
};
