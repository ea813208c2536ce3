#include "toolkit/FilePanels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// Off a Mac an application bundle is a plain folder; the system panel must still let
// several of them be chosen as items, as the Mac's panel does.
TEST(FilePanels, SeveralApplicationBundlesAreChosenAsItems) {
#ifdef Q_OS_MACOS
    GTEST_SKIP() << "the Mac's own panel treats bundles as items";
#endif
    QTemporaryDir dir;
    for (const char* name : {"One.app/Contents", "Two.app/Contents"})
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QString::fromLatin1(name))));
    FilePanels::OpenRequest request = FilePanels::applications(QStringLiteral("Choose Apps"), true);
    request.directory = dir.path();
    EXPECT_EQ(request.nameFilters, QStringList{"Applications (*.app)"});

    bool extended = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        extended = list && list->selectionMode() == QAbstractItemView::ExtendedSelection;
        // What the panel's name field holds after a selection of two items.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("\"One.app\" \"Two.app\""));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QStringList> chosen = FilePanels::system().open(nullptr, request);
    EXPECT_TRUE(extended) << "the panel's list allows several items";
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (QStringList{dir.filePath("One.app"), dir.filePath("Two.app")}));
}

// What a request asks of the system panels reaches the panel the user sees: a folder-only
// open with its own accept button, and a save in the given folder that adds the suffix.
TEST(FilePanels, TheSystemPanelsShowWhatTheRequestAsks) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Out"))));

    FilePanels::OpenRequest open;
    open.title = QStringLiteral("Choose the folder");
    open.directory = dir.path();
    open.foldersOnly = true;
    open.acceptLabel = QStringLiteral("Export");
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        asked = dialog->fileMode() == QFileDialog::Directory &&
                dialog->testOption(QFileDialog::ShowDirsOnly) &&
                dialog->labelText(QFileDialog::Accept) == QStringLiteral("Export");
        dialog->selectFile(dir.filePath(QStringLiteral("Out")));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QStringList> folder = FilePanels::system().open(nullptr, open);
    EXPECT_TRUE(asked) << "a folder-only panel with the accept label";
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, QStringList{dir.filePath(QStringLiteral("Out"))});

    FilePanels::SaveRequest save;
    save.title = QStringLiteral("Save");
    save.proposedName = QStringLiteral("Branding");
    save.directory = dir.path();
    save.nameFilters = {QStringLiteral("Installer packages (*.pkg)")};
    save.defaultSuffix = QStringLiteral("pkg");
    QString shownFolder;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QString> path = FilePanels::system().save(nullptr, save);
    EXPECT_EQ(shownFolder, QDir(dir.path()).absolutePath());
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, dir.filePath(QStringLiteral("Branding.pkg")));

    // Cancelled: none.
    QTimer::singleShot(0, [] { QMetaObject::invokeMethod(QApplication::activeModalWidget(), "reject"); });
    EXPECT_FALSE(FilePanels::system().save(nullptr, save));
}
