#include "AppDelegate.h"

#include "AppCommands.h"
#include "DocumentController.h"
#include "app/WindowId.h"
#include "model/Scheduler.h"
#include "platform/Defaults.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace {
AppDelegate::LaunchServices& services() {
    static AppDelegate::LaunchServices s;
    return s;
}

bool startsInOndrel() {
    return Defaults::startIn.value() == QLatin1String("ondrel");
}
} // namespace

AppDelegate::AppDelegate(AppCommands& app) : m_app(app) {}

bool AppDelegate::shouldOpenUntitledFile() {
    return startsInOndrel();
}

void AppDelegate::setLaunchServices(LaunchServices s) {
    services() = std::move(s);
}

void AppDelegate::applicationDidFinishLaunching() {
    if (services().keychainSelfTest)
        services().keychainSelfTest();
    if (services().helperSelfTest)
        services().helperSelfTest();
    if (services().crashReporting)
        services().crashReporting();
    settle(12);
}

void AppDelegate::settle(int attempts) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* panel = qobject_cast<QFileDialog*>(w);
        if (panel && panel->isVisible() && panel->acceptMode() == QFileDialog::AcceptOpen)
            panel->reject();
    }
    if (startsInOndrel()) {
        if (m_app.documents().documents().isEmpty() && !m_app.documents().isOpening())
            m_app.documents().newDocument();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName().startsWith(WindowId::home))
                w->close();
    }
    if (attempts < 1)
        return;
    QPointer<AppDelegate> self(this);
    Scheduler::after(250, this, [self, attempts] {
        if (self)
            self->settle(attempts - 1);
    });
}
