/*
 * Drives the export sheet the way a user would, finding its widgets by object name, clicking or
 * typing into them, and then reading back the sheet's state, the model, the editor state and the
 * files on disk. The fixture supplies the model, the editor state and scripted panels, and
 * replaces the scheduler's source, so delayed work is queued in a list and runs only when a test
 * asks for it. Most tests set up the model first and then call open(), because the sheet takes its
 * starting domains and formats from the active tab when it is built. Failed writes are provoked
 * with real faults on real folders, so the messages and the surviving bytes can be checked
 * together.
 */
#include "editor/window/PreflightExportSheet.h"
#include "app/PlumoraDocument.h"
#include "app/main/Composition.h"
#include "catalog_io/ExportPlanner.h"
#include "catalog_io/InstallomatorCatalog.h"
#include "catalog_io/PlistExporter.h"
#include "catalog_io/Preflight.h"
#include "editor/core/EditorState.h"
#include "editor/window/BrandingPackageSheet.h"
#include "editor/window/ContentView.h"
#include "model/ProjectModel.h"
#include "model/Scheduler.h"
#include "support/ModelPrinters.h"
#include "support/ScriptedPanels.h"
#include "support/StandardDefaults.h"
#include "support/WriteFault.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An enrollment action with a command but no label. Preflight reports it against its position in
// the list, which gives tests an issue whose card can be clicked, and at least one of its issues
// is an error that blocks Save for Setup Manager.
const ConfigDict unlabelledAction{{QStringLiteral("shell"), ConfigValue("/usr/bin/say")}};

// Tests normally leave the sheet unshown, so checks on visibility go through shows() and not
// isVisible(). Those that need real geometry or a real close call show() on the sheet themselves.
class PreflightExportSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearStandardDefaults();
        // Records the delay and queues the work without running it, so no test waits on a timer.
        // The lambda captures this, so it must be removed again before the fixture goes.
        Scheduler::setSource([this](int ms, QObject* guard, std::function<void()> work) {
            delays.append(ms);
            pending.append({QPointer<QObject>(guard), std::move(work)});
        });
    }
    // The sheet has to go first: panels is declared after it and would otherwise be destroyed
    // before it, while the sheet was built with panels. The scheduler source goes next, since it
    // points into this fixture.
    void TearDown() override {
        sheet.reset();
        Scheduler::setSource({});
    }

    // Builds a fresh sheet from the current model and editor state and drops the previous one.
    // Widget pointers taken from the earlier sheet dangle afterwards, so fetch them again through
    // child() or box().
    PreflightExportSheet& open() {
        sheet = std::make_unique<PreflightExportSheet>(model, editor, InstallomatorCatalog::shared(), panels,
                                                       packaging());
        return *sheet;
    }
    template <typename T = QWidget> T* child(const QString& name) const { return sheet->findChild<T*>(name); }
    QCheckBox* box(const QString& name) const { return child<QCheckBox>(name); }
    // isVisibleTo() asks whether the widget would be seen if the sheet were shown, so this works
    // on a sheet that never was. A name that matches no widget also gives false, so a negative
    // check does not prove that the widget exists.
    bool shows(const QString& name) const {
        QWidget* w = child(name);
        return w && w->isVisibleTo(sheet.get());
    }
    bool saveEnabled() const { return child(QStringLiteral("export.save"))->isEnabled(); }
    // Works on a copy and empties the queue first, so work that schedules more work leaves it for
    // the next call and does not change the list being walked. An entry whose guard has been
    // destroyed, or was null from the start, is dropped without running.
    void runPending() {
        const auto calls = pending;
        pending.clear();
        for (const auto& [guard, work] : calls)
            if (guard)
                work();
    }

    ProjectModel model;
    EditorState editor;
    std::unique_ptr<PreflightExportSheet> sheet;
    // Delays in the order they were asked for. runPending() does not clear this list, so tests
    // look at the last entry.
    QList<int> delays;
    // The QPointer turns null when the guard object is destroyed, which is how runPending() knows
    // that the work must not run any more.
    QList<std::pair<QPointer<QObject>, std::function<void()>>> pending;
    // The sheets here never build: no identities, and a build that fails.
    static BrandingPackaging packaging() {
        return {[] { return QStringList(); },
                [](const BrandingPackageBuilder::BuildRequest&) -> QString {
                    throw BrandingPackageBuilder::BuildError(QStringLiteral("no build here"));
                },
                {}};
    }
    ScriptedPanels panels;
};

TEST_F(PreflightExportSheetTest, CleanProjectIsAllClearAndChoicesStartFromTheTab) {
    struct Case {
        ProductTab tab;
        QSet<Domain> domains;
        QSet<ExportFormat> formats;
    };
    const QList<Case> cases{
        {ProductTab::setupManager, {Domain::setupManager}, {ExportFormat::plist, ExportFormat::mobileconfig}},
        {ProductTab::setupChecklist,
         {Domain::setupChecklist, Domain::welcome},
         {ExportFormat::plist, ExportFormat::mobileconfig, ExportFormat::checklistSupport}},
    };
    for (const Case& c : cases) {
        // The tab has to be set before open(): the checklist tab must yield two domains and a
        // third format, and that choice is made while the sheet is being built.
        model.setActiveTab(c.tab);
        open();
        EXPECT_EQ(sheet->domains(), c.domains);
        EXPECT_EQ(sheet->formats(), c.formats);
        EXPECT_EQ(child<QLabel>(QStringLiteral("preflight.summary"))->text(),
                  QStringLiteral("No issues found"));
        EXPECT_TRUE(shows(QStringLiteral("preflight.allClear")));
        EXPECT_FALSE(child(QStringLiteral("preflight.issue")));
        EXPECT_TRUE(saveEnabled());
        EXPECT_FALSE(shows(QStringLiteral("export.blockingNote")));
        // Compares the box with the expected set, so the same line checks for a ticked box in the
        // first case and an unticked one in the second.
        EXPECT_TRUE(box(QStringLiteral("export.domain.com.jamf.setupmanager"))->isChecked() ==
                    c.domains.contains(Domain::setupManager));
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("export.displayName"))->text(),
                  QStringLiteral("Duriz Orurevu rud Uvaradera"));
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("export.organization"))->text(), QString());
        EXPECT_EQ(child<QLineEdit>(QStringLiteral("export.identifierPrefix"))->text(),
                  QStringLiteral("com.brisvale.plumora"));
        EXPECT_EQ(sheet->width(), 520);
    }
}

TEST_F(PreflightExportSheetTest, OnlyErrorsOfChosenDomainsBlockSave) {
    // A font size given as text is an error in the Welcome domain. Welcome is not among the
    // domains chosen at the start, so the issue is listed while Save stays enabled.
    model.setWelcome(ConfigDict{{QStringLiteral("titleFontSize"), ConfigValue("big")}});
    open();
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(child(QStringLiteral("preflight.issue")));

    // The chosen domains go from Setup Manager alone to Setup Manager and Welcome, and the Welcome
    // error now counts. The second click takes Welcome out again and Save comes back, with the
    // issue itself unchanged.
    box(QStringLiteral("export.domain.com.jamf.setup.welcome"))->click();
    EXPECT_TRUE(sheet->blockingErrors());
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(shows(QStringLiteral("export.blockingNote")));
    box(QStringLiteral("export.domain.com.jamf.setup.welcome"))->click();
    EXPECT_TRUE(saveEnabled());

    // No domain, or no format, disables Save without the note.
    box(QStringLiteral("export.domain.com.jamf.setupmanager"))->click();
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(shows(QStringLiteral("export.blockingNote")));
    // Puts the domain back, so the disabled Save that follows comes from the empty format set
    // alone.
    box(QStringLiteral("export.domain.com.jamf.setupmanager"))->click();
    box(QStringLiteral("export.format.plist"))->click();
    box(QStringLiteral("export.format.mobileconfig"))->click();
    EXPECT_TRUE(sheet->formats().isEmpty());
    EXPECT_FALSE(saveEnabled());
}

TEST_F(PreflightExportSheetTest, SupportProfileFollowsTheChecklistDomainAndKeepsItsState) {
    model.setActiveTab(ProductTab::setupChecklist);
    open();
    QCheckBox* support = box(QStringLiteral("export.format.checklistSupport"));
    EXPECT_TRUE(support->isEnabled());
    box(QStringLiteral("export.domain.com.jamf.setupchecklist"))->click();
    EXPECT_FALSE(support->isEnabled());
    EXPECT_TRUE(support->isChecked());
    // formats() reports what is ticked, whether or not the box is enabled. A disabled support box
    // therefore still counts as chosen here, and code that plans files has to apply the domain
    // rule itself.
    EXPECT_TRUE(sheet->formats().contains(ExportFormat::checklistSupport));
    box(QStringLiteral("export.domain.com.jamf.setupchecklist"))->click();
    EXPECT_TRUE(support->isEnabled());
    EXPECT_TRUE(support->isChecked());
}

TEST_F(PreflightExportSheetTest, LocalizedNoteNeedsTheSchemaFormatAndALocalizedDomain) {
    // A title held as a dictionary of language codes to texts is what makes Welcome a localized
    // domain. Setup Checklist is chosen too but holds no such value.
    model.setWelcome(ConfigDict{
        {QStringLiteral("title"), ConfigValue(ConfigDict{{QStringLiteral("en"), ConfigValue("Hi")},
                                                         {QStringLiteral("de"), ConfigValue("Hallo")}})}});
    model.setActiveTab(ProductTab::setupChecklist);
    open();
    EXPECT_FALSE(shows(QStringLiteral("export.localizedNote")));
    // Both conditions are switched in turn: at first the domain is there but the format is not,
    // then both are, and finally the format stays while the only localized domain is unticked.
    box(QStringLiteral("export.format.jamfSchema"))->click();
    EXPECT_TRUE(shows(QStringLiteral("export.localizedNote")));
    box(QStringLiteral("export.domain.com.jamf.setup.welcome"))->click();
    EXPECT_FALSE(shows(QStringLiteral("export.localizedNote")));
}

TEST_F(PreflightExportSheetTest, JumpSelectsTheItemAtOnceOrAfterTheTabChangeAndCloses) {
    struct Case {
        const char* name;
        ProductTab startTab;
        Domain domain;
        // True when the issue's domain belongs to the tab that is not active. Welcome lives on the
        // checklist tab, so a jump to it from there is immediate.
        bool delayed;
        std::optional<int> action;
        std::optional<int> step;
        QString managerSection;
        QString checklistSection;
    };
    const QList<Case> cases{
        {"same tab", ProductTab::setupManager, Domain::setupManager, false, 2, 4, "actions", "window"},
        {"other tab", ProductTab::setupManager, Domain::setupChecklist, true, std::nullopt, 1, "branding",
         "steps"},
        {"welcome", ProductTab::setupChecklist, Domain::welcome, false, std::nullopt, std::nullopt,
         "branding", "welcome"},
        {"to manager", ProductTab::setupChecklist, Domain::setupManager, true, 2, 4, "actions", "window"},
    };
    // Every round starts from the same state: sections "branding" and "window", step 4 and no
    // action. In "same tab" the jump sets action 2 and section "actions" and leaves step 4 alone;
    // in "welcome" it opens section "welcome" and ends with no step selected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.setActiveTab(c.startTab);
        editor.setOpenSetupManagerSection(QStringLiteral("branding"));
        editor.setOpenChecklistSection(QStringLiteral("window"));
        editor.setSelectedStep(4);
        editor.setSelectedAction(std::nullopt);
        editor.setShowPreflight(true);
        open().show();
        PreflightIssue issue;
        issue.level = PreflightIssue::Level::error;
        issue.domain = c.domain;
        // Welcome gets an index as well, but the expected row shows no action and no step, so a
        // jump to Welcome must not use it as a selection.
        issue.itemIndex = c.domain == Domain::setupManager ? 2 : 1;
        // With the step cleared beforehand, the step 1 expected at the end of "other tab" can only
        // have come from the jump.
        if (c.domain == Domain::setupChecklist)
            editor.setSelectedStep(std::nullopt);
        sheet->jump(issue);
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(sheet->result(), QDialog::Rejected);
        EXPECT_FALSE(editor.showPreflight());
        // The queue is empty when each round begins, because a delayed round ends in runPending().
        // One entry means the selection was put off, none that it was made at once.
        EXPECT_EQ(pending.size(), c.delayed ? 1 : 0);
        if (c.delayed) {
            EXPECT_EQ(delays.last(), 80);
            // The tab changes straight away. Only the selection waits out the 80 milliseconds.
            EXPECT_EQ(model.activeTab(), c.domain == Domain::setupManager ? ProductTab::setupManager
                                                                          : ProductTab::setupChecklist);
            sheet.reset(); // the selection still follows after the sheet is gone
            // runPending() skips work whose guard has died, so the checks below hold only if the
            // jump ties its delayed work to something that outlives the sheet.
            runPending();
        }
        EXPECT_EQ(editor.selectedAction(), c.action);
        EXPECT_EQ(editor.selectedStep(), c.step);
        EXPECT_EQ(editor.openSetupManagerSection(), c.managerSection);
        EXPECT_EQ(editor.openChecklistSection(), c.checklistSection);
    }

    // An issue without an item cannot be jumped to.
    model.setWelcome(ConfigDict{{QStringLiteral("titleFontSize"), ConfigValue("big")}});
    open();
    auto* card = child<QAbstractButton>(QStringLiteral("preflight.issue"));
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->isEnabled());
    EXPECT_EQ(card->toolTip(), QString());
}

TEST_F(PreflightExportSheetTest, IssueCardsFollowTheModelInPreflightOrder) {
    open();
    // Changing the model after open() checks that an open sheet rebuilds its cards, where other
    // tests only see the cards it was built with.
    model.setSetupManager(ConfigDict{
        {QStringLiteral("enrollmentActions"), ConfigValue(ConfigArray{ConfigValue(unlabelledAction)})}});
    const QList<PreflightIssue> issues = Preflight::run(model, InstallomatorCatalog::shared());
    ASSERT_FALSE(issues.isEmpty());
    const QList<QAbstractButton*> cards =
        sheet->findChildren<QAbstractButton*>(QStringLiteral("preflight.issue"));
    ASSERT_EQ(cards.size(), issues.size());
    // Compared index by index, so the order in which the cards are created has to match the order
    // of Preflight's list. Only an issue with an item index has somewhere to jump to, and only its
    // card is enabled.
    for (int i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->text(), issues[i].message);
        EXPECT_EQ(cards[i]->isEnabled(), issues[i].itemIndex.has_value());
    }
    EXPECT_EQ(child<QLabel>(QStringLiteral("preflight.summary"))->text(), Preflight::summary(issues));
    EXPECT_FALSE(saveEnabled());
}

// A label with no spaces to wrap at neither widens the list nor cuts the
// other cards: each card shows its whole text, wrapped, in the sheet's width.
TEST_F(PreflightExportSheetTest, EveryIssueCardShowsItsWholeTextWrapped) {
    // The first label is 600 characters without a space, from "Long" repeated 150 times, so word
    // wrapping alone cannot break it. The other two actions bring further cards that the long one
    // could push aside or cut.
    model.setSetupManager(
        ConfigDict{{QStringLiteral("enrollmentActions"),
                    ConfigValue(ConfigArray{
                        ConfigValue(ConfigDict{{"label", QString("Long").repeated(150)}, {"wait", 400}}),
                        ConfigValue(unlabelledAction), ConfigValue(ConfigDict{{"shell", "say"}})})}});
    open().show();
    // Lets the layout settle. Before that, the sizes and positions read below need not be the
    // final ones.
    QApplication::processEvents();
    auto* list = child<QWidget>(QStringLiteral("preflight.issues"));
    // Everything is mapped into the sheet's coordinates, since each card's own position is
    // relative to its parent and could not be compared with the list directly.
    const QRect inside(list->mapTo(sheet.get(), QPoint(0, 0)), list->size());
    const QList<QAbstractButton*> cards =
        sheet->findChildren<QAbstractButton*>(QStringLiteral("preflight.issue"));
    ASSERT_GE(cards.size(), 3);
    for (QAbstractButton* card : cards) {
        const QRect at(card->mapTo(sheet.get(), QPoint(0, 0)), card->size());
        EXPECT_GE(at.left(), inside.left()) << card->text().toStdString();
        EXPECT_LE(at.right(), inside.right()) << card->text().toStdString();
        auto* message = card->findChild<QLabel*>(QStringLiteral("preflight.issue.message"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text(), card->text());
        // Measures the text afresh at the width the label really has, with a height of 100000 that
        // works as no limit. If the label is lower than the result, lines are cut off.
        const QRect whole =
            message->fontMetrics().boundingRect(QRect(0, 0, message->contentsRect().width(), 100000),
                                                Qt::TextWordWrap | Qt::TextWrapAnywhere, message->text());
        EXPECT_LE(whole.width(), message->contentsRect().width()) << card->text().toStdString();
        EXPECT_GE(message->contentsRect().height(), whole.height()) << card->text().toStdString();
        // QRect::right() is the last pixel inside, one less than left plus width. A card at 10
        // with width 100 has right() 109, while its outer edge is at 110, hence the added 1.
        EXPECT_LE(message->mapTo(sheet.get(), QPoint(message->width(), 0)).x(), at.right() + 1);
    }
}

TEST_F(PreflightExportSheetTest, CopyXMLCopiesTheInspectorsDomain) {
    model.setSetupChecklist(ConfigDict{{QStringLiteral("title"), ConfigValue("List")}});
    model.setWelcome(ConfigDict{{QStringLiteral("title"), ConfigValue("Hi")}});
    model.setActiveTab(ProductTab::setupChecklist);
    // Welcome is picked although Setup Checklist has content too and its tab is active, so the
    // copied text shows that the XML domain decides and not the tab.
    editor.setXmlDomain(Domain::welcome);
    open();
    auto* copy = child<QAbstractButton>(QStringLiteral("export.copy"));
    copy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUtf8(PlistExporter::exportData(model, Domain::welcome)));
    EXPECT_EQ(copy->text(), QStringLiteral("Copied ✓"));
    // Each copy schedules its own reset of the button text. The reset of the first copy must leave
    // "Copied ✓" standing, because a newer copy has been made since; only the latest one brings
    // back "Copy XML".
    copy->click();
    ASSERT_EQ(pending.size(), 2);
    auto first = pending.takeFirst();
    first.second();
    EXPECT_EQ(copy->text(), QStringLiteral("Copied ✓"));
    runPending();
    EXPECT_EQ(copy->text(), QStringLiteral("Copy XML"));
}

TEST_F(PreflightExportSheetTest, SaveWritesThePlannedFilesReplacesThemAndReportsFailures) {
    QTemporaryDir dir;
    open();
    // Cancelling the panel reports nothing; the panel asks for a folder to export into.
    sheet->save();
    EXPECT_FALSE(sheet->saveResult());
    ASSERT_EQ(panels.opened.size(), 1);
    EXPECT_TRUE(panels.opened[0].foldersOnly);
    EXPECT_EQ(panels.opened[0].acceptLabel, QStringLiteral("Export"));

    // Each save uses up one answer. Two are queued, so the third save further down finds none and
    // counts as cancelled.
    panels.openAnswers = {QStringList{dir.path()}, QStringList{dir.path()}};
    // Empties the default name first. The typed letters would otherwise be added to it, and the
    // profile's file name would not start with just "Lab".
    child<QLineEdit>(QStringLiteral("export.displayName"))->setText(QString());
    QTest::keyClicks(child<QLineEdit>(QStringLiteral("export.displayName")), QStringLiteral("Lab"));
    EXPECT_EQ(model.metadata().displayName, QStringLiteral("Lab"));
    child<QAbstractButton>(QStringLiteral("export.save"))->click();
    const QString plistName = QStringLiteral("com.jamf.setupmanager.plist");
    const QString profileName = QStringLiteral("Lab - Setup Manager.mobileconfig");
    ASSERT_TRUE(sheet->saveResult());
    EXPECT_EQ(sheet->saveResult()->text(),
              QStringLiteral("Wrote ") + plistName + ", " + profileName + " to " + dir.path());
    EXPECT_EQ(child<QLabel>(QStringLiteral("export.result"))->text(), sheet->saveResult()->text());
    QFile plist(dir.filePath(plistName));
    ASSERT_TRUE(plist.open(QIODevice::ReadOnly));
    EXPECT_EQ(plist.readAll(), PlistExporter::exportData(model, Domain::setupManager));
    plist.close();

    // A second save replaces; a cancelled one keeps the message.
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Wrong bytes under the right name show that the second save really rewrites the file and does
    // not leave an existing one alone.
    plist.write("stale");
    plist.close();
    box(QStringLiteral("export.format.mobileconfig"))->click();
    sheet->save();
    EXPECT_EQ(sheet->saveResult()->names, QStringList{plistName});
    ASSERT_TRUE(plist.open(QIODevice::ReadOnly));
    EXPECT_EQ(plist.readAll(), PlistExporter::exportData(model, Domain::setupManager));
    plist.close();
    sheet->save(); // cancelled
    EXPECT_EQ(sheet->saveResult()->names, QStringList{plistName});

    // A write that fails leaves the files before it.
    QTemporaryDir second;
    // A folder that already has the profile's name makes that one write fail. The plist comes
    // earlier in the plan, so it is in place by then.
    ASSERT_TRUE(QDir(second.path()).mkdir(profileName));
    panels.openAnswers = {QStringList{second.path()}};
    box(QStringLiteral("export.format.mobileconfig"))->click();
    sheet->save();
    ASSERT_TRUE(sheet->saveResult()->failed);
    EXPECT_TRUE(sheet->saveResult()->text().startsWith(QStringLiteral("Export failed: ")))
        << sheet->saveResult()->text().toStdString();
    EXPECT_TRUE(sheet->saveResult()->text().contains(profileName));
    EXPECT_TRUE(QFile::exists(second.filePath(plistName)));
    EXPECT_TRUE(shows(QStringLiteral("export.result")));
}

TEST_F(PreflightExportSheetTest, AFileThatCannotBeWrittenWholeFailsTheExportAndKeepsTheOldOne) {
    const QString plistName = QStringLiteral("com.jamf.setupmanager.plist");
    WriteFault::forEachKind([&](WriteFault& fault) {
        open();
        // A click toggles the box, so it is made only when the box is ticked. Either way the
        // profile is left out and the plist is the file whose write fails.
        if (box(QStringLiteral("export.format.mobileconfig"))->isChecked())
            box(QStringLiteral("export.format.mobileconfig"))->click();
        const QString old = fault.put(plistName, "the old plist");
        panels.openAnswers = {QStringList{fault.folder()}};
        // Armed only after the old file has been put in place and disarmed before anything is
        // checked, so the save alone runs under the fault.
        fault.arm(64);
        sheet->save();
        fault.disarm();
        ASSERT_TRUE(sheet->saveResult());
        EXPECT_TRUE(sheet->saveResult()->failed);
        EXPECT_TRUE(sheet->saveResult()->text().contains(fault.reason()))
            << sheet->saveResult()->text().toStdString();
        EXPECT_TRUE(shows(QStringLiteral("export.result")));
        EXPECT_EQ(WriteFault::bytesOf(old), "the old plist");
    });
}

// The files go one by one, each whole: when the second meets a real fault, the first is
// in place and new, the second keeps its old bytes, and the message names both.
TEST_F(PreflightExportSheetTest, AnExportThatFailsPartWayNamesWhatItWroteAndWhatNot) {
    WriteFault fault(WriteFault::Kind::fileSizeLimit);
    if (!fault.ready())
        GTEST_SKIP();
    open();
    // The added format gives at least three planned files: one written, one that fails and one
    // that is not reached.
    sheet->setFormat(ExportFormat::jamfSchema, true);
    const QList<ExportPlanner::File> planned =
        ExportPlanner::files(model, sheet->domains(), sheet->formats());
    ASSERT_GE(planned.size(), 3);
    // The limit used below is the exact size of the first file. With 900 and 1200 bytes, a limit
    // of 900 lets the first through and stops the second, so the test depends on this order of
    // sizes.
    ASSERT_LT(planned[0].data.size(), planned[1].data.size());
    const QString second = fault.put(planned[1].name, "the old second file");
    panels.openAnswers = {QStringList{fault.folder()}};
    fault.arm(rlim_t(planned[0].data.size()));
    sheet->save();
    fault.disarm();
    ASSERT_TRUE(sheet->saveResult());
    EXPECT_TRUE(sheet->saveResult()->failed);
    EXPECT_EQ(sheet->saveResult()->names, QStringList{planned[0].name});
    QStringList rest;
    for (qsizetype i = 1; i < planned.size(); ++i)
        rest << planned[i].name;
    EXPECT_EQ(
        sheet->saveResult()->text(),
        QStringLiteral("Export failed: The file “%1” couldn’t be saved in the folder “%2”: %3. Written: %4. "
                       "Not written: %5.")
            .arg(planned[1].name, QFileInfo(fault.folder()).fileName(), fault.reason(), planned[0].name,
                 rest.join(", ")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("export.result"))->text(), sheet->saveResult()->text());
    EXPECT_EQ(WriteFault::bytesOf(fault.path(planned[0].name)), planned[0].data);
    EXPECT_EQ(WriteFault::bytesOf(second), "the old second file");
    // Files after the failing one must not be tried at all, even where they would fit under the
    // limit.
    for (qsizetype i = 2; i < planned.size(); ++i)
        EXPECT_FALSE(QFile::exists(fault.path(planned[i].name))) << planned[i].name.toStdString();
}

// A display name long enough to be cut still gives three profiles of their own, and a
// second export into the same folder replaces them.
TEST_F(PreflightExportSheetTest, ALongDisplayNameExportsAgainIntoTheSameFolder) {
    QTemporaryDir dir;
    ProfileMetadata metadata = model.metadata();
    // The character takes three bytes in UTF-8, so 90 of them make 270 bytes, more than the 255
    // that common file systems allow for a name. The cut must leave the part that tells the three
    // domains' profiles apart.
    metadata.displayName = QString(90, QChar(0x6F22));
    model.setMetadata(metadata);
    open();
    sheet->setDomain(Domain::setupChecklist, true);
    sheet->setDomain(Domain::welcome, true);
    panels.openAnswers = {QStringList{dir.path()}, QStringList{dir.path()}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sheet->save();
        ASSERT_TRUE(sheet->saveResult());
        EXPECT_FALSE(sheet->saveResult()->failed) << sheet->saveResult()->text().toStdString();
    }
    // Three profiles after two rounds means that the second round hit the same names. Hidden files
    // are listed as well, so a leftover temporary file would show in the comparison below.
    const QStringList profiles =
        QDir(dir.path()).entryList({QStringLiteral("*.mobileconfig")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(profiles.size(), 3) << profiles.join(" | ").toStdString();
    QStringList names = sheet->saveResult()->names;
    // The result names files in the order they were written, while the folder is listed by name,
    // so they are sorted before comparing.
    names.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), names);
}

TEST_F(PreflightExportSheetTest, EveryDismissalClearsTheRequestAndTakesTheBrandingSheetAlong) {
    QWidget window;
    window.show();
    for (const char* how : {"escape", "close", "branding then escape"}) {
        SCOPED_TRACE(how);
        editor.setShowPreflight(true);
        // Created on the heap with a parent and set to delete itself on close, unlike the
        // fixture's own sheet, so open(), child() and shows() do not apply to it.
        auto* shown = new PreflightExportSheet(model, editor, InstallomatorCatalog::shared(), panels,
                                               packaging(), &window);
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->open();
        EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
        QPointer<BrandingPackageSheet> branding;
        if (QString::fromLatin1(how).startsWith(QLatin1String("branding"))) {
            shown->findChild<QAbstractButton*>(QStringLiteral("export.branding"))->click();
            branding = shown->brandingSheet();
            ASSERT_TRUE(branding);
            EXPECT_TRUE(branding->isVisible());
            EXPECT_EQ(branding->windowModality(), Qt::WindowModal);
        }
        if (QString::fromLatin1(how) == QLatin1String("close"))
            shown->findChild<QAbstractButton*>(QStringLiteral("export.close"))->click();
        else
            QTest::keyClick(shown, Qt::Key_Escape);
        EXPECT_FALSE(shown->isVisible());
        EXPECT_FALSE(editor.showPreflight());
        // The pointer may already be null, because the branding sheet was never opened or is gone,
        // and both count as not visible.
        EXPECT_FALSE(branding && branding->isVisible());
        // No event loop runs here, so the deferred deletion has to be delivered by hand. That is
        // also why shown could still be read after closing. Each sheet is gone before the next
        // round begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// In a real window the tab change clears the selection; the jump's delayed
// selection has to land after that, and the sheet the window opened goes.
TEST_F(PreflightExportSheetTest, JumpFromTheWindowsSheetToTheOtherTabKeepsTheSelection) {
    // This test has its own document, model and editor state. From the fixture it needs the
    // captured scheduler, so it can inspect the state before the delayed selection and run it at a
    // chosen moment.
    PlumoraDocument document;
    ContentView view(document.model(), Composition::editorServices(), Composition::debugRunners(),
                     BrandingPackaging::real());
    view.show();
    ProjectModel& project = document.model();
    project.setSetupManager(ConfigDict{
        {QStringLiteral("enrollmentActions"), ConfigValue(ConfigArray{ConfigValue(unlabelledAction)})}});
    // The issue belongs to Setup Manager, so starting on the checklist tab forces the delayed
    // path. Setting the request on the editor is what makes the window open its sheet.
    project.setActiveTab(ProductTab::setupChecklist);
    view.editor().setShowPreflight(true);
    auto* shown = qobject_cast<PreflightExportSheet*>(view.preflightSheet());
    ASSERT_TRUE(shown);
    auto* card = shown->findChild<QAbstractButton*>(QStringLiteral("preflight.issue"));
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->isEnabled());
    card->click();
    EXPECT_EQ(project.activeTab(), ProductTab::setupManager);
    EXPECT_FALSE(view.editor().showPreflight());
    runPending();
    // The project holds a single action, so the issue's index is 0. An empty selection here would
    // mean that the tab change had wiped it after the jump.
    EXPECT_EQ(view.editor().selectedAction(), 0);
    EXPECT_EQ(view.editor().openSetupManagerSection(), QStringLiteral("actions"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.preflightSheet(), nullptr);
}

} // namespace

namespace {

TEST_F(PreflightExportSheetTest, AControlCharacterInAProfileFieldIsRefusedWhereItIsTyped) {
    open();
    auto* organization = child<QLineEdit>(QStringLiteral("export.organization"));
    QTest::keyClicks(organization, QStringLiteral("Bris"));
    EXPECT_EQ(model.metadata().organization, QStringLiteral("Bris"));
    // A pasted or typed control character: the edit does not take, and the field is named.
    organization->insert(QStringLiteral("\u0007"));
    EXPECT_EQ(model.metadata().organization, QStringLiteral("Bris"));
    EXPECT_EQ(organization->text(), QStringLiteral("Bris"));
    ASSERT_TRUE(shows(QStringLiteral("export.metadataError")));
    EXPECT_EQ(
        child<QLabel>(QStringLiteral("export.metadataError"))->text(),
        QStringLiteral("“Organization” holds the control character U+0007, which a property list cannot "
                       "carry."));
    // The letters continue after "Bris" and give "Brisvale", so putting the text back must leave
    // the cursor at its end. The accepted edit also takes the error away.
    QTest::keyClicks(organization, QStringLiteral("vale"));
    EXPECT_EQ(model.metadata().organization, QStringLiteral("Brisvale"));
    EXPECT_FALSE(shows(QStringLiteral("export.metadataError")));
}

TEST_F(PreflightExportSheetTest, AnEmptyPlanCannotBeSavedAndSaysSo) {
    model.setActiveTab(ProductTab::setupChecklist);
    open(); // Setup Checklist and Welcome: plist, profile and the support profile
    // From two domains and three formats, these clicks leave Setup Manager with only the support
    // profile. Neither set is empty, yet no file comes out of the pair.
    box(QStringLiteral("export.format.plist"))->click();
    box(QStringLiteral("export.format.mobileconfig"))->click();
    box(QStringLiteral("export.domain.com.jamf.setupchecklist"))->click();
    box(QStringLiteral("export.domain.com.jamf.setup.welcome"))->click();
    box(QStringLiteral("export.domain.com.jamf.setupmanager"))->click();
    // The support profile stays chosen but counts only with Setup Checklist.
    EXPECT_EQ(sheet->formats(), QSet<ExportFormat>{ExportFormat::checklistSupport});
    EXPECT_EQ(sheet->domains(), QSet<Domain>{Domain::setupManager});
    EXPECT_FALSE(saveEnabled());
    ASSERT_TRUE(shows(QStringLiteral("export.result")));
    EXPECT_EQ(child<QLabel>(QStringLiteral("export.result"))->text(),
              QStringLiteral("Nothing to export for the chosen domains and formats."));
    QTemporaryDir dir;
    panels.openAnswers = {QStringList{dir.path()}};
    // Called directly, since the disabled button would swallow a click. A folder is ready to be
    // chosen, so the empty folder and the absent result show that save() itself refuses an empty
    // plan.
    sheet->save();
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_FALSE(sheet->saveResult());

    // Adding Setup Checklist makes the ticked support profile count again, so one click is enough
    // to turn an empty plan into one that can be saved.
    box(QStringLiteral("export.domain.com.jamf.setupchecklist"))->click();
    EXPECT_TRUE(saveEnabled());
    EXPECT_FALSE(shows(QStringLiteral("export.result")));
}

TEST_F(PreflightExportSheetTest, AProfileFieldThatCannotBeWrittenBlocksTheExport) {
    ProfileMetadata metadata = model.metadata();
    metadata.displayName = QStringLiteral("Lab\u0001"); // e.g. from a project saved by an older build
    // Set on the model directly, because the sheet's own field would refuse the character. There
    // is no domain issue here, so the blocking note has to take the profile fields into account as
    // well.
    model.setMetadata(metadata);
    open();
    EXPECT_FALSE(saveEnabled());
    EXPECT_TRUE(shows(QStringLiteral("export.blockingNote")));
}

} // namespace

namespace {

TEST_F(PreflightExportSheetTest, EveryChoiceShowsItsWholeLabelInTheSheetsWidth) {
    // The longest format title sits beside the domains in a sheet of fixed width.
    model.setActiveTab(ProductTab::setupChecklist);
    open().show();
    QApplication::processEvents();
    const QList<QCheckBox*> boxes = sheet->findChildren<QCheckBox*>();
    // Three domains and four formats. A new choice of either kind changes this number.
    ASSERT_EQ(boxes.size(), 7);
    for (QCheckBox* b : boxes) {
        const int text = b->fontMetrics().horizontalAdvance(b->text());
        // The size hint has room for the tick box besides the text, so it must exceed the bare
        // text width. A box at least as wide as its hint has not been squeezed by the layout.
        EXPECT_GT(b->sizeHint().width(), text) << b->text().toStdString();
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        // Keeps 20 pixels free at the right edge: in a sheet 520 wide, no box may reach past 500.
        EXPECT_LE(b->mapTo(sheet.get(), QPoint(b->width(), 0)).x(), sheet->width() - 20)
            << b->text().toStdString();
    }
}

} // namespace
