#pragma once

#include "app/AppUpdater.h"
#include "app/DocumentController.h"
#include "app/PlumoraApp.h"
#include "app/PlumoraDocument.h"
#include "app/ProjectWindow.h"
#include "model/Scheduler.h"
#include "platform/Updater.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "support/InMemoryVault.h"
#include "support/ManualScheduler.h"
#include "support/ModelPrinters.h"
#include "support/ScriptedPanels.h"
#include "support/StandardDefaults.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A fresh application object per test, on emptied standard defaults, with
// delayed work run by hand and every dialog and panel answered by the test. Its Jamf Pro
// connections are the fixture's own (in its temporary folder, secrets in memory),
// and, as on Linux, its updater has no controller.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clearStandardDefaults();
        scheduler = std::make_unique<ManualScheduler>();
    }

    // Defaults a test wants in place before the application object exists go first.
    PlumoraApp& startApp() {
        app = std::make_unique<PlumoraApp>(PlumoraApp::Inputs{connections, updater, panels, &bareWindow});
        DocumentController& docs = app->documents();
        docs.errorReporter = [this](const QString& m) { errors.append(m); };
        docs.savePrompt = [this](PlumoraDocument*) {
            ++prompts;
            return answer;
        };
        docs.conflictPrompt = [this](PlumoraDocument*) {
            ++conflicts;
            return conflictAnswer;
        };
        return *app;
    }

    void TearDown() override {
        app.reset();
        flush();
        scheduler.reset();
    }

    static void flush() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString file(const QString& name) const { return dir.filePath(name); }
    ProjectWindow* projectWindow(const PlumoraDocument* document) const {
        return qobject_cast<ProjectWindow*>(app->documents().windowFor(document));
    }

    // A project window without the editor (its placeholder): what these tests look at is
    // the window and its document.
    static QWidget* bareWindow(PlumoraDocument* document, DocumentController& controller,
                               AppCommands* commands) {
        return new ProjectWindow(document, &controller, commands);
    }

    QTemporaryDir dir;
    InMemoryVault vault;
    UserDefaults connectionDefaults{dir.filePath(QStringLiteral("connections.plist"))};
    JamfProConnections connections{connectionDefaults, std::nullopt, vault, JamfProClient::sharedSession()};
    AppUpdater updater{[] { return std::unique_ptr<Updater>(); }};
    std::unique_ptr<ManualScheduler> scheduler;
    std::unique_ptr<PlumoraApp> app;
    QStringList errors;
    int prompts = 0;
    DocumentController::SaveAnswer answer = DocumentController::SaveAnswer::cancel;
    int conflicts = 0;
    DocumentController::ConflictAnswer conflictAnswer = DocumentController::ConflictAnswer::cancel;
    // Every open and save panel; a panel with no answer queued is cancelled.
    ScriptedPanels panels;
};

template <typename T = QWidget> T* findIn(QWidget* root, const QString& name) {
    return root ? root->findChild<T*>(name) : nullptr;
}

inline QList<QWidget*> visibleWindows(const QString& prefix) {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().startsWith(prefix))
            out.append(w);
    return out;
}
