// The report tools (Platform SSO, tickets, enrollment), the Profile viewer and the
// check results card.
#include "Gallery.h"
#include "GalleryRunner.h"
#include "GalleryTools.h"

#include "look/GlassBackdrop.h"
#include "toolkit/CheckResults.h"
#include "toolkit/ToolContext.h"
#include "tools/diagnostics/pages/ProfileRow.h"
#include "tools/diagnostics/pages/ProfileViewerPage.h"
#include "tools/identity/pages/EnrollmentPage.h"
#include "tools/identity/pages/PssoPage.h"
#include "tools/identity/pages/TicketsPage.h"
#include "tools/identity/pages/VerifiedTokensPage.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// One array per owner: "_computerlevel" for the Mac and a user name for that user's profiles. The
// three profiles differ in what they leave out: the second has no organization, and the third also
// lacks an install date and a verification state. The XML declaration must be the very first
// characters of the text, so nothing may be put between the opening parenthesis and it.
const QString profilesXml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>_computerlevel</key>
	<array>
		<dict>
			<key>ProfileDisplayName</key><string>Corporate Wi-Fi</string>
			<key>ProfileIdentifier</key><string>com.example.wifi</string>
			<key>ProfileUUID</key><string>6F1C2D3E-0000-4000-8000-00000000A001</string>
			<key>ProfileOrganization</key><string>Example Corp</string>
			<key>ProfileInstallDate</key><string>2026-11-02 09:14:00 +0000</string>
			<key>ProfileVerificationState</key><string>verified</string>
			<key>ProfileItems</key>
			<array>
				<dict>
					<key>PayloadType</key><string>com.apple.wifi.managed</string>
					<key>PayloadIdentifier</key><string>com.example.wifi.1</string>
					<key>PayloadContent</key>
					<dict><key>SSID_STR</key><string>Example</string><key>Password</key><string>hunter2</string></dict>
				</dict>
			</array>
		</dict>
		<dict>
			<key>ProfileDisplayName</key><string>Privacy Preferences</string>
			<key>ProfileIdentifier</key><string>com.example.pppc</string>
			<key>ProfileUUID</key><string>6F1C2D3E-0000-4000-8000-00000000A002</string>
			<key>ProfileInstallDate</key><string>2026-11-02 09:15:00 +0000</string>
			<key>ProfileVerificationState</key><string>unsigned</string>
			<key>ProfileItems</key>
			<array><dict><key>PayloadType</key><string>com.apple.TCC.configuration-profile-policy</string></dict></array>
		</dict>
	</array>
	<key>alice</key>
	<array>
		<dict>
			<key>ProfileDisplayName</key><string>Dock</string>
			<key>ProfileIdentifier</key><string>com.example.dock</string>
			<key>ProfileUUID</key><string>6F1C2D3E-0000-4000-8000-00000000A003</string>
			<key>ProfileItems</key>
			<array><dict><key>PayloadType</key><string>com.apple.dock</string></dict></array>
		</dict>
	</array>
</dict>
</plist>
)");

// Ties the runner's life to the page: it is deleted on `destroyed`, which is emitted once the
// page's own destructor has finished, so the page can use it until the end. The size is a default
// that a caller may override afterwards. Returning the typed pointer lets the call wrap the cast
// in one expression.
template <typename Page> Page* owning(Page* page, GalleryRunner* runner) {
    QObject::connect(page, &QObject::destroyed, [runner] { delete runner; });
    page->setMinimumSize(1000, 760);
    return page;
}

QWidget* profileViewer(bool selected) {
    auto* runner = new GalleryRunner;
    runner->root = [](const QString&) { return ShellResult{profilesXml, {}, 0}; };
    auto* page =
        owning(static_cast<ProfileViewerPage*>(GalleryTools::page(Tool::profileViewer, runner)), runner);
    // Has to come before the selection: first() needs a non-empty list, so the profiles must be in
    // place by the time loadAll() returns.
    page->viewer().loadAll();
    if (selected)
        page->viewer().setSelected(page->viewer().profiles().first());
    // Overrides the height set by owning(), since the page with a selected profile is given more
    // room.
    page->setMinimumSize(1000, selected ? 1100 : 760);
    return page;
}

QWidget* psso() {
    auto* runner = new GalleryRunner;
    // Keyed by the program path alone, without arguments, so one answer serves the tool however
    // the page calls it. Both configurations read "(null)", the output of a Mac with no Platform
    // SSO set up.
    runner->answers[QStringLiteral("/usr/bin/app-sso")] = {
        QStringLiteral("Time: 2026-12-31 05:00:00 +0000\n\nDevice Configuration:\n (null)\n\nLogin "
                       "Configuration:\n (null)\n"),
        {},
        0};
    runner->root = [](const QString&) { return ShellResult{}; };
    auto* page = owning(static_cast<PssoPage*>(GalleryTools::page(Tool::psso, runner)), runner);
    page->readStatus();
    page->setDebug(false);
    return page;
}

QWidget* tickets() {
    auto* runner = new GalleryRunner;
    // An empty JSON list, so app-sso contributes no tickets and what the page finds has to come
    // from klist below.
    runner->answers[QStringLiteral("/usr/bin/app-sso")] = {QStringLiteral("[]\n"), {}, 0};
    // Describes a credentials cache and its principal but lists no tickets in it.
    runner->answers[QStringLiteral("/usr/bin/klist")] = {
        QStringLiteral("Credentials cache: API:6B2D1F0E-0000-4000-8000-000000000001\n        Principal: "
                       "alice@EXAMPLE.COM\n"),
        {},
        0};
    auto* page = owning(static_cast<TicketsPage*>(GalleryTools::page(Tool::tickets, runner)), runner);
    page->checkTickets();
    return page;
}

QWidget* enrollment() {
    auto* runner = new GalleryRunner;
    // The answer must be in the runner before readStatus() asks for it; the same order is kept in
    // the other pages here.
    runner->answers[QStringLiteral("/usr/bin/profiles")] = {
        QStringLiteral("Enrolled via DEP: Yes\nMDM enrollment: Yes (User Approved)\nMDM server: "
                       "https://mdm.example.com/mdm\n"),
        {},
        0};
    auto* page = owning(static_cast<EnrollmentPage*>(GalleryTools::page(Tool::enrollment, runner)), runner);
    page->readStatus();
    return page;
}

QWidget* verifiedTokens() {
    auto* runner = new GalleryRunner;
    // Both bootstrap token lines come in one reply, which is given for whatever command is run as
    // root.
    runner->root = [](const QString&) {
        return ShellResult{QStringLiteral("profiles: Bootstrap Token supported on server: YES\n"
                                          "profiles: Bootstrap Token escrowed to server: YES\n"),
                           {},
                           0};
    };
    // Two entries of different types: a local directory user who is a volume owner, and a personal
    // recovery key that is not.
    runner->answers[QStringLiteral("/usr/sbin/diskutil")] = {
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Users</key><array>"
            "<dict><key>APFSCryptoUserType</key><string>LocalOpenDirectory</string><key>APFSCryptoUserUUID</"
            "key>"
            "<string>AAAA1111-2222-4333-8444-555566667777</string><key>VolumeOwner</key><true/></dict>"
            "<dict><key>APFSCryptoUserType</key><string>PersonalRecovery</string><key>APFSCryptoUserUUID</"
            "key>"
            "<string>EBC6C064-0000-11AA-AA11-00306543ECAC</string><key>VolumeOwner</key><false/></dict>"
            "</array></dict></plist>\n"),
        {},
        0};
    // Supplies the account name for a UUID. This one equals the first entry's UUID in the diskutil
    // answer, so that entry can be shown as alice; the recovery entry has no match. Change both
    // places together.
    runner->answers[QStringLiteral("/usr/bin/dscl")] = {
        QStringLiteral("alice                    AAAA1111-2222-4333-8444-555566667777\n"), {}, 0};
    auto* page =
        owning(static_cast<VerifiedTokensPage*>(GalleryTools::page(Tool::verifiedTokens, runner)), runner);
    page->tokens().check();
    return page;
}

QWidget* checkResults() {
    auto* w = new GlassBackdrop;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(24, 24, 24, 24);
    // The third value of a row is an optional bool with three outcomes: true, false, or
    // std::nullopt where there is nothing to judge, as with "Not reported".
    l->addWidget(new CheckResults(
        {{QStringLiteral("FileVault"), QStringLiteral("On"), true},
         {QStringLiteral("System Integrity Protection"),
          QStringLiteral("System Integrity Protection status: unknown (Custom Configuration)."), false},
         {QStringLiteral("Gatekeeper"), QStringLiteral("assessments enabled"), true},
         {QStringLiteral("Secure Token"), QStringLiteral("Not reported"), std::nullopt}}));
    // The stretch takes up the spare height, so the card keeps its own height at the top and isn't
    // pulled to fill the 300 pixels.
    l->addStretch(1);
    w->resize(720, 300);
    return w;
}

// Runs during static initialisation, like any namespace-scope constant with a computed value.
// Builders without parameters are passed directly; profileViewer takes a flag, so it is wrapped in
// a lambda for each of its two states.
const bool registered = [] {
    Gallery::add(QStringLiteral("tool-profileviewer"), [] { return profileViewer(false); });
    Gallery::add(QStringLiteral("tool-profileviewer-selected"), [] { return profileViewer(true); });
    Gallery::add(QStringLiteral("tool-psso"), psso);
    Gallery::add(QStringLiteral("tool-tickets"), tickets);
    Gallery::add(QStringLiteral("tool-enrollment"), enrollment);
    Gallery::add(QStringLiteral("tool-verifiedtokens"), verifiedTokens);
    Gallery::add(QStringLiteral("checks-results"), checkResults);
    return true;
}();

} // namespace
