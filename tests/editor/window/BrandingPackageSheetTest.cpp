/*
 * Drives the branding package sheet through its widgets and public state, with scripted file
 * panels and a build function that records requests instead of writing a package. A test puts
 * paths into the Setup Manager configuration, opens the sheet, waits until the signing identities
 * have arrived, and then looks rows and buttons up by object name. Choosing a file fills the
 * sheet's map from configured path to local source, and a build hands that map on in a request.
 * The fixture owns the model, the panels, the recorded requests and the failure text that the
 * callbacks use, so the sheet has to go before them.
 */
#include "editor/window/BrandingPackageSheet.h"
#include "editor/window/PreflightExportSheetCard.h"
#include "look/ElidedLabel.h"
#include "look/Tokens.h"
#include "model/ProjectModel.h"
#include "support/IconSourceForms.h"
#include "support/ModelPrinters.h"
#include "support/ScriptedPanels.h"
#include "support/StandardDefaults.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using BrandingPackageBuilder::BuildRequest;

// Holds one sheet together with everything its callbacks reach through `this`. Members are
// destroyed in reverse order of declaration, so `requests`, `mutex`, `failure` and `panels` would
// go before `sheet` if TearDown did not release it first.
class BrandingPackageSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from cleared defaults, so settings stored by an earlier test can't change what
        // the sheet or the model reads.
        clearStandardDefaults();
        present = dir.filePath(QStringLiteral("present.png"));
        // The file has to exist but need not be a picture: a row counts as resolved once its path
        // is found on disk. The drawing test brings a real image of its own.
        QFile f(present);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not really a png");
    }
    // Destroys the sheet while the panels, the mutex and the request list captured by its
    // callbacks are still alive.
    void TearDown() override { sheet.reset(); }

    // One identity in the keychain; the build records what it was asked and fails
    // while `failure` is set.
    BrandingPackaging packaging() {
        // The three members are the identity lookup, the build and the missing tool check. The
        // last is left empty here; the pkgbuild test fills it with the real one.
        return {[] { return QStringList{QStringLiteral("Developer ID Installer: Acme (AB12)")}; },
                [this](const BuildRequest& request) {
                    // The lock keeps the append and the read of `failure` together should the
                    // build run on another thread. Tests read `requests` after building() has
                    // turned false, and set `failure` before they click.
                    QMutexLocker lock(&mutex);
                    requests.append(request);
                    // The request is recorded before the throw, so a failed build still leaves an
                    // entry behind.
                    if (failure)
                        throw BrandingPackageBuilder::BuildError(*failure);
                    return QStringLiteral("ok");
                },
                {}};
    }

    // Creates the sheet and returns once the identity list is filled, because the signing menu
    // gets its second entry from it. After 5 seconds without identities the expectation fails, but
    // the sheet is still returned.
    BrandingPackageSheet& open() {
        sheet = std::make_unique<BrandingPackageSheet>(model, panels, packaging());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !sheet->identities().isEmpty(); }, 5000));
        return *sheet;
    }
    // Replaces the whole Setup Manager configuration with two file references. Different paths
    // give two rows, icon first and background second; the same path twice ends up as a single
    // source in the build request.
    void referTo(const QString& icon, const QString& background) {
        model.setSetupManager(ConfigDict{{QStringLiteral("icon"), ConfigValue(icon)},
                                         {QStringLiteral("background"), ConfigValue(background)}});
    }
    // Looks the button up on each call and needs a sheet to exist, since `sheet` is dereferenced
    // unchecked.
    QAbstractButton* buildButton() const {
        return sheet->findChild<QAbstractButton*>(QStringLiteral("branding.build"));
    }
    QList<SheetCard*> rows() const { return sheet->findChildren<SheetCard*>(QStringLiteral("branding.row")); }
    // Clicks Build and waits up to 5 seconds for the build to end. It needs a save answer queued
    // in `panels`; otherwise the panel counts as cancelled, no build starts and the wait returns
    // at once with nothing recorded.
    void buildAndWait() {
        buildButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !sheet->building(); }, 5000));
    }

    QTemporaryDir dir;
    QString present;
    ProjectModel model;
    std::unique_ptr<BrandingPackageSheet> sheet;
    ScriptedPanels panels;
    // Empty means the build succeeds; otherwise its text becomes the message of the thrown
    // BuildError.
    std::optional<QString> failure;
    QMutex mutex;
    QList<BuildRequest> requests;
};

TEST_F(BrandingPackageSheetTest, NoLocalPathsShowsTheEmptyTextAndCannotBuild) {
    open();
    // The sheet isn't shown here, so isVisible() would be false for its children whatever their
    // state. isVisibleTo() asks whether the widget would appear if the sheet did.
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("branding.empty"))->isVisibleTo(sheet.get()));
    EXPECT_FALSE(sheet->findChild<QWidget*>(QStringLiteral("branding.list"))->isVisibleTo(sheet.get()));
    EXPECT_FALSE(buildButton()->isEnabled());
    auto* signing = sheet->findChild<QComboBox*>(QStringLiteral("branding.signing"));
    // One entry for leaving the package unsigned plus the single identity from packaging().
    ASSERT_EQ(signing->count(), 2);
    EXPECT_EQ(signing->itemText(0), QStringLiteral("Unsigned (sign later)"));
    EXPECT_EQ(sheet->width(), 560);
}

TEST_F(BrandingPackageSheetTest, FilesAlreadyOnThisMacResolveTheirRowsAndChoosingResolvesTheRest) {
    // The fixture's address goes into the name to make it very unlikely that such a file exists on
    // the machine running the test.
    const QString missing =
        QStringLiteral("/Library/Brisvale/nowhere-") + QString::number(qintptr(this)) + ".png";
    referTo(present, missing);
    open();
    ASSERT_EQ(rows().size(), 2);
    // The key is the path written in the configuration and the value the local file to pack. A
    // path that already exists locally is its own source, so key and value are equal here.
    EXPECT_EQ(sheet->sources().value(present), present);
    EXPECT_FALSE(sheet->sources().contains(missing));
    // One of two rows has a source, which is not enough to build.
    EXPECT_FALSE(buildButton()->isEnabled());

    // Collects what a reader of the row would see: hidden labels are skipped, and an elided label
    // gives its full text, since its text() may have lost the middle of a long path.
    auto texts = [this](int row) {
        QStringList out;
        for (QLabel* l : rows()[row]->findChildren<QLabel*>())
            if (l->isVisibleTo(rows()[row])) {
                auto* elided = qobject_cast<ElidedLabel*>(l);
                out.append(elided ? elided->fullText() : l->text());
            }
        return out;
    };
    auto chooseButton = [this](int row) {
        return rows()[row]->findChild<QAbstractButton*>(QStringLiteral("branding.choose"));
    };
    EXPECT_TRUE(texts(0).contains(QStringLiteral("from ") + present));
    EXPECT_TRUE(texts(0).contains(QStringLiteral("Setup Manager · icon")));
    EXPECT_EQ(chooseButton(0)->text(), QStringLiteral("Change…"));
    EXPECT_EQ(chooseButton(1)->text(), QStringLiteral("Choose…"));
    // Warning colour at half strength marks a row that still lacks its file; the border must
    // differ again once one is chosen.
    EXPECT_EQ(rows()[1]->borderColor(), Tokens::withOpacity(Tokens::warning(), 0.5));

    // A cancelled panel changes nothing; a chosen file resolves the row.
    chooseButton(1)->click();
    // No answer is queued yet, so the scripted panel acts as cancelled while still recording how
    // it was asked.
    ASSERT_EQ(panels.opened.size(), 1);
    EXPECT_EQ(panels.opened[0].title, QStringLiteral("Choose the file for ") + missing);
    EXPECT_FALSE(panels.opened[0].folders || panels.opened[0].multiple);
    EXPECT_FALSE(sheet->sources().contains(missing));
    // The outer list holds one answer per panel call, the inner one the files picked in that call.
    panels.openAnswers = {QStringList{present}};
    chooseButton(1)->click();
    // The configured path stays the key and the chosen file becomes its source, so a package can
    // carry a local file for a path that doesn't exist here.
    EXPECT_EQ(sheet->sources().value(missing), present);
    EXPECT_EQ(chooseButton(1)->text(), QStringLiteral("Change…"));
    EXPECT_NE(rows()[1]->borderColor(), Tokens::withOpacity(Tokens::warning(), 0.5));
    EXPECT_TRUE(buildButton()->isEnabled());
}

// A row shows the chosen file as the configuration will draw it, at 28 points: a picture in
// the rounded square, a file that is no picture (a PDF, say) as the "?" placeholder, and the
// photo symbol in the accent while nothing is chosen.
TEST_F(BrandingPackageSheetTest, ARowShowsTheChosenFileAsTheConfigurationDrawsIt) {
    IconSourceForms forms;
    const QString pdf = dir.filePath(QStringLiteral("Terms.pdf"));
    {
        // The inner scope closes the file, which flushes its bytes to disk before the sheet reads
        // it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
    }
    const QString first =
        QStringLiteral("/Library/Brisvale/nowhere-a-") + QString::number(qintptr(this)) + ".png";
    const QString second =
        QStringLiteral("/Library/Brisvale/nowhere-b-") + QString::number(qintptr(this)) + ".pdf";
    referTo(first, second);
    open();
    ASSERT_EQ(rows().size(), 2);
    const auto icon = [this](int row) {
        return rows()[row]->findChild<QWidget*>(QStringLiteral("branding.icon"));
    };
    // The accent depends on light or dark mode, so it is taken for the palette the sheet really
    // has.
    const QColor accent = Tokens::accent(Tokens::isDark(sheet->palette()));
    // For the unresolved row the shared comparison is enough, so the extra pixel check does
    // nothing.
    const auto nothing = [](const QImage&, const QColor&) {};
    IconSourceForms::expectDraws(icon(0), {"unresolved", ConfigValue(), "symbol:photo", nothing}, 28, accent);

    // Answers are used in the order of the clicks below: row 0 gets the picture, row 1 the PDF.
    panels.openAnswers = {QStringList{forms.imageFile()}, QStringList{pdf}};
    for (int row : {0, 1})
        rows()[row]->findChild<QAbstractButton*>(QStringLiteral("branding.choose"))->click();
    // In a 28 point image the pixel at 14, 14 is the centre and must show the file's red, while
    // the corner at 0, 0 must be nearly transparent, with an alpha below 40 of 255.
    const auto clipped = [](const QImage& image, const QColor&) {
        EXPECT_TRUE(
            IconSourceForms::near(image.pixelColor(14, 14), QColor::fromRgba(IconSourceForms::fileRed)));
        EXPECT_LT(image.pixelColor(0, 0).alpha(), 40) << "the picture is cut to the rounded square";
    };
    IconSourceForms::expectDraws(
        icon(0), {"picture", ConfigValue(forms.imageFile()), forms.imageFile(), clipped}, 28, accent);
    const auto questionMark = [](const QImage& image, const QColor&) {
        // A point at mid-width near the top edge, where the square's own colour is sampled rather
        // than the middle of the sign.
        const QColor square = image.pixelColor(14, 3);
        EXPECT_GT(square.alpha(), 0) << "the placeholder's square";
        // Grey means the three channels nearly agree: 120, 121, 123 gives 3 + 2 = 5 and passes,
        // while 120, 121, 130 gives 10 + 9 = 19 and fails.
        EXPECT_LE(qAbs(square.red() - square.blue()) + qAbs(square.green() - square.blue()), 6) << "in grey";
    };
    IconSourceForms::expectDraws(icon(1), {"pdf", ConfigValue(pdf), pdf, questionMark}, 28, accent);
}

TEST_F(BrandingPackageSheetTest, ALongPathGivesUpItsMiddleNotTheSheetsWidth) {
    // 9 + 300 + 9 = 318 characters without a space, so word wrapping could not shorten it and an
    // unelided label would ask for far more than 560 pixels.
    const QString longPath =
        QStringLiteral("/Library/") + QString(300, QLatin1Char('x')) + QStringLiteral("/logo.png");
    referTo(longPath, present);
    open().show();
    // The elided text depends on the label's final width, so the layout has to settle before it is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(sheet->width(), 560);
    auto* path = rows()[0]->findChild<ElidedLabel*>(QStringLiteral("branding.targetPath"));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->fullText(), longPath);
    EXPECT_TRUE(path->text().startsWith(QStringLiteral("/Library/")));
    EXPECT_TRUE(path->text().endsWith(QStringLiteral("/logo.png")));
    EXPECT_TRUE(path->text().contains(QChar(0x2026)));
    EXPECT_LE(path->width(), 560);
}

TEST_F(BrandingPackageSheetTest, ProposedNameComesFromTheOrganization) {
    // An absent organization drops its part of the name along with the space after it. A slash
    // would split the file name, so it becomes a dash. A lone space is not empty and is kept,
    // hence two spaces before "Branding".
    const QList<std::pair<QString, QString>> cases{
        {QString(), QStringLiteral("00-Branding.pkg")},
        {QStringLiteral("Acme"), QStringLiteral("00-Acme Branding.pkg")},
        {QStringLiteral("A/B"), QStringLiteral("00-A-B Branding.pkg")},
        {QStringLiteral(" "), QStringLiteral("00-  Branding.pkg")},
    };
    for (const auto& [organization, name] : cases) {
        model.updateMetadata([&](ProfileMetadata& m) { m.organization = organization; });
        // A temporary sheet per case is enough: the name comes from the model and doesn't wait for
        // the identities.
        EXPECT_EQ(BrandingPackageSheet(model, panels, packaging()).proposedFileName(), name);
    }
}

TEST_F(BrandingPackageSheetTest, BuildPassesTheRequestAndReportsSignedOrUnsigned) {
    referTo(present, present);
    // The identifier is the prefix followed by ".branding", so an empty prefix leaves the bare
    // ".branding" expected below.
    model.updateMetadata([](ProfileMetadata& m) { m.identifierPrefix.clear(); });
    open();
    // A cancelled save panel starts nothing.
    buildButton()->click();
    EXPECT_FALSE(sheet->building());
    ASSERT_EQ(panels.saved.size(), 1);
    EXPECT_EQ(panels.saved[0].proposedName, QStringLiteral("00-Branding.pkg"));
    EXPECT_EQ(panels.saved[0].defaultSuffix, QStringLiteral("pkg"));

    const QString destination = dir.filePath(QStringLiteral("out/00-Branding.pkg"));
    // Two answers for two builds, since the sheet asks where to save each time.
    panels.saveAnswers = {destination, destination};
    buildAndWait();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].identifier, QStringLiteral(".branding"));
    EXPECT_EQ(requests[0].version, QStringLiteral("1.0"));
    EXPECT_FALSE(requests[0].signingIdentity);
    EXPECT_EQ(requests[0].destination, destination);
    // Icon and background name the same path, and a map holds a key once, so two references give
    // one source.
    EXPECT_EQ(requests[0].sources, (QMap<QString, QString>{{present, present}}));
    ASSERT_TRUE(sheet->result());
    EXPECT_FALSE(sheet->isError());
    EXPECT_TRUE(sheet->result()->startsWith(
        QStringLiteral("Wrote 00-Branding.pkg (unsigned). Add it to the PreStage")));

    // Index 0 is the unsigned choice, so index 1 is the first identity; its name must reach the
    // request unchanged.
    sheet->findChild<QComboBox*>(QStringLiteral("branding.signing"))->setCurrentIndex(1);
    buildAndWait();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].signingIdentity, QStringLiteral("Developer ID Installer: Acme (AB12)"));
    EXPECT_TRUE(sheet->result()->startsWith(QStringLiteral("Wrote 00-Branding.pkg (signed).")));
}

// With this system's own check, which finds no pkgbuild here, the sheet says so before it
// asks where to save a package it could never write.
TEST_F(BrandingPackageSheetTest, AMissingPkgbuildIsSaidBeforeTheSavePanel) {
    if (PackageTools::isAvailable(PackageTools().pkgbuild))
        GTEST_SKIP() << "this system has pkgbuild";
    referTo(present, present);
    BrandingPackaging withRealCheck = packaging();
    // Just the tool check is the real one. The build still records, which lets the empty
    // `requests` below prove that it was not called.
    withRealCheck.missingTool = BrandingPackaging::real().missingTool;
    sheet = std::make_unique<BrandingPackageSheet>(model, panels, withRealCheck);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sheet->identities().isEmpty(); }, 5000));
    // An answer is ready, so if the panel were asked the build would go ahead and the checks below
    // would notice.
    panels.saveAnswers = {dir.filePath(QStringLiteral("x.pkg"))};
    buildButton()->click();
    EXPECT_TRUE(panels.saved.isEmpty()) << "no save panel for a build that can't run";
    EXPECT_FALSE(sheet->building());
    EXPECT_TRUE(requests.isEmpty());
    ASSERT_TRUE(sheet->result());
    EXPECT_TRUE(sheet->isError());
    EXPECT_EQ(*sheet->result(), BrandingPackageBuilder::missingTool(false).value_or(QString()));
    EXPECT_TRUE(sheet->result()->contains(QStringLiteral(" was not found at ")));
    // The refusal doesn't lock the sheet: Build can be pressed again.
    EXPECT_TRUE(buildButton()->isEnabled());
}

TEST_F(BrandingPackageSheetTest, FailedBuildShowsTheErrorAndKeepsTheChoices) {
    referTo(present, present);
    open();
    panels.saveAnswers = {dir.filePath(QStringLiteral("x.pkg"))};
    // Set after opening and before the click, so the build throws this text and the sheet must
    // show it word for word.
    failure = QStringLiteral("pkgbuild failed (1): boom");
    buildAndWait();
    EXPECT_TRUE(sheet->isError());
    EXPECT_EQ(sheet->result(), QStringLiteral("pkgbuild failed (1): boom"));
    auto* result = sheet->findChild<QLabel*>(QStringLiteral("branding.result"));
    EXPECT_EQ(result->text(), *sheet->result());
    EXPECT_EQ(result->palette().color(QPalette::WindowText), Tokens::error());
    // The chosen sources survive the failure, so a second try needs no new choosing.
    EXPECT_EQ(sheet->sources().value(present), present);
    EXPECT_TRUE(buildButton()->isEnabled());
    EXPECT_EQ(buildButton()->text(), QStringLiteral("Build PKG…"));
}

// The error of a failed build takes room of its own: the file rows, the
// Signing row, the error and the buttons stay apart and whole.
TEST_F(BrandingPackageSheetTest, AFailedBuildsErrorPushesNothingUnderAnother) {
    // None of the files is on this Mac yet: each row gets its source from the chooser.
    model.setSetupManager(ConfigDict{{QStringLiteral("icon"), ConfigValue(dir.filePath("icon.png"))},
                                     {QStringLiteral("background"), ConfigValue(dir.filePath("back.png"))},
                                     {QStringLiteral("banner"), ConfigValue(dir.filePath("banner.png"))}});
    // One answer for each of the three rows; the same local file may serve several configured
    // paths.
    panels.openAnswers = {QStringList{present}, QStringList{present}, QStringList{present}};
    QWidget window;
    window.resize(900, 700);
    window.show();
    BrandingPackageSheet* shownSheet = BrandingPackageSheet::present(model, panels, packaging(), &window);
    sheet.reset(shownSheet);
    // The fixture's unique_ptr owns the sheet from here on. With delete on close left on, closing
    // it would free it a second time.
    shownSheet->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sheet->identities().isEmpty(); }, 5000));
    QApplication::processEvents();
    // Rows whose file is already known read "Change…", so the text picks out those that still need
    // one.
    for (QAbstractButton* choose : sheet->findChildren<QAbstractButton*>(QStringLiteral("branding.choose")))
        if (choose->text() == QStringLiteral("Choose…"))
            choose->click();
    panels.saveAnswers = {dir.filePath(QStringLiteral("x.pkg"))};
    failure = QStringLiteral("pkgbuild was not found at /usr/bin/pkgbuild. Building an installer package "
                             "needs macOS.");
    buildAndWait();
    QApplication::processEvents();
    ASSERT_TRUE(sheet->isError());
    // The widgets sit at different depths, so their rectangles are brought into the sheet's
    // coordinates before they are compared.
    const auto at = [this](const QWidget* w) {
        return QRect(w->mapTo(sheet.get(), QPoint(0, 0)), w->size());
    };
    auto* list = sheet->findChild<QScrollArea*>(QStringLiteral("branding.list"));
    // The viewport is the part of the list that can be seen. A row that needs scrolling would
    // reach beyond it.
    const QRect shown = at(list->viewport());
    const QList<SheetCard*> cards = rows();
    ASSERT_EQ(cards.size(), 3);
    for (SheetCard* row : cards)
        EXPECT_TRUE(shown.contains(at(row))) << "a file row is cut by the list's edge";
    const QWidget* signing = sheet->findChild<QWidget*>(QStringLiteral("branding.signing"));
    const QWidget* result = sheet->findChild<QWidget*>(QStringLiteral("branding.result"));
    const QWidget* close = sheet->findChild<QWidget*>(QStringLiteral("branding.close"));
    // QRect::bottom() is the last row inside the rectangle: an area at y 100 with height 50 ends
    // at 149, so a neighbour starting at 150 passes.
    EXPECT_LE(at(list).bottom(), at(signing).top());
    EXPECT_LE(at(signing).bottom(), at(result).top());
    EXPECT_LE(at(result).bottom(), at(close).top());
    EXPECT_LE(at(close).bottom(), sheet->height());
    auto* label = static_cast<const QLabel*>(result);
    // The message wraps, so the height it needs depends on its width; a label with less than that
    // would cut off its last line.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // `window` is a local and is destroyed before TearDown runs. Releasing the sheet here keeps
    // the pointer from outliving a sheet that goes down with its host window.
    sheet.reset();
}

} // namespace
