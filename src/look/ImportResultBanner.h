#pragma once

#include "model/ImportProfileResult.h"

#include <QWidget>

#include <functional>

// The strip under a project window's toolbar that reports an import with a
// failure or warnings: warning symbol, title, one "• " line per warning, and
// "Dismiss".
class ImportResultBanner : public QWidget {
    Q_OBJECT
public:
    ImportResultBanner(const ImportProfileResult& result, std::function<void()> dismiss,
                       QWidget* parent = nullptr);

    static QString title(const ImportProfileResult& result);

protected:
    void paintEvent(QPaintEvent*) override;
};
