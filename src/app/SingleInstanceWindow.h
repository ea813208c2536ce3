#pragma once

#include <QMainWindow>

// A single-instance window of the application (home, tools, settings): its
// identifier is its objectName; closing it ends the window.
class AppCommands;

class SingleInstanceWindow : public QMainWindow {
    Q_OBJECT
public:
    SingleInstanceWindow(const QString& identifier, const QString& title, QWidget* content,
                         AppCommands& commands);
    QString identifier() const { return objectName(); }
};
