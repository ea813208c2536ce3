#include "app/main/Composition.h"
#include "editor/core/EditorState.h"
#include "editor/sidebars/ChecklistSidebar.h"
#include "editor/sidebars/SetupManagerSidebar.h"
#include "editor/window/ContentView.h"

#include "app/PlumoraDocument.h"
#include "app/ProjectWindow.h"
#include "catalog_io/StepLibrary.h"
#include "catalog_io/Templates.h"
#include "model/ActionKind.h"
#include "model/ProjectModel.h"
#include "model/StepKind.h"
#include "support/StandardDefaults.h"
#include "support/WidthFaults.h"

#include <QApplication>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

void flush() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

const QString longWords = QStringLiteral("Install the company's long named application bundle for everyone");
const QString longWord = QStringLiteral("Long").repeated(40);

// Every user-entry field on, with its settings and options filled in, and a long list of users.
ConfigDict everyUserEntryField() {
    ConfigDict entry;
    entry.set("showForUserIDs", ConfigValue::strings({"someone.with.a.long.name@example.com", longWord}));
    for (const char* key : {"userID", "email", "endUsername", "realname", "position", "phone", "department",
                            "building", "room", "assetTag", "computerName"})
        entry.set(key, ConfigDict{{"label", longWords},
                                  {"placeholder", longWord},
                                  {"default", longWords},
                                  {"validation", "^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"},
                                  {"validationMessage", longWords},
                                  {"options", ConfigValue::strings({longWords, longWord})}});
    return entry;
}

// One action of every kind, each with long texts where it takes text.
QList<ConfigDict> everyAction() {
    QList<ConfigDict> actions;
    for (ActionKind kind : allActionKinds()) {
        ConfigDict action =
            kind == ActionKind::unknown ? ConfigDict{{"someFutureKey", longWords}} : blankAction(kind);
        action.set("label", longWords + QLatin1Char(' ') + longWord);
        if (const std::optional<QString> key = definingKey(kind);
            key && kind != ActionKind::wait && kind != ActionKind::recon)
            action.set(*key, QStringLiteral("/Applications/") + longWord + QStringLiteral(".app"));
        actions << action;
    }
    return actions;
}

// One step of every kind, with a long title and, for the kinds that offer them, several choices.
QList<ConfigDict> everyStep() {
    QList<ConfigDict> steps;
    for (StepKind kind : allStepKinds()) {
        ConfigDict step = StepLibrary::newStep(kind);
        step.set("title", longWords + QLatin1Char(' ') + longWord);
        step.set("message", longWords);
        if (kind == StepKind::dock)
            step.set("dockAction", ConfigValue::strings({"add", "shuffle", "keep"}));
        if (kind == StepKind::defaultApp)
            step.set("bundle-id", ConfigValue::strings({"com.google.Chrome", longWord}));
        if (kind == StepKind::script) {
            step.set("prepareScript",
                     QStringLiteral("/Library/Management/") + longWord + QStringLiteral(".sh"));
            step.set("buttonScript", "#!/bin/sh\nopen -a \"Self Service+\"\n");
        }
        steps << step;
    }
    return steps;
}

class SidebarWidthTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearStandardDefaults();
        ConfigDict manager = Templates::sampleSetupManager(MDMTarget::jamfPro);
        manager.set("userEntry", everyUserEntryField());
        model().setSetupManager(manager);
        model().setItems(everyAction(), Domain::setupManager);
        model().setSetupChecklist(Templates::sampleChecklist());
        model().setItems(everyStep(), Domain::setupChecklist);
        model().setWelcome(Templates::sampleWelcome()); // no languages: every suggestion is a pill
        view = std::make_unique<ContentView>(model(), Composition::editorServices(),
                                             Composition::debugRunners(), BrandingPackaging::real());
        view->resize(ProjectWindow::defaultSize);
        view->show();
        flush();
    }
    void TearDown() override {
        view.reset();
        flush();
    }
    ProjectModel& model() { return document.model(); }
    // The scroll area of what the sidebar now shows: its sections, or the item editor.
    QScrollArea* shown() const {
        QWidget* sidebar = view->sidebar();
        for (QScrollArea* area : sidebar->findChildren<QScrollArea*>())
            if (area->isVisibleTo(sidebar) && area->parentWidget() &&
                !area->parentWidget()->inherits("QAbstractScrollArea") &&
                (area->parentWidget() == sidebar || area->parentWidget()->parentWidget() == sidebar))
                return area;
        return nullptr;
    }
    // The faults of what is shown, each prefixed with `what`.
    QStringList faults(const QString& what) const {
        flush();
        QScrollArea* area = shown();
        if (!area)
            return {what + QStringLiteral(": nothing shown")};
        QStringList out;
        for (const QString& fault : widthFaults(area))
            out << what + QStringLiteral(": ") + fault;
        return out;
    }

    PlumoraDocument document;
    std::unique_ptr<ContentView> view;
};

// Each product's sidebar: every section open in turn, then the editor of every item.
TEST_F(SidebarWidthTest, EverySectionAndItemEditorFitsTheSidebar) {
    QStringList actions, steps;
    for (ActionKind kind : allActionKinds())
        actions << QStringLiteral("action ") + rawValue(kind);
    for (StepKind kind : allStepKinds())
        steps << QStringLiteral("step ") + rawValue(kind);
    struct Product {
        ProductTab tab;
        QStringList sections;
        void (EditorState::*open)(const QString&);
        QStringList items;
        void (EditorState::*select)(std::optional<int>);
    };
    const QList<Product> products{
        {ProductTab::setupManager,
         {"branding", "actions", "userEntry", "finish", "advanced"},
         &EditorState::setOpenSetupManagerSection,
         actions,
         &EditorState::setSelectedAction},
        {ProductTab::setupChecklist,
         {"window", "steps", "welcome", "pppc", "advanced"},
         &EditorState::setOpenChecklistSection,
         steps,
         &EditorState::setSelectedStep},
    };
    for (const Product& product : products) {
        model().setActiveTab(product.tab);
        QStringList found;
        for (const QString& key : product.sections) {
            (view->editor().*product.open)(key);
            found << faults(QStringLiteral("section ") + key);
        }
        for (int i = 0; i < product.items.size(); ++i) {
            (view->editor().*product.select)(i);
            found << faults(product.items.at(i));
        }
        EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
    }
}

} // namespace
