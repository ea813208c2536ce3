#pragma once

#include "platform/StandInBackend.h"

// The real desktop: QDesktopServices opens URLs; the file manager's D-Bus interface
// (org.freedesktop.FileManager1.ShowItems) selects files, and when no file manager
// answers, the folder of the first file is opened instead.
class DesktopStandInBackend : public StandInBackend {
public:
    void open(const QUrl& url) override;
    void reveal(const QList<QUrl>& files) override;
};
