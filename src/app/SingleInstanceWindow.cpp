#include "SingleInstanceWindow.h"

#include "AppMenus.h"

SingleInstanceWindow::SingleInstanceWindow(const QString& identifier, const QString& title, QWidget* content,
                                           AppCommands& commands) {
    setObjectName(identifier);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    AppMenus::install(this, commands);
    content->setParent(this);
    setCentralWidget(content);
}
