#include "AppFixture.h"

#include "app/HomeView.h"
#include "app/ProjectWindow.h"

#include "catalog_io/ProjectDocument.h"
#include "catalog_io/Templates.h"
#include "model/ProjectModel.h"
#include "support/WriteFault.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Documents = AppFixture;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(Documents, NewProjectHoldsTheBlankTemplatesAndIsNotModified) {
    PlumoraDocument doc;
    EXPECT_EQ(doc.model().setupManager(), Templates::blankSetupManager());
    EXPECT_EQ(doc.model().setupChecklist(), Templates::blankChecklist());
    EXPECT_EQ(doc.model().welcome(), Templates::blankWelcome());
    EXPECT_FALSE(doc.isModified());
    EXPECT_TRUE(doc.filePath().isEmpty());
}

TEST_F(Documents, SaveReopenRoundTripsAndUnchangedSavesAreByteIdentical) {
    startApp();
    PlumoraDocument* doc = app->documents().newDocument();
    ConfigDict sm = doc->model().setupManager();
    sm.set(QStringLiteral("title"), ConfigValue(QStringLiteral("Welcome to Brisvale — “day one”")));
    doc->model().setSetupManager(sm);
    doc->model().setTarget(MDMTarget::jamfSchool);
    EXPECT_TRUE(doc->isModified());
    EXPECT_TRUE(app->documents().windowFor(doc)->isWindowModified());

    const QString untitled = doc->displayName();
    panels.saveAnswers = {file(QStringLiteral("Spring"))};
    ASSERT_TRUE(app->documents().save(doc));
    // An untitled project is proposed by its name, with the extension, in the home folder.
    ASSERT_EQ(panels.saved.size(), 1);
    EXPECT_EQ(panels.saved[0].proposedName, untitled + QStringLiteral(".plumora"));
    EXPECT_EQ(panels.saved[0].directory, QDir::homePath());
    const QString saved = file(QStringLiteral("Spring.plumora")); // the extension is added
    EXPECT_EQ(doc->filePath(), saved);
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(doc->displayName(), QStringLiteral("Spring"));
    EXPECT_EQ(app->documents().windowFor(doc)->windowTitle(), QStringLiteral("Spring[*]"));
    const QByteArray first = readAll(saved);
    ASSERT_TRUE(app->documents().save(doc));
    EXPECT_EQ(readAll(saved), first);

    const QJsonObject root = QJsonDocument::fromJson(first).object();
    EXPECT_EQ(root.value("version").toInt(), 1);
    EXPECT_TRUE(first.contains("\n    ")); // pretty-printed

    const ProjectModel::Snapshot before = doc->model().snapshot();
    app->documents().closeDocument(doc);
    flush();
    PlumoraDocument* reopened = app->documents().openDocument(saved);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->model().snapshot(), before);
    EXPECT_FALSE(reopened->isModified());
    EXPECT_EQ(app->documents().recentDocumentPaths().first(), saved);
    // Saving the reopened, unchanged project writes the same bytes again.
    ASSERT_TRUE(app->documents().save(reopened));
    EXPECT_EQ(readAll(saved), first);
    EXPECT_EQ(prompts, 0);
}

TEST_F(Documents, SavingOverAFileChangedByAnotherProgramAsksFirst) {
    using Answer = DocumentController::ConflictAnswer;
    startApp();
    answer = DocumentController::SaveAnswer::discard;
    const QString path = file(QStringLiteral("Shared.plumora"));
    const auto edit = [](PlumoraDocument* doc, const QString& title) {
        ConfigDict sm = doc->model().setupManager();
        sm.set(QStringLiteral("title"), ConfigValue(title));
        doc->model().setSetupManager(sm);
    };
    // Opened and saved once with "Ours" in it, edited again, then rewritten
    // by someone else: with the same length (only the contents tell) or not.
    const auto openedThenChangedOutside = [&](const QString& theirs) {
        writeFile(path, ProjectDocument::encode(PlumoraDocument().model().snapshot()));
        PlumoraDocument* doc = app->documents().openDocument(path);
        edit(doc, QStringLiteral("Ours"));
        EXPECT_TRUE(app->documents().save(doc));
        EXPECT_EQ(conflicts, 0); // nothing changed outside: no question
        edit(doc, QStringLiteral("Ours again"));
        writeFile(path, readAll(path).replace("Ours", theirs.toUtf8()));
        return doc;
    };

    for (const QString& theirs : {QStringLiteral("Them"), QStringLiteral("Theirs")}) {
        SCOPED_TRACE(theirs.toStdString());
        conflicts = 0;
        PlumoraDocument* doc = openedThenChangedOutside(theirs);
        const QByteArray outside = readAll(path);

        conflictAnswer = Answer::cancel;
        EXPECT_FALSE(app->documents().save(doc));
        EXPECT_EQ(conflicts, 1);
        EXPECT_EQ(readAll(path), outside);
        EXPECT_TRUE(doc->isModified());

        conflictAnswer = Answer::overwrite;
        EXPECT_TRUE(app->documents().save(doc));
        EXPECT_EQ(conflicts, 2);
        EXPECT_TRUE(readAll(path).contains("Ours again"));
        EXPECT_FALSE(doc->isModified());
        // What was just written is what is on disk now: no question.
        edit(doc, QStringLiteral("Ours at last"));
        EXPECT_TRUE(app->documents().save(doc));
        EXPECT_EQ(conflicts, 2);
        app->documents().closeDocument(doc);
        flush();
    }

    conflicts = 0;
    PlumoraDocument* doc = openedThenChangedOutside(QStringLiteral("Them"));
    const QByteArray outside = readAll(path);
    conflictAnswer = Answer::saveElsewhere;
    panels.saveAnswers = {file(QStringLiteral("Mine"))};
    EXPECT_TRUE(app->documents().save(doc));
    EXPECT_EQ(conflicts, 1);
    EXPECT_EQ(readAll(path), outside);
    EXPECT_EQ(doc->filePath(), file(QStringLiteral("Mine.plumora")));
    EXPECT_TRUE(readAll(doc->filePath()).contains("Ours again"));
    EXPECT_FALSE(doc->isModified());
}

TEST_F(Documents, ClosingAModifiedProjectAsksFirst) {
    startApp();
    PlumoraDocument* doc = app->documents().newDocument();
    doc->model().setActiveTab(ProductTab::setupChecklist);

    answer = DocumentController::SaveAnswer::cancel;
    EXPECT_FALSE(app->documents().closeDocument(doc));
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(app->documents().documents().size(), 1);

    answer = DocumentController::SaveAnswer::save;
    // the save panel is cancelled (no answer queued): nothing closes
    EXPECT_FALSE(app->documents().closeDocument(doc));
    EXPECT_EQ(app->documents().documents().size(), 1);

    panels.saveAnswers = {file(QStringLiteral("Kept.plumora"))};
    EXPECT_TRUE(app->documents().closeDocument(doc));
    flush();
    EXPECT_TRUE(app->documents().documents().isEmpty());
    EXPECT_FALSE(readAll(file(QStringLiteral("Kept.plumora"))).isEmpty());

    PlumoraDocument* other = app->documents().newDocument();
    other->model().setTarget(MDMTarget::jamfSchool);
    answer = DocumentController::SaveAnswer::discard;
    EXPECT_TRUE(app->documents().closeDocument(other));
    EXPECT_EQ(prompts, 4);
}

TEST_F(Documents, QuitAsksForEveryModifiedProjectAndStopsOnCancel) {
    startApp();
    PlumoraDocument* clean = app->documents().newDocument();
    PlumoraDocument* dirty = app->documents().newDocument();
    dirty->model().setTarget(MDMTarget::jamfSchool);
    answer = DocumentController::SaveAnswer::cancel;
    EXPECT_FALSE(app->quit());
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(app->documents().documents().contains(dirty));
    (void)clean;
}

TEST_F(Documents, UnopenableFilesReportTheErrorAndLeaveAWindow) {
    startApp();
    QJsonObject future = QJsonDocument::fromJson(PlumoraDocument().fileData()).object();
    future.insert("version", 3);
    writeFile(file(QStringLiteral("Future.plumora")), QJsonDocument(future).toJson());
    writeFile(file(QStringLiteral("Empty.plumora")), {});
    writeFile(file(QStringLiteral("Text.plumora")), "not json");
    QJsonObject missing = QJsonDocument::fromJson(PlumoraDocument().fileData()).object();
    missing.remove("domains");
    writeFile(file(QStringLiteral("Missing.plumora")), QJsonDocument(missing).toJson());
    QDir(dir.path()).mkdir(QStringLiteral("Package.plumora"));

    for (const char* name : {"Future.plumora", "Empty.plumora", "Text.plumora", "Missing.plumora",
                             "Package.plumora", "Gone.plumora"}) {
        errors.clear();
        EXPECT_EQ(app->documents().openDocument(file(QString::fromLatin1(name))), nullptr) << name;
        ASSERT_EQ(errors.size(), 1) << name;
        EXPECT_FALSE(errors.first().isEmpty());
    }
    EXPECT_TRUE(app->documents().documents().isEmpty());
    EXPECT_EQ(visibleWindows("home").size(), 1); // never an application without a window

    errors.clear();
    app->documents().openDocument(file(QStringLiteral("Future.plumora")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), QStringLiteral("“Future.plumora” was saved by a newer version of Tessellon "
                                             "(project format 3) and can’t be opened here."));
}

TEST_F(Documents, AFileNameIsShownAsTypedInItsMessage) {
    startApp();
    QJsonObject future = QJsonDocument::fromJson(PlumoraDocument().fileData()).object();
    future.insert("version", 3);
    writeFile(file(QStringLiteral("Plan 100%2.plumora")), QJsonDocument(future).toJson());
    app->documents().openDocument(file(QStringLiteral("Plan 100%2.plumora")));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), QStringLiteral("“Plan 100%2.plumora” was saved by a newer version of Tessellon "
                                             "(project format 3) and can’t be opened here."));
}

// Format 2 holds what format 1 does: it opens the same project, and is saved as 1.
TEST_F(Documents, AFormatTwoFileOpensAsFormatOneDoes) {
    startApp();
    PlumoraDocument source;
    source.model().setTarget(MDMTarget::jamfSchool);
    ConfigDict sm = source.model().setupManager();
    sm.set(QStringLiteral("title"), ConfigValue(QStringLiteral("Day one")));
    source.model().setSetupManager(sm);
    QJsonObject root = QJsonDocument::fromJson(source.fileData()).object();
    writeFile(file(QStringLiteral("One.plumora")), QJsonDocument(root).toJson());
    root.insert("version", 2);
    writeFile(file(QStringLiteral("Two.plumora")), QJsonDocument(root).toJson());

    PlumoraDocument* one = app->documents().openDocument(file(QStringLiteral("One.plumora")));
    PlumoraDocument* two = app->documents().openDocument(file(QStringLiteral("Two.plumora")));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(QLatin1Char('\n')));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->model().snapshot(), one->model().snapshot());
    EXPECT_EQ(two->model().snapshot(), source.model().snapshot());
    EXPECT_FALSE(two->isModified());
    EXPECT_TRUE(app->documents().windowFor(two)->isVisible());

    ASSERT_TRUE(app->documents().save(two));
    EXPECT_EQ(QJsonDocument::fromJson(readAll(file(QStringLiteral("Two.plumora")))).object().value("version"),
              QJsonValue(1));
}

TEST_F(Documents, OpeningAnOpenFileBringsItsWindowForward) {
    startApp();
    const QString path = file(QStringLiteral("Once.plumora"));
    writeFile(path, PlumoraDocument().fileData());
    PlumoraDocument* first = app->documents().openDocument(path);
    EXPECT_EQ(app->documents().openDocument(dir.path() + QStringLiteral("/./Once.plumora")), first);
    EXPECT_EQ(app->documents().documents().size(), 1);
}

TEST_F(Documents, OpenPanelCancelledOpensNothing) {
    startApp();
    app->documents().openWithPanel(); // no answer queued: cancelled
    EXPECT_TRUE(app->documents().documents().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace

namespace {

TEST_F(Documents, ClosingTheLastVisibleWindowAsksForHiddenModifiedProjects) {
    startApp();
    PlumoraDocument* doc = app->documents().newDocument();
    doc->model().setTarget(MDMTarget::jamfSchool);
    ProjectWindow* window = projectWindow(doc);
    window->hide(); // ordered out by a switch to the tools window

    answer = DocumentController::SaveAnswer::cancel;
    app->lastWindowClosed();
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(window->isVisible()); // it comes back instead of being lost
    EXPECT_EQ(app->documents().documents().size(), 1);

    window->hide();
    answer = DocumentController::SaveAnswer::discard;
    app->lastWindowClosed();
    EXPECT_TRUE(app->documents().documents().isEmpty());
}

} // namespace

namespace {

TEST_F(Documents, ASaveThatCannotBeWrittenWholeKeepsTheOldFileAndTheChanges) {
    startApp();
    WriteFault::forEachKind([&](WriteFault& fault) {
        PlumoraDocument* doc = app->documents().newDocument();
        const QString savePath = fault.path(QStringLiteral("Spring.plumora"));
        panels.saveAnswers = {savePath};
        ASSERT_TRUE(app->documents().save(doc));
        const QByteArray old = readAll(savePath);
        ConfigDict sm = doc->model().setupManager();
        sm.set(QStringLiteral("title"), ConfigValue(QString(4000, QLatin1Char('t'))));
        doc->model().setSetupManager(sm);
        errors.clear();

        fault.arm();
        EXPECT_FALSE(app->documents().save(doc));
        fault.disarm();
        EXPECT_EQ(errors, QStringList{QStringLiteral("The document “Spring.plumora” could not be saved: ") +
                                      fault.reason()});
        EXPECT_EQ(readAll(savePath), old);
        EXPECT_TRUE(doc->isModified());
        EXPECT_TRUE(app->documents().windowFor(doc)->isWindowModified());
        answer = DocumentController::SaveAnswer::discard;
        app->documents().closeDocument(doc);
        flush();
    });
}

} // namespace
