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
