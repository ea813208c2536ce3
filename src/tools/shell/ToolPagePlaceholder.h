#pragma once

#include <QWidget>

struct ToolContext;

// The page of a tool whose own page is not in this build yet: the shared page
// frame (breadcrumb, header, favourite star and guide) and a line saying so.
class ToolPagePlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit ToolPagePlaceholder(const ToolContext& context, QWidget* parent = nullptr);
};
