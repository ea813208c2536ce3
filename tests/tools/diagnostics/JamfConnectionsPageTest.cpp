#include "tools/diagnostics/pages/JamfConnectionsPage.h"
#include "toolkit/JamfConnectionPicker.h"

#include "jamf_settings/JamfProSettingsTab.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "support/InMemoryVault.h"
#include "support/TestToolContext.h"
#include "toolkit/ToolContext.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class JamfConnectionsPageTest : public ::testing::Test {
protected:
    JamfConnectionsPageTest()
        : defaults(dir.filePath(QStringLiteral("defaults.plist"))),
          store(defaults, std::nullopt, vault, JamfProClient::sharedSession()) {}

    JamfProConnection saved(const QString& id, const QString& name, const QString& url) {
        JamfProConnection c;
        c.id = id;
        c.name = name;
        c.serverURL = url;
        store.add(c);
        return c;
    }
    static QString mark(const QWidget* page, const QString& name) {
        // Rebuilt rows leave their old widgets to a later deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* button = page->findChild<QToolButton*>(QStringLiteral("jamf.makeActive.") + name);
        return button ? button->accessibleDescription() : QStringLiteral("missing");
    }

    QTemporaryDir dir;
    InMemoryVault vault;
    UserDefaults defaults;
    JamfProConnections store;
    TestToolContext tools;
    const ToolContext context = makeContext();

private:
    ToolContext makeContext() {
        tools.defaults = &defaults;
        tools.connections = &store;
        return tools.context(QStringLiteral("jamfConnections"), QStringLiteral("Jamf Pro Connections"));
    }
};

TEST_F(JamfConnectionsPageTest, ShowsTheSettingsEditorOnTheContextsStoreAndWhereSecretsLive) {
    saved(QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"), QStringLiteral("Production"),
          QStringLiteral("prod.example.com"));
    JamfConnectionsPage page(context);
    page.resize(900, 900);
    page.show();
    ASSERT_NE(page.editor(), nullptr);
    EXPECT_EQ(page.editor()->height(), 560);
    EXPECT_EQ(mark(&page, QStringLiteral("Production")), QStringLiteral("active"));
    auto* note = page.findChild<QLabel*>(QStringLiteral("jamfConnections.note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Add as many servers as you need and tick the one to use. Client "
                                           "secrets are kept in your Keychain, never in a file."));
    EXPECT_EQ(note->textFormat(), Qt::PlainText);
}

TEST_F(JamfConnectionsPageTest, PlusOnThePageSavesNothingAndTheLookupPickerOffersNoEmptyServer) {
    JamfConnectionsPage page(context);
    page.resize(900, 900);
    page.show();
    JamfConnectionPicker picker(store);
    page.findChild<QToolButton*>(QStringLiteral("jamf.add"))->click();
    EXPECT_TRUE(store.connections().isEmpty());
    EXPECT_FALSE(store.activeID().has_value());
    ASSERT_EQ(picker.count(), 1);
    EXPECT_EQ(picker.itemText(0), QStringLiteral("No connections"));
}

TEST_F(JamfConnectionsPageTest, PageAndPickerFollowEachOtherThroughTheStore) {
    const auto a = saved(QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001"), QStringLiteral("Production"),
                         QStringLiteral("prod.example.com/"));
    const auto b = saved(QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002"), QStringLiteral("Lab"),
                         QStringLiteral("https://lab.example.com/JSSResource"));
    JamfConnectionsPage page(context);
    page.show();
    JamfConnectionPicker picker(store);

    // Picked on another page: the editor's mark moves.
    picker.setCurrentIndex(1);
    emit picker.activated(1);
    EXPECT_EQ(store.activeID(), b.id);
    EXPECT_EQ(mark(&page, QStringLiteral("Lab")), QStringLiteral("active"));
    EXPECT_EQ(mark(&page, QStringLiteral("Production")), QStringLiteral("inactive"));

    // Ticked on the page: the picker follows.
    page.findChild<QToolButton*>(QStringLiteral("jamf.makeActive.Production"))->click();
    EXPECT_EQ(picker.currentText(), QStringLiteral("Production  (prod.example.com)"));

    // Removing the active one makes the first remaining active; removing the last leaves none.
    page.editor()->remove(a);
    EXPECT_EQ(store.activeID(), b.id);
    EXPECT_EQ(picker.currentText(), QStringLiteral("Lab  (lab.example.com)"));
    page.editor()->remove(b);
    EXPECT_FALSE(store.activeID());
    EXPECT_EQ(picker.currentText(), QStringLiteral("No connections"));
}

} // namespace
