/*
 * Drops a picture file on a row of an ActionsSection and checks where the resulting icon address
 * ends up. The fixture joins the section to a stub server, an in-memory vault and a model holding
 * two items. dropIcon returns a task that uploads the picture and then writes its address into the
 * model, so the tests await it before looking, and two of them change the model while the upload
 * is still under way. Outcomes are read from the model, the section's drop status, the icon
 * library and the server's list of requests.
 */
#include "support/AwaitTask.h"
#include "support/EditorPickers.h"
#include "support/IconTestImages.h"
#include "support/InMemoryVault.h"
#include "support/JamfProStubServer.h"
#include "support/ModelPrinters.h"

#include "support/IconSourceForms.h"

#include "editor/core/EditorState.h"
#include "editor/fields/ActionEditor.h"
#include "editor/sidebars/ActionsSection.h"
#include "editor/sidebars/ItemRow.h"
#include "model/ProjectModel.h"
#include "platform/UserDefaults.h"
#include "services/IconDropStatus.h"
#include "services/IconLibraryStore.h"
#include "services/JamfProConnections.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IconDropOnRows : public ::testing::Test {
protected:
    void SetUp() override {
        connections.add({"AAAAAAAA-0000-4000-8000-000000000001", "Lab", server.baseURL(), server.clientID});
        // The secret is filed under the same ID as the connection, which ties the two together.
        vault.items.insert("AAAAAAAA-0000-4000-8000-000000000001", server.clientSecret);
        model.setItems({{{"label", "A"}, {"recon", ""}}, {{"label", "B"}, {"recon", ""}}},
                       Domain::setupManager);
        SidebarServices services(testPickers().context());
        services.connections = &connections;
        services.pickers.library = &library;
        section = std::make_unique<ActionsSection>(model, editor, services);
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(qRgb(200, 40, 40));
        png = dir.filePath("Badge.png");
        QFile f(png);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(IconTestImages::encoded(picture, "png"));
    }
    // Gives an empty string both for an item without an icon and for an index past the end, so a
    // test that expects an icon fails on the comparison instead of crashing.
    QString iconOf(int i) const {
        const std::optional<ConfigValue> icon = model.items(Domain::setupManager).value(i).value("icon");
        return icon ? icon->string() : QString();
    }

    // Declaration order matters: defaults and library take their paths from dir, connections
    // refers to defaults and vault, and section, declared after all the objects it uses, is
    // destroyed before them.
    QTemporaryDir dir;
    JamfProStubServer server;
    UserDefaults defaults{dir.filePath("defaults.plist")};
    InMemoryVault vault;
    JamfProConnections connections{defaults, std::nullopt, vault, JamfProClient::sharedSession()};
    IconLibraryStore library{dir.filePath("library.json")};
    ProjectModel model;
    EditorState editor;
    std::unique_ptr<ActionsSection> section;
    QString png;
};

TEST_F(IconDropOnRows, TheIconGoesToTheItemDroppedOn) {
    await(section->dropIcon(png, 1));
    EXPECT_TRUE(iconOf(0).isEmpty());
    EXPECT_EQ(iconOf(1), server.iconURL(1));
    // The new key goes after the existing ones, whose order must not change.
    EXPECT_EQ(model.items(Domain::setupManager).at(1).keys(), (QStringList{"label", "recon", "icon"}));
    EXPECT_FALSE(section->dropStatus()->message().has_value());
}

// The dropped picture's address becomes the item's icon, and the row and the action's
// editor show the picture itself, not the kind's symbol they showed before.
TEST_F(IconDropOnRows, TheRowAndTheEditorShowTheDroppedPicture) {
    // The section is on screen before the drop, so its row has to change its picture; the editor
    // below is created afterward and reads the address from the model.
    section->resize(360, 600);
    section->show();
    QCoreApplication::processEvents();
    await(section->dropIcon(png, 1));
    QCoreApplication::processEvents();
    const QString address = server.iconURL(1);
    ASSERT_EQ(iconOf(1), address);
    ASSERT_TRUE(IconSourceForms::downloaded(address));
    ActionEditor header(model, 1, testPickers().context());
    auto* row = section->findChild<ItemRow*>("actions.row.1");
    ASSERT_NE(row, nullptr);
    const QColor inventory("#30B0C7");
    const IconSourceForms::Form dropped{
        "dropped", ConfigValue(address), address, [](const QImage& image, const QColor&) {
            // The picture is 20 by 10, so fitting it whole into a square leaves bands above and
            // below; the centre pixel lies on the picture either way.
            const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
            EXPECT_TRUE(IconSourceForms::near(c, QColor(200, 40, 40), 12)) << qPrintable(c.name());
        }};
    IconSourceForms::expectDraws(row->findChild<QWidget*>("itemRow.icon"), dropped, 30, inventory);
    IconSourceForms::expectDraws(header.findChild<QWidget*>("action.icon"), dropped, 40, inventory);
}

// The task runs up to its first wait as soon as it is called, so the swap happens during the
// upload. B is then at 0, and using the remembered index 1 would give A the icon.
TEST_F(IconDropOnRows, AMovedItemIsFoundAgain) {
    QCoro::Task<> upload = section->dropIcon(png, 1);
    model.setItems({{{"label", "B"}, {"recon", ""}}, {{"label", "A"}, {"recon", ""}}}, Domain::setupManager);
    await(std::move(upload));
    EXPECT_EQ(iconOf(0), server.iconURL(1));
    EXPECT_TRUE(iconOf(1).isEmpty());
}

TEST_F(IconDropOnRows, AnEditedOrRemovedItemKeepsItsIconAndTheStatusSaysSo) {
    QCoro::Task<> upload = section->dropIcon(png, 1);
    model.setItems({{{"label", "A"}, {"recon", ""}}, {{"label", "B renamed"}, {"recon", ""}}},
                   Domain::setupManager);
    await(std::move(upload));
    EXPECT_TRUE(iconOf(0).isEmpty());
    EXPECT_TRUE(iconOf(1).isEmpty());
    EXPECT_EQ(section->dropStatus()->message(),
              QString("The item changed while the icon was uploading; icon not applied."));
    EXPECT_TRUE(section->dropStatus()->isError());
    EXPECT_EQ(model.iconLibrary().size(), 1); // the upload itself is kept
}

TEST_F(IconDropOnRows, WithoutAConnectionNothingIsSent) {
    connections.setActiveID(std::nullopt);
    await(section->dropIcon(png, 0));
    EXPECT_EQ(section->dropStatus()->message(), QString("Icon upload needs a Jamf Pro connection"));
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
