#pragma once

#include "toolkit/ToolPage.h"

#include <memory>

class ElidedLabel;
class IconBatch;
class IconConnection;
class LookButton;
class OutputBox;
class QProgressBar;
class ToggleSwitch;

// The Icon Uploader tool: the connection to upload to, the folder of icons and
// whether to clear their white backgrounds, the batch's progress, and its log.
class IconUploaderPage : public ToolPage {
    Q_OBJECT
public:
    explicit IconUploaderPage(const ToolContext& context, QWidget* parent = nullptr);
    ~IconUploaderPage() override;

    IconConnection& connection() const { return *m_connection; }
    IconBatch& batch() const { return *m_batch; }
    // Starts the batch, as the upload button does.
    void upload();

private:
    void sync();
    bool canRun() const;

    std::shared_ptr<IconConnection> m_connection;
    std::shared_ptr<IconBatch> m_batch;
    ElidedLabel* m_folder;
    ToggleSwitch* m_removeWhite;
    LookButton* m_upload;
    QProgressBar* m_progress;
    OutputBox* m_log;
};
