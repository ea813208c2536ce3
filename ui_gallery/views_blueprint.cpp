// The blueprint tools: the Profile to Blueprint page and the Send to Jamf card in their main states.
#include "Gallery.h"
#include "GalleryTools.h"

#include "model/ConfigDict.h"
#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/PlatformConnection.h"
#include "services/SecretVault.h"
#include "toolkit/FilePanels.h"
#include "toolkit/ToolContext.h"
#include "tools/blueprint/pages/ProfileDropZone.h"
#include "tools/blueprint/pages/ProfileToBlueprintPage.h"
#include "tools/blueprint/pages/SendToJamfCard.h"
#include "tools/profile_helpers/pages/PayloadBuilderPage.h"

#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Holds a Platform secret and nothing else, so the pages read as set up
// without any real keychain item being touched.
class GalleryVault : public SecretVault {
public:
    // The choice is fixed for the vault's life: set() and remove() do nothing, so neither can turn
    // a filled vault empty or the reverse.
    explicit GalleryVault(bool filled) : m_filled(filled) {}
    // The key is not looked at, so a filled vault gives the same answer for whatever name is
    // asked, and an empty one gives none. The explicit optional is needed because a QString and
    // std::nullopt have no common type for the conditional.
    QCoro::Task<std::optional<QString>> get(QString) override {
        co_return m_filled ? std::optional<QString>(QStringLiteral("secret")) : std::nullopt;
    }
    QCoro::Task<> set(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }

private:
    bool m_filled;
};

// A connection of its own per view, its settings in a throw-away defaults file.
PlatformConnection& galleryConnection(QObject* owner, bool configured) {
    // One folder serves the whole run and is removed when the program ends. Each call opens the
    // same platform.plist in it, so the settings file is shared between views even though the
    // UserDefaults objects are not.
    static QTemporaryDir dir;
    auto* defaults = new UserDefaults(dir.filePath(QStringLiteral("platform.plist")));
    auto* vault = new GalleryVault(configured);
    auto* connection = new PlatformConnection(*defaults, *vault, JamfProClient::sharedSession(), owner);
    // Neither the defaults nor the vault has an owner, and the connection is built on references
    // to both. QObject emits destroyed() from its own destructor, after that of PlatformConnection
    // has finished, so they are freed only once the connection can no longer use them.
    QObject::connect(connection, &QObject::destroyed, [defaults, vault] {
        delete defaults;
        delete vault;
    });
    // Both IDs are written in either case. The blank strings matter: an unconfigured view made
    // after a configured one could otherwise find "client" left in the shared file.
    connection->setClientID(configured ? QStringLiteral("client") : QString());
    connection->setEnvironmentID(configured ? QStringLiteral("4f0c2a9e-7d21-4b55-9e0e-1c2b3d4e5f60")
                                            : QString());
    return *connection;
}

// As the tools window makes it: the tool's own catalogue entry.
ToolContext blueprintContext() {
    return ToolContext(GalleryTools().services(), Tool(Tool::profileToBlueprint).info());
}

// Builds one payload dictionary from its type and any further keys. With no extra, as for
// com.apple.security.root in the sample, PayloadType is the only key.
ConfigDict payload(const QString& type, ConfigDict extra = {}) {
    ConfigDict d{{"PayloadType", type}};
    for (const auto& [key, value] : extra)
        d.insert(key, value);
    return d;
}

// One payload for each case the page has to show: a plain setting, a privacy policy with nested
// dictionaries, a Wi-Fi network, and a type with no settings at all, which the sample report lists
// as not accepted.
SourceProfile sampleProfile() {
    SourceProfile p;
    p.id = QStringLiteral("42");
    p.name = QStringLiteral("Lab Macs – Security baseline");
    const ConfigDict camera{{"Identifier", "us.zoom.xos"},
                            {"IdentifierType", "bundleID"},
                            {"CodeRequirement", "identifier \"us.zoom.xos\" and anchor apple generic"},
                            {"Authorization", "Allow"}};
    p.payloads = {payload("com.apple.security.firewall", {{"EnableFirewall", true}}),
                  payload("com.apple.TCC.configuration-profile-policy",
                          {{"Services", ConfigDict{{"Camera", ConfigValue::dicts({camera})}}}}),
                  payload("com.apple.wifi.managed", {{"SSID_STR", "Lab"}, {"Password", "********"}}),
                  payload("com.apple.security.root")};
    p.scope.groups = {QStringLiteral("Mac-Lab"), QStringLiteral("Staff Macs")};
    p.scope.exclusions = 1;
    return p;
}

// Makes the page in one of its states: configured decides whether the connection has its IDs and
// secret, and filled whether a report, a list, groups and a selected profile are put in. The
// content goes straight into the page's state, so no profile is fetched or checked to get the
// picture.
QWidget* blueprintPage(bool configured, bool filled) {
    // The page's constructor needs the connection, so the page can't be the connection's owner
    // from the start. This plain object takes that part and is then made a child of the page,
    // which ties the connection's life to the page's.
    auto* holder = new QObject;
    static FilePanels& panels = FilePanels::system();
    PlatformConnection& connection = galleryConnection(holder, configured);
    auto* page = new ProfileToBlueprintPage(blueprintContext(), connection, panels);
    holder->setParent(page);
    // The gallery resizes a view to its size hint but never below its minimum, so this sets the
    // least height of the picture: 2200 leaves room for the report and the conversion below it.
    page->setMinimumSize(1000, filled ? 2200 : 900);
    ProfileToBlueprintState& state = page->state();
    state.setConfigured(configured);
    if (!filled)
        return page;
    using V = CompatibilityResult::Verdict;
    // One row for each of five verdicts. The summary is typed by hand, not counted: its "2 of 5"
    // stands for Dock defaults and Zoom privacy, the ready and readyNative rows, and has to be
    // changed along with the rows.
    state.setReport(
        {{"42",
          "Lab Macs – Security baseline",
          V::partial,
          {"The rest of the profile is ready.", "com.apple.security.root: Jamf blueprints don't "
                                                "accept this payload type. Keep it in a Jamf Pro "
                                                "profile."},
          {}},
         {"7", "Dock defaults", V::ready, {"Jamf accepted every payload."}, {}},
         {"9",
          "Zoom privacy",
          V::readyNative,
          {"Jamf accepted every payload.",
           "com.apple.TCC.configuration-profile-policy: consider the macOS 27 Privacy declaration (for "
           "Accessibility, Camera, Microphone, Bluetooth) instead."},
          {}},
         {"11",
          "VPN Always On",
          V::cannotMove,
          {"com.apple.vpn.managed: Jamf blueprints don't accept this payload type. Keep it in a Jamf Pro "
           "profile."},
          {}},
         {"12", "Profile 12", V::failed, {"HTTP 404. Not found"}, {}}},
        QStringLiteral("2 of 5 profiles can move to blueprints as they are."));
    state.setList({{"7", "Dock defaults"}, {"42", "Lab Macs – Security baseline"}, {"9", "Zoom privacy"}});
    // The third group has no member count, to show how a group of unknown size is drawn.
    state.setGroups({{"g1", "Mac Lab", 24, "COMPUTER"},
                     {"g2", "Staff Macs", 310, "COMPUTER"},
                     {"g3", "Test Macs", std::nullopt, "COMPUTER"}});
    // The sample's ID, 42, is also in the list and the report above, so the three parts of the
    // page speak of the same profile.
    state.select(sampleProfile());
    state.setAction(ProfileToBlueprintState::Action::deploy);
    return page;
}

// The Send to Jamf card alone, on a page's background.
QWidget* sendCard(bool configured, bool filled) {
    // The holder is both the background and the connection's owner. It exists before the
    // connection is made, so the extra object that blueprintPage() needs is not needed here.
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* card = new SendToJamfCard(galleryConnection(holder, configured));
    layout->addWidget(card);
    layout->addStretch(1);
    holder->setMinimumSize(900, filled ? 520 : 360);
    if (filled) {
        // On the payload builder page the card gets these two values from the sendInputsChanged
        // signal. Alone it has no page to send them, so they are set directly.
        card->setInputs(QVariantList{QVariantMap{{"identifier", "com.jamf.ddm-configuration-profile"}}},
                        QStringLiteral("PPPC 2026-12-31"));
        SendToJamfState& state = card->state();
        state.setGroups({{"g1", "Mac Lab", 24, "COMPUTER"},
                         {"g2", "Staff Macs", 310, "COMPUTER"},
                         {"g3", "Test Macs", std::nullopt, "COMPUTER"}});
        // Picks the group without a member count, by an ID that setGroups() has just been given.
        state.setChosen(QStringLiteral("g3"), true);
        state.setPastedIDs(QStringLiteral("7f3e1c20"));
        state.setDeploy(true);
        // The outcome is put in by hand and no blueprint is sent. The ID appears twice, by itself
        // and within the message, and the two have to be kept alike.
        state.setResult(QStringLiteral("b1c9e2d4-5a6b-4c7d-8e9f-0a1b2c3d4e5f"),
                        QStringLiteral("Created and started deploying blueprint "
                                       "b1c9e2d4-5a6b-4c7d-8e9f-0a1b2c3d4e5f."));
    }
    return holder;
}

// The payload builder with the card in its place below the output.
QWidget* payloadBuilderWithSendCard() {
    const ToolContext c(GalleryTools().services(), Tool(Tool::payloadBuilder).info());
    auto* page = new PayloadBuilderPage(c);
    auto* card = new SendToJamfCard(galleryConnection(page, true));
    // Connected before the card is placed, so inputs the page may emit while taking the card in
    // already reach it.
    QObject::connect(page, &PayloadBuilderPage::sendInputsChanged, card, &SendToJamfCard::setInputs);
    page->setSendCard(card);
    page->setMinimumSize(1000, 1500);
    return page;
}

// The lambdas fix the two flags, in the order configured, filled. They run once for each
// appearance, so the light and dark pictures each get a new page and a new connection.
const bool registered = [] {
    Gallery::add(QStringLiteral("tool-profiletoblueprint"), [] { return blueprintPage(true, false); });
    Gallery::add(QStringLiteral("tool-profiletoblueprint-unconfigured"),
                 [] { return blueprintPage(false, false); });
    Gallery::add(QStringLiteral("tool-profiletoblueprint-converting"),
                 [] { return blueprintPage(true, true); });
    Gallery::add(QStringLiteral("tool-profiletoblueprint-dropzone"), [] {
        auto* zone = new ProfileDropZone;
        zone->setFixedWidth(700);
        return zone;
    });
    Gallery::add(QStringLiteral("tool-sendtojamf-setup"), [] { return sendCard(false, false); });
    Gallery::add(QStringLiteral("tool-sendtojamf"), [] { return sendCard(true, true); });
    Gallery::add(QStringLiteral("tool-sendtojamf-empty"), [] { return sendCard(true, false); });
    Gallery::add(QStringLiteral("tool-payloadbuilder-send"), [] { return payloadBuilderWithSendCard(); });
    return true;
}();

} // namespace
