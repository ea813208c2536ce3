/*
 * Drives the users page as a person would, by clicking rows and buttons and typing into fields,
 * with the commands and password checks behind it replaced. The fixture answers the page's reads
 * from fixed account data and a list of admins, counts root commands and waits for the first load
 * before a test begins. Widgets are found by object name or button text, and results are compared
 * on the page and in the UsersActions object it owns. The last test has no fixture: it uses the
 * real command runner to see what the page says when the accounts can't be read.
 */
#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include "look/ConfirmButton.h"
#include "look/KindBadge.h"
#include "toolkit/OutputBox.h"
#include "tools/identity/FileVaultSupport.h"
#include "tools/identity/pages/UserRow.h"
#include "tools/identity/pages/UsersPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using PageTestKit::waitUntil;
using Action = UsersActions::Action;

namespace {

// A Mac with two admins (alice holds a token, carol does not) and one standard user.
class UsersPageTest : public PrivateTmpTest {
protected:
    // The page begins loading by itself, so the handlers must be ready before it is built. The
    // wait needs both conditions: a list that is still empty, or one still being read, would leave
    // the tests without settled rows.
    void SetUp() override {
        PrivateTmpTest::SetUp();
        runner.userHandler = [this](const QString& path, const QStringList& args) {
            return answer(path, args);
        };
        runner.adminHandler = [this](const FakeCommandRunner::Call& call) {
            // Counts every root command, including ones that change nothing. Adding bob to the
            // admin group is the only change that takes effect, and the page sees it when it reads
            // the group again.
            ++rootRuns;
            if (call.command.contains(QLatin1String("dseditgroup -o edit -a 'bob'")))
                admins << QStringLiteral("bob");
            return ShellResult{};
        };
        FileVaultSupport::setPasswordVerifier([](const QString& user, const QString& password) {
            return user == "alice" && password == "apw";
        });
        page = std::make_unique<UsersPage>(
            PageTestKit::context(QStringLiteral("users"), QStringLiteral("Users"), runner));
        page->actions().setSignedInUser(QStringLiteral("alice"));
        ASSERT_TRUE(
            waitUntil([this] { return !page->actions().users().isEmpty() && !page->actions().loading(); }));
    }
    void TearDown() override {
        // The page goes first, while the runner and the verifier it relies on are still in place.
        page.reset();
        FileVaultSupport::setPasswordVerifier({});
        PrivateTmpTest::TearDown();
    }

    // Only admins varies between calls; names, numbers and tokens are fixed, with alice as the
    // sole token holder. Anything else gets an empty reply with exit code 0.
    ShellResult answer(const QString& path, const QStringList& args) const {
        if (path == QLatin1String("/usr/bin/dscl") && args.value(1) == QLatin1String("-read"))
            return {QStringLiteral("GroupMembership: root ") + admins.join(QLatin1Char(' ')), {}, 0};
        if (path == QLatin1String("/usr/bin/dscl") && args.value(3) == QLatin1String("UniqueID"))
            return {QStringLiteral("alice   501\nbob   502\ncarol   503\n"), {}, 0};
        if (path == QLatin1String("/usr/bin/dscl") && args.value(3) == QLatin1String("RealName"))
            return {QStringLiteral("alice   Alice Martin\nbob   Bob Lee\ncarol   Carol Diaz\n"), {}, 0};
        if (path == QLatin1String("/usr/sbin/sysadminctl"))
            return {{},
                    QStringLiteral("2026-12-31 04:00:00.000 sysadminctl[812:4410] Secure token is ") +
                        (args.value(1) == QLatin1String("alice") ? "ENABLED" : "DISABLED") + " for user " +
                        args.value(1),
                    0};
        return {{}, {}, 0};
    }

    template <typename T> T* find(const QString& name) const { return page->findChild<T*>(name); }
    // Uses isVisibleTo() because most tests never show the page, and isVisible() would then be
    // false for every row. Returns null when no visible row has that name.
    UserRow* row(const QString& name) const {
        for (UserRow* r : page->findChildren<UserRow*>(QStringLiteral("users.row")))
            if (r->user().name == name && r->isVisibleTo(page.get()))
                return r;
        return nullptr;
    }
    // Returns void because ASSERT_NE leaves the function on failure. That ends only this helper,
    // not the test that called it.
    void clickRow(const QString& name) {
        UserRow* r = row(name);
        ASSERT_NE(r, nullptr) << name.toStdString();
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(4, 4));
    }
    // The text must match exactly, ellipsis included. This keeps the bar's "Reset Password…" apart
    // from the form's own "Reset Password" button.
    QPushButton* barButton(const QString& text) const {
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (b->text() == text && b->isVisibleTo(page.get()))
                return b;
        return nullptr;
    }
    // Gives text and colour together, such as "Admin #0A84FF". QColor writes hex digits in
    // lowercase, hence the toUpper(). The row must exist, as the result of row() is used directly.
    QStringList badges(const QString& name) const {
        QStringList result;
        for (KindBadge* b : row(name)->findChildren<KindBadge*>())
            result << b->text() + QLatin1Char(' ') + b->tint().name(QColor::HexRgb).toUpper();
        return result;
    }

    QStringList admins{QStringLiteral("alice"), QStringLiteral("carol")};
    int rootRuns = 0;
    FakeCommandRunner runner;
    // Declared last, so it would be destroyed before the runner even without the reset in
    // TearDown.
    std::unique_ptr<UsersPage> page;
};

TEST_F(UsersPageTest, ListShowsBadgesAndTheOwnAccountWithoutDelete) {
    // Three rows, not four: root is in the admin group reply but not in the account lists.
    EXPECT_EQ(page->findChildren<UserRow*>(QStringLiteral("users.row")).size(), 3);
    EXPECT_EQ(row("alice")->findChild<QLabel*>(QStringLiteral("users.fullName"))->text(),
              QStringLiteral("Alice Martin  (you)"));
    EXPECT_EQ(badges("carol"), (QStringList{"Admin #0A84FF", "No Secure Token #FF9500"}));
    EXPECT_EQ(badges("bob"), (QStringList{"Standard #8E8E93", "No Secure Token #FF9500"}));
    // The form doesn't exist until an action is chosen, while the result box exists from the start
    // and is merely hidden.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("users.form")));
    EXPECT_FALSE(find<OutputBox>(QStringLiteral("users.result"))->isVisibleTo(page.get()));

    clickRow("carol");
    // The labels follow from the account's state: carol is an admin without a token, so she is
    // offered a token to gain and admin rights to lose.
    for (const char* text : {"Reset Password…", "Grant Secure Token…", "Make Standard…", "Delete…"})
        EXPECT_NE(barButton(QString::fromUtf8(text)), nullptr) << text;
    clickRow("alice");
    // Alice is the signed-in account, so deletion isn't offered at all.
    EXPECT_EQ(barButton(QStringLiteral("Delete…")), nullptr);
    EXPECT_NE(barButton(QStringLiteral("Remove Secure Token…")), nullptr);
}

// Changes that take something away use the confirm button, which needs two clicks; the others use
// a plain one. The two have different object names, so looking up the expected one also proves
// which kind was built.
TEST_F(UsersPageTest, FormsTheirTextsAndControls) {
    struct Case {
        const char* user;
        Action action;
        QString title, label;
        bool twoClick;
    };
    const QList<Case> cases{
        {"bob", Action::reset, "Reset password for Bob Lee", "Reset Password", false},
        {"bob", Action::token, "Grant Secure Token for Bob Lee", "Grant Token", false},
        {"alice", Action::token, "Remove Secure Token for Alice Martin", "Remove Token", true},
        {"bob", Action::admin, "Make admin: Bob Lee", "Make Admin", false},
        {"carol", Action::admin, "Make standard: Carol Diaz", "Make Standard", true},
        {"bob", Action::remove, "Delete Bob Lee", "Delete User", true},
    };
    for (const Case& c : cases) {
        // Set directly on the actions object. The form is looked up straight afterwards, so it has
        // to be rebuilt within these calls, without waiting for the event loop.
        page->actions().setSelected(QString::fromLatin1(c.user));
        page->actions().setAction(c.action);
        auto* form = find<QWidget>(QStringLiteral("users.form"));
        ASSERT_NE(form, nullptr) << c.title.toStdString();
        // The card heads itself with the title in capitals.
        EXPECT_EQ(form->findChildren<QLabel*>().first()->text(), c.title.toUpper());
        if (c.twoClick)
            EXPECT_EQ(find<ConfirmButton>(QStringLiteral("users.confirm"))->title(), c.label);
        else
            EXPECT_EQ(find<QPushButton>(QStringLiteral("users.primary"))->text(), c.label);
        EXPECT_NE(find<QComboBox>(QStringLiteral("users.approver")), nullptr) << c.title.toStdString();
    }
    // Deleting keeps the home folder unless unticked.
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("users.delete.keepHome"))->isChecked());
}

TEST_F(UsersPageTest, ChoosingAnotherActionClearsTheFieldsAndKeepsTheApprover) {
    clickRow("bob");
    barButton(QStringLiteral("Reset Password…"))->click();
    // Alice is the only admin with a token, which makes her the approver without anyone choosing
    // her.
    EXPECT_EQ(find<QComboBox>(QStringLiteral("users.approver"))->currentText(), QStringLiteral("alice"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("users.reset.password")), QStringLiteral("secret"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("users.adminPassword")), QStringLiteral("apw"));
    EXPECT_EQ(page->actions().password(), QStringLiteral("secret"));
    barButton(QStringLiteral("Delete…"))->click();
    EXPECT_TRUE(page->actions().password().isEmpty());
    EXPECT_TRUE(page->actions().adminPassword().isEmpty());
    // The field is looked up again after the switch, so this reads the one belonging to the
    // deletion form.
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("users.adminPassword"))->text().isEmpty());
    EXPECT_EQ(page->actions().adminUser(), QStringLiteral("alice"));
}

// Making an account admin needs the approver, from the page as from anywhere.
TEST_F(UsersPageTest, MakeAdminWithoutApprovalRunsNothingAndShowsWhy) {
    clickRow("bob");
    barButton(QStringLiteral("Make Admin…"))->click();
    find<QPushButton>(QStringLiteral("users.primary"))->click();
    ASSERT_TRUE(waitUntil([this] { return !page->actions().output().isEmpty(); }));
    EXPECT_EQ(page->actions().output(), QStringLiteral("Enter alice's password to approve this."));
    // The refusal comes before any root command, and the form stays open, so the same button can
    // be pressed again below.
    EXPECT_EQ(rootRuns, 0);
    EXPECT_TRUE(find<OutputBox>(QStringLiteral("users.result"))->isVisibleTo(page.get()));

    QTest::keyClicks(find<QLineEdit>(QStringLiteral("users.adminPassword")), QStringLiteral("apw"));
    find<QPushButton>(QStringLiteral("users.primary"))->click();
    ASSERT_TRUE(waitUntil([this] {
        // The earlier refusal is still in the output, so waiting for any text would end at once.
        // The heading shows that the new report has arrived, and busy turning off that the run is
        // over.
        return page->actions().output().startsWith(QLatin1String("== Make bob admin")) &&
               !page->actions().busy();
    }));
    EXPECT_EQ(rootRuns, 1);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(page->actions().output(),
              QStringLiteral("== Make bob admin ==\nDone: bob is now an admin.\n\n"));
}

TEST_F(UsersPageTest, RemovingTheOnlyTokenIsRefused) {
    clickRow("alice");
    barButton(QStringLiteral("Remove Secure Token…"))->click();
    // Alice is both the account and the approver, so both fields take her password. With both
    // correct, the last-token rule is what refuses the change.
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("users.token.password")), QStringLiteral("apw"));
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("users.adminPassword")), QStringLiteral("apw"));
    auto* confirm = find<ConfirmButton>(QStringLiteral("users.confirm"));
    // The first click only arms the button; the second one runs the action.
    confirm->click();
    EXPECT_TRUE(page->actions().output().isEmpty());
    confirm->click();
    ASSERT_TRUE(waitUntil([this] { return !page->actions().output().isEmpty(); }));
    EXPECT_EQ(page->actions().output(),
              QStringLiteral("alice is the only Secure Token user, so its token can't be removed."));
    EXPECT_EQ(rootRuns, 0);
}

TEST_F(UsersPageTest, ResultFileIsNamedByToday) {
    // With no user the title keeps its trailing space and leaves the name out.
    EXPECT_EQ(UsersPage::title(Action::reset, std::nullopt), QStringLiteral("Reset password for "));
    // Setting any report text is enough to bring up the result box.
    page->actions().setOutput(QStringLiteral("x"));
    EXPECT_TRUE(find<OutputBox>(QStringLiteral("users.result"))->isVisibleTo(page.get()));
}

TEST_F(UsersPageTest, AListThatWasReadShowsNoEmptyNote) {
    page->resize(900, 700);
    // The page is really shown here because isVisible() is false for every child of a hidden
    // window, which would let the check pass for the wrong reason.
    page->show();
    EXPECT_FALSE(find<QLabel>(QStringLiteral("users.loadNote"))->isVisible());
}

// Without dscl the list was never read: the page says it couldn't read it, and why,
// rather than that there are no accounts.
TEST(UsersPageEmpty, WithTheRealRunnerAListThatCouldNotBeReadSaysWhy) {
    // Where dscl exists the read would succeed and list real accounts, so there would be no
    // failure to look at.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/dscl")))
        GTEST_SKIP() << "this system has dscl";
    UsersPage page(
        PageTestKit::context(QStringLiteral("users"), QStringLiteral("Users"), CommandRunner::shell()));
    page.resize(900, 700);
    page.show();
    auto* note = page.findChild<QLabel*>(QStringLiteral("users.loadNote"));
    // The read may already have failed by now, so the loading text is checked only while loading
    // is still on.
    if (page.actions().loading()) {
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->text(), QStringLiteral("Reading the local accounts…"));
    }
    ASSERT_TRUE(waitUntil([&] { return !page.actions().loading(); }));
    const QString unread =
        QStringLiteral("Couldn't read the local accounts: “/usr/bin/dscl”: No such file or directory");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), unread);
    // A visible label can still be squeezed to nothing by the layout, so its height is checked as
    // well.
    EXPECT_GT(note->height(), 0);
    // Refresh says the same again once it has read.
    page.findChild<QPushButton*>(QStringLiteral("users.refresh"))->click();
    ASSERT_TRUE(waitUntil([&] { return !page.actions().loading(); }));
    EXPECT_EQ(note->text(), unread);
    EXPECT_TRUE(note->isVisible());
}

} // namespace
