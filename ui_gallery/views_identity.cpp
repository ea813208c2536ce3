// The identity tools: FileVault and Users.
#include "Gallery.h"
#include "GalleryRunner.h"
#include "GallerySettle.h"
#include "GalleryTools.h"

#include "toolkit/ToolContext.h"
#include "tools/identity/FileVaultOperations.h"
#include "tools/identity/pages/FileVaultPage.h"
#include "tools/identity/pages/UsersPage.h"

#include <QCoroTask>
#include <QPushButton>

namespace {

// Two user entries and one for the personal recovery key. The first two UUIDs are those that
// macRunner's GeneratedUID list gives for alice and bob, which is how the entries get names, so
// change them in both places. Of the three, only alice is a volume owner.
const QString cryptoUsers = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Users</key>
	<array>
		<dict>
			<key>APFSCryptoUserType</key><string>LocalOpenDirectory</string>
			<key>APFSCryptoUserUUID</key><string>AAAA1111-2222-4333-8444-555566667777</string>
			<key>VolumeOwner</key><true/>
		</dict>
		<dict>
			<key>APFSCryptoUserType</key><string>LocalOpenDirectory</string>
			<key>APFSCryptoUserUUID</key><string>BBBB1111-2222-4333-8444-555566667777</string>
			<key>VolumeOwner</key><false/>
		</dict>
		<dict>
			<key>APFSCryptoUserType</key><string>PersonalRecovery</string>
			<key>APFSCryptoUserUUID</key><string>EBC6C064-0000-11AA-AA11-00306543ECAC</string>
			<key>VolumeOwner</key><false/>
		</dict>
	</array>
</dict>
</plist>
)");

GalleryRunner* macRunner(QObject* owner) {
    auto* runner = new GalleryRunner;
    // The runner's life is tied to owner. The callers make owner a child of the page, so the
    // runner is still there while the page's own destructor runs.
    QObject::connect(owner, &QObject::destroyed, [runner] { delete runner; });
    runner->answers[QStringLiteral("/usr/bin/fdesetup status")] = {
        QStringLiteral("FileVault is On.\n"), {}, 0};
    // Keyed by the bare path, without arguments, unlike the entries around it.
    runner->answers[QStringLiteral("/usr/sbin/diskutil")] = {cryptoUsers, {}, 0};
    runner->answers[QStringLiteral("/usr/bin/dscl . -list /Users GeneratedUID")] = {
        QStringLiteral("_spotlight               F7E7D8A9-0000-4000-8000-000000000089\n"
                       "alice                    AAAA1111-2222-4333-8444-555566667777\n"
                       "bob                      BBBB1111-2222-4333-8444-555566667777\n"),
        {},
        0};
    // The lists do not cover the same names: carol and root have a number here but no GeneratedUID
    // above. On macOS ordinary accounts start at 501, so _spotlight with 89 and root with 0 stand
    // for system accounts.
    runner->answers[QStringLiteral("/usr/bin/dscl . -list /Users UniqueID")] = {
        QStringLiteral(
            "_spotlight               89\nalice                    501\nbob                      502\n"
            "carol                    503\nroot                     0\n"),
        {},
        0};
    runner->answers[QStringLiteral("/usr/bin/dscl . -list /Users RealName")] = {
        QStringLiteral("alice                    Alice Martin\nbob                      Bob Lee\n"
                       "carol                    Carol Diaz\n"),
        {},
        0};
    // Makes alice and carol administrators and leaves bob a standard user.
    runner->answers[QStringLiteral("/usr/bin/dscl . -read /Groups/admin GroupMembership")] = {
        QStringLiteral("GroupMembership: root alice carol\n"), {}, 0};
    // sysadminctl writes its status to standard error, so the text goes in the second place, which
    // the other answers leave empty. carol comes out as DISABLED, the other two as ENABLED.
    for (const char* name : {"alice", "bob", "carol"})
        runner->answers[QStringLiteral("/usr/sbin/sysadminctl -secureTokenStatus ") + QLatin1String(name)] = {
            {},
            QStringLiteral("2026-12-31 04:00:00.000 sysadminctl[812:4410] Secure token is ") +
                (QLatin1String(name) == QLatin1String("carol") ? QStringLiteral("DISABLED")
                                                               : QStringLiteral("ENABLED")) +
                QStringLiteral(" for user ") + QLatin1String(name) + QLatin1Char('\n'),
            0};
    return runner;
}

QWidget* fileVault(bool withKey) {
    auto* holder = new QObject;
    GalleryRunner* runner = macRunner(holder);
    auto* page = static_cast<FileVaultPage*>(GalleryTools::page(Tool::fileVault, runner));
    holder->setParent(page);
    // The answer must be in place before rotateKey asks for it. It ignores the text it is given
    // and reports success with the same made-up key each time.
    if (withKey) {
        // A rotation as fdesetup answers it.
        runner->root = [](const QString&) {
            return ShellResult{
                QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                               "<dict><key>RecoveryKey</key><string>ABCD-EFGH-IJKL-MNOP-QRST-UVWX</string>"
                               "</dict></plist>\n"),
                {},
                0};
        };
        FileVaultOperations& ops = page->operations();
        ops.setAuthPassword(QStringLiteral("secret"));
        ops.rotateKey();
    }
    page->setMinimumSize(1000, withKey ? 1500 : 1300);
    return page;
}

QWidget* users(std::optional<UsersActions::Action> action) {
    // A plain QObject that exists before the page does, because the runner needs an owner and the
    // page needs the runner. It becomes the page's child as soon as there is one.
    auto* holder = new QObject;
    GalleryRunner* runner = macRunner(holder);
    auto* page = static_cast<UsersPage*>(GalleryTools::page(Tool::users, runner));
    holder->setParent(page);
    UsersActions& state = page->actions();
    // Without an action the page stays as it opens, with nobody selected.
    if (action) {
        state.setSelected(QStringLiteral("bob"));
        state.setAction(action);
        if (*action == UsersActions::Action::remove)
            state.setOutput(QStringLiteral("== Delete carol ==\nDone: carol is gone.\n\n"));
    }
    page->setMinimumSize(1000, 1000);
    return page;
}

const bool registered = [] {
    Gallery::add(QStringLiteral("tool-filevault"), [] { return fileVault(false); });
    Gallery::add(QStringLiteral("tool-filevault-newkey"), [] { return fileVault(true); });
    // Adding a user with this system's own password check, which cannot run here.
    Gallery::add(QStringLiteral("tool-filevault-unchecked"), [] {
        auto* page = static_cast<FileVaultPage*>(fileVault(false));
        FileVaultOperations& ops = page->operations();
        ops.setAuthUser(QStringLiteral("alice"));
        ops.setAuthPassword(QStringLiteral("secret"));
        ops.setTargetUser(QStringLiteral("bob"));
        ops.setTargetPassword(QStringLiteral("secret"));
        // addUser is a coroutine. Waiting here runs the event loop until it has finished, so its
        // outcome is on the page before the page is handed over.
        QCoro::waitFor(ops.addUser());
        // Raises the 1300 that fileVault(false) set, to leave room for the outcome.
        page->setMinimumSize(1000, 1500);
        return page;
    });
    Gallery::add(QStringLiteral("tool-users"), [] { return users(std::nullopt); });
    // This machine's real runner, where dscl lists no one.
    Gallery::add(QStringLiteral("tool-users-none"), [] {
        // The shared runner belongs to the program and not to this page, so no holder is needed to
        // free it.
        auto* page = static_cast<UsersPage*>(GalleryTools::page(Tool::users, &CommandRunner::shell()));
        page->setMinimumSize(1000, 600);
        page->show();
        // Reading the accounts takes real time here, so the view waits for loading to end and
        // shows the result instead of a half-loaded page.
        settle([page] { return !page->actions().loading(); });
        return page;
    });
    Gallery::add(QStringLiteral("tool-users-reset"), [] { return users(UsersActions::Action::reset); });
    Gallery::add(QStringLiteral("tool-users-delete"), [] { return users(UsersActions::Action::remove); });
    return true;
}();

} // namespace
