#pragma once

class QScrollArea;
class QWidget;

// A scroll area that draws nothing of its own (no frame, no background) and scrolls only
// down, over a content widget that takes its width: what pages, lists and sheets scroll in.
QScrollArea* plainScrollArea(QWidget* parent);
