/*
 * Runs the settings store against a real property list in a temporary folder. Tests write through
 * one store and then read the file's bytes or open a second store on the same path, so a value
 * held only in memory does not pass. They cover typed reads, change signals, skipped writes,
 * failed saves and files that cannot be loaded. The closing test puts write faults under two
 * different savers and expects the old file to survive byte for byte.
 */
#include "platform/UserDefaults.h"

#include "model/PlistCodec.h"
#include "platform/PreferenceDomainWriter.h"
#include "support/ModelPrinters.h"
#include "support/WriteFault.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // The fixture does not create the "prefs" folder, so a first successful save also shows that
    // the store makes its own folder.
    QString path() const { return dir.filePath(QStringLiteral("prefs/com.brisvale.Plumora.plist")); }
    // A file that cannot be opened gives the same empty result as an empty file, so compare this
    // with bytes known not to be empty.
    QByteArray fileBytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// A read of the wrong kind and a read of a missing key both give nullopt. The pairs are those a
// lenient store would convert: the text "true" as a boolean, a flag as an integer, the count 3 as
// a real, and text against raw bytes.
TEST_F(UserDefaultsTest, TypedReadsNeverConvertBetweenKinds) {
    UserDefaults d(path());
    d.set("text", QStringLiteral("true"));
    d.set("flag", true);
    d.set("count", qint64(3));
    d.set("ratio", 0.5);
    d.set("blob", QByteArray("abc"));
    EXPECT_EQ(d.string("text"), QStringLiteral("true"));
    EXPECT_EQ(d.boolean("text"), std::nullopt);
    EXPECT_EQ(d.boolean("flag"), true);
    EXPECT_EQ(d.integer("flag"), std::nullopt);
    EXPECT_EQ(d.integer("count"), 3);
    EXPECT_EQ(d.real("count"), std::nullopt);
    EXPECT_EQ(d.real("ratio"), 0.5);
    EXPECT_EQ(d.data("blob"), QByteArray("abc"));
    EXPECT_EQ(d.string("blob"), std::nullopt);
    EXPECT_EQ(d.data("text"), std::nullopt);
    EXPECT_EQ(d.string("missing"), std::nullopt);
}

TEST_F(UserDefaultsTest, EveryChangeIsSavedAndReadBackByTheNextStore) {
    // A whole second in UTC, so the comparison after reading back depends neither on fractions of
    // a second nor on the local time zone.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    {
        UserDefaults d(path());
        d.set("startIn", QStringLiteral("tools"));
        d.set("welcomeSeen", true);
        d.set("jamfProConnections", QByteArray("[]"));
        d.set("favoriteTools", ConfigValue::strings({"a", "b"}));
        d.set("nested", ConfigDict{{"when", when}});
        // Set and removed again so that the removal has to reach the file too: the key must be
        // missing from the saved dictionary and from the next store.
        d.set("gone", 1);
        d.remove("gone");
        // The file is a property list of everything, in the order keys were added.
        const ConfigValue onDisk = PlistCodec::decode(fileBytes());
        // The file is read while d is still alive, so the save cannot have been left to the
        // store's destructor.
        ASSERT_TRUE(onDisk.isDict());
        EXPECT_EQ(onDisk.dict().keys(),
                  (QStringList{"startIn", "welcomeSeen", "jamfProConnections", "favoriteTools", "nested"}));
    }
    UserDefaults again(path());
    EXPECT_EQ(again.string("startIn"), QStringLiteral("tools"));
    EXPECT_EQ(again.boolean("welcomeSeen"), true);
    EXPECT_EQ(again.data("jamfProConnections"), QByteArray("[]"));
    EXPECT_EQ(again.array("favoriteTools"), ConfigValue::strings({"a", "b"}).array());
    EXPECT_EQ(again.dict("nested"), (ConfigDict{{"when", when}}));
    EXPECT_FALSE(again.contains("gone"));
    // Nothing but the file itself is left in its folder (the save is atomic).
    EXPECT_EQ(QDir(dir.filePath("prefs")).entryList(QDir::Files), QStringList{"com.brisvale.Plumora.plist"});
}

TEST_F(UserDefaultsTest, ChangeSignalNamesTheKeyAndOnlyFiresOnAChange) {
    UserDefaults d(path());
    QSignalSpy spy(&d, &UserDefaults::changed);
    int startInChanges = 0;
    QObject context;
    // The spy sees the signal for every key, while this observer is bound to "startIn" and must
    // stay silent for changes to "other".
    d.observe("startIn", &context, [&] { ++startInChanges; });

    d.set("startIn", QStringLiteral("home"));
    d.set("startIn", QStringLiteral("home")); // equal: no signal
    d.set("startIn", QStringLiteral("ondrel"));
    d.set("other", 1);
    d.set("other", 1.0); // another kind is another value
    d.remove("missing"); // nothing to remove: no signal
    d.remove("other");

    QStringList keys;
    for (const QList<QVariant>& args : spy)
        keys.append(args.at(0).toString());
    // Two signals come from "startIn" (home, then ondrel) and three from "other" (the integer 1,
    // the real 1.0, the removal). The repeated "home" and the removal of "missing" add none.
    EXPECT_EQ(keys, (QStringList{"startIn", "startIn", "other", "other", "other"}));
    EXPECT_EQ(startInChanges, 2);
}

// The file is replaced behind the store's back by one with the same "startIn" and an extra key.
// Storing the equal value must report success yet leave those bytes alone; a rewrite from the
// store's own contents would drop the extra key.
TEST_F(UserDefaultsTest, StoringWhatTheFileHoldsWritesNothing) {
    UserDefaults d(path());
    ASSERT_TRUE(d.set("startIn", QStringLiteral("home")));
    // Bytes the store would never write: a rewrite would show.
    const QByteArray marker = PlistCodec::encodeData(ConfigValue(
        ConfigDict{{"startIn", QStringLiteral("home")}, {"written", QStringLiteral("elsewhere")}}));
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(marker);
    }
    EXPECT_TRUE(d.set("startIn", QStringLiteral("home")));
    EXPECT_TRUE(d.remove("missing"));
    EXPECT_EQ(fileBytes(), marker);
    // A change is written as before.
    EXPECT_TRUE(d.set("startIn", QStringLiteral("tools")));
    // Only "startIn" is checked after the real change; whether the foreign "written" key survives
    // that save is left open here.
    EXPECT_EQ(UserDefaults(path()).string("startIn"), QStringLiteral("tools"));
}

// Skipping the write for an equal value is right only when the earlier save succeeded. Here the
// same value is stored three times: the first two attempts fail, and the third, with the obstacle
// gone, must write although the value has not changed.
TEST_F(UserDefaultsTest, AValueThatCouldNotBeSavedIsWrittenByTheNextStoreOfIt) {
    // A plain file where the store's folder should be: no save can succeed.
    QDir().mkpath(dir.path());
    {
        QFile blocker(dir.filePath("prefs"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    UserDefaults d(path());
    EXPECT_FALSE(d.set("startIn", QStringLiteral("home")));
    EXPECT_FALSE(d.set("startIn", QStringLiteral("home")));
    // Removing a missing key returns true when all is saved, as in the test above, but false here
    // because "home" has still not reached the file.
    EXPECT_FALSE(d.remove("missing"));
    QFile::remove(dir.filePath("prefs"));
    EXPECT_TRUE(d.set("startIn", QStringLiteral("home")));
    EXPECT_EQ(UserDefaults(path()).string("startIn"), QStringLiteral("home"));
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
    // The first input is cut off in the middle of the markup. The second is a well-formed property
    // list whose root is a string, which cannot serve as a dictionary of settings.
    for (const QByteArray& bad :
         {QByteArray("<plist><dict><key>x"), PlistCodec::encodeData(ConfigValue("text"))}) {
        QDir().mkpath(dir.filePath("prefs"));
        {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bad);
        }
        UserDefaults d(path());
        EXPECT_FALSE(d.loadProblem().isEmpty());
        EXPECT_TRUE(d.keys().isEmpty());
        ASSERT_FALSE(d.setAsidePath().isEmpty());
        QFile aside(d.setAsidePath());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bad);
        // Both the copy set aside and the new file at the end are deleted, so the second input
        // starts from a folder without leftovers.
        aside.remove();

        EXPECT_TRUE(d.set("startIn", QStringLiteral("home")));
        EXPECT_EQ(UserDefaults(path()).string("startIn"), QStringLiteral("home"));
        QFile::remove(path());
    }
}

// A file its user may not read (mode 000) is set aside like one that is no property
// list. Root reads it whatever its mode, so the store is made in a child that has
// given up root for nobody's rights, in a folder nobody may change.
TEST(UserDefaultsUnreadable, AFileItsUserMayNotReadIsSetAsideAndToldOnce) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user for the unreadable file";
    QTemporaryDir scratch(QStringLiteral("/tmp/tessellon-defaults-XXXXXX"));
    ASSERT_TRUE(scratch.isValid());
    // QTemporaryDir makes a folder that only its owner may enter. Moving a file needs write
    // permission on the folder, not on the file, so the child can set the file aside once the
    // folder is open to it.
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0777), 0);
    const QString path = scratch.filePath(QStringLiteral("com.brisvale.Plumora.plist"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PlistCodec::encodeData(
            ConfigValue(ConfigDict{{QStringLiteral("startIn"), ConfigValue("tools")}})));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);

    // Expectations that fail in a forked child do not reach the parent's test result, so the child
    // sends four letters through a pipe and the parent judges them.
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(answer[0]);
        // The dashes stay if giving up root fails, so that case shows up as "----" instead of
        // looking like an answer from the store.
        char found[4] = {'-', '-', '-', '-'};
        // The group must change first: once setuid has given up root, the process may no longer
        // change its group.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            UserDefaults defaults(path);
            found[0] = defaults.loadProblem().isEmpty() ? 'n' : 'y';
            found[1] =
                !defaults.setAsidePath().isEmpty() && QFile::exists(defaults.setAsidePath()) ? 'y' : 'n';
            found[2] = defaults.tellLoadProblemOnce() ? 'y' : 'n';
            found[3] = defaults.tellLoadProblemOnce() ? 'y' : 'n';
        }
        // The child leaves through _exit because a normal return would run the destructor of
        // scratch, deleting the folder under the parent, and would then go on to run the remaining
        // tests.
        [[maybe_unused]] const ssize_t sent = ::write(answer[1], found, sizeof found);
        ::_exit(0);
    }
    ::close(answer[1]);
    // One byte more than is sent, so the zeroed last element ends the string for the comparison
    // below.
    char found[5] = {};
    // The parent closed its own writing end first; with it open, this read would wait forever if
    // the child died without answering.
    EXPECT_EQ(::read(answer[0], found, 4), 4);
    ::close(answer[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_STREQ(found, "yyyn") << "the problem, the file kept aside, told once and only once";
    EXPECT_FALSE(QFile::exists(path));
}

TEST(UserDefaultsStandard, LivesInTheConfigFolder) {
    EXPECT_EQ(UserDefaults::standardFilePath(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  "/Tessellon/com.brisvale.Plumora.plist");
    // Compares addresses: both calls must hand out one shared store, not two that load the same
    // file.
    EXPECT_EQ(&UserDefaults::standard(), &UserDefaults::standard());
}

} // namespace

namespace {

// The settings file holds the Jamf Pro connections, the recent projects and the consent;
// a preference domain is what a tool configures. Either cut short would read back empty.
TEST(SettingsFilesUnderWriteFaults, AFailedSaveSaysSoAndKeepsTheOldFile) {
    const ConfigDict old{{QStringLiteral("startIn"), ConfigValue(QStringLiteral("tools"))}};
    const QString big(2000, QLatin1Char('r'));
    // Each row pairs a saver with the file it writes. The savers return their own success flag, so
    // one loop can hold both to the same promise: false on failure, old bytes kept.
    const struct {
        const char* site;
        std::function<bool(const QString& folder)> save;
        QString file;
    } sites[] = {
        {"user defaults",
         [&](const QString& folder) {
             // This store is built after the fault is armed, so it loads the old file under the
             // fault as well; it is the set that must report the failure.
             UserDefaults defaults(QDir(folder).filePath(QStringLiteral("com.brisvale.Plumora.plist")));
             return defaults.set(QStringLiteral("recentDocuments"), ConfigValue(big));
         },
         QStringLiteral("com.brisvale.Plumora.plist")},
        {"preference domain",
         [&](const QString& folder) {
             ConfigDict changed = old;
             changed.set(QStringLiteral("note"), ConfigValue(big));
             return PreferenceDomainWriter(folder).write(QStringLiteral("com.example.tool"), changed);
         },
         QStringLiteral("com.example.tool.plist")},
    };
    WriteFault::forEachKind([&](WriteFault& fault) {
        for (const auto& site : sites) {
            SCOPED_TRACE(site.site);
            const QByteArray oldBytes = PlistCodec::encodeData(ConfigValue(old));
            const QString path = fault.put(site.file, oldBytes);
            // Armed only around the save, so the fault touches neither putting the old file in
            // place nor reading it back.
            fault.arm();
            EXPECT_FALSE(site.save(fault.folder()));
            fault.disarm();
            EXPECT_EQ(WriteFault::bytesOf(path), oldBytes);
        }
    });
}

} // namespace
