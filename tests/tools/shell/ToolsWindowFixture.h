#pragma once

#include "tools/shell/Scratchpad.h"
#include "tools/shell/ToolStatus.h"
#include "tools/shell/ToolkitView.h"

#include "model/Scheduler.h"
#include "platform/UserDefaults.h"
#include "support/ManualScheduler.h"

#include "../../support/FakeCommandRunner.h"
#include "../../support/ScriptedLanguageModel.h"
#include "../../support/TestToolContext.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A tools window on stores of its own: defaults and scratchpad in a temporary
// folder, a scripted language model, delayed work run by hand, and Full Disk
// Access probed at a file the test creates or not.
class ToolsWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.plist")));
        scratchpad = std::make_unique<Scratchpad>(dir.filePath(QStringLiteral("Tessellon/Scratchpad.json")));
    }

    QString probePath() const { return dir.filePath(QStringLiteral("TCC.db")); }

    std::unique_ptr<ToolkitView> makeView() {
        // The pages run their commands through a runner that answers as told.
        services.runner = &runner;
        services.defaults = defaults.get();
        auto view = std::make_unique<ToolkitView>(ToolkitView::Inputs{
            services.services(), status, *scratchpad, model, FullDiskAccess(probePath())});
        view->resize(1120, 760);
        return view;
    }

    template <typename T = QWidget> static T* find(const QObject* root, const QString& name) {
        return root->findChild<T*>(name);
    }

    static void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    QTemporaryDir dir;
    ManualScheduler scheduler;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<Scratchpad> scratchpad;
    ToolStatus status;
    ScriptedLanguageModel model;
    FakeCommandRunner runner;
    TestToolContext services;
};
