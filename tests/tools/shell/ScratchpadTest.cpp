#include "tools/shell/Scratchpad.h"

#include "model/Clock.h"
#include "model/Uuid.h"
#include "platform/StandIn.h"
#include "platform/UserDefaults.h"

#include "../../support/ModelPrinters.h"
#include "../../support/WriteFault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ScratchpadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Tessellon/Scratchpad.json"));
        Clock::setSource([this] { return now; });
        Uuid::setSource([this] {
            return QStringLiteral("00000000-0000-4000-8000-%1").arg(++uuids, 12, 10, QLatin1Char('0'));
        });
    }
    void TearDown() override {
        Clock::setSource({});
        Uuid::setSource({});
    }

    QByteArray fileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QJsonObject fileObject() const { return QJsonDocument::fromJson(fileBytes()).object(); }
    void writeFile(const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    QString path;
    // 100.5 s after the file format's reference date.
    QDateTime now{QDate(2001, 1, 1), QTime(0, 1, 40, 500), QTimeZone::utc()};
    int uuids = 0;
};

TEST_F(ScratchpadTest, FirstChangeCreatesTheFolderAndWritesCompactJson) {
    Scratchpad pad(path);
    EXPECT_TRUE(pad.outputs().isEmpty());
    EXPECT_TRUE(pad.notes().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));

    pad.add(QStringLiteral("health.txt"), QStringLiteral("Mac Health"), QStringLiteral("Disk 12 GB free\n"));

    const QByteArray bytes = fileBytes();
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains(": "));
    const QJsonObject root = fileObject();
    EXPECT_EQ(root.value(QStringLiteral("notes")), QJsonValue(QString()));
    const QJsonArray outputs = root.value(QStringLiteral("outputs")).toArray();
    ASSERT_EQ(outputs.size(), 1);
    const QJsonObject output = outputs[0].toObject();
    EXPECT_EQ(output.value(QStringLiteral("id")).toString(),
              QStringLiteral("00000000-0000-4000-8000-000000000001"));
    EXPECT_EQ(output.value(QStringLiteral("name")).toString(), QStringLiteral("health.txt"));
    EXPECT_EQ(output.value(QStringLiteral("from")).toString(), QStringLiteral("Mac Health"));
    EXPECT_EQ(output.value(QStringLiteral("text")).toString(), QStringLiteral("Disk 12 GB free\n"));
    EXPECT_DOUBLE_EQ(output.value(QStringLiteral("savedAt")).toDouble(), 100.5);
}

TEST_F(ScratchpadTest, ANoteThatCannotBeSavedWholeSaysWhyAndKeepsTheOldFile) {
    WriteFault::forEachKind([&](WriteFault& fault) {
        const QByteArray old = R"({"notes":"kept","outputs":[]})";
        const QString file = fault.put(QStringLiteral("Scratchpad.json"), old);
        Scratchpad pad(file);
        ASSERT_EQ(pad.notes(), QStringLiteral("kept"));
        fault.arm();
        pad.setNotes(QString(5000, QLatin1Char('n')));
        fault.disarm();
        EXPECT_EQ(pad.saveProblem(), fault.reason());
        EXPECT_EQ(WriteFault::bytesOf(file), old);
    });
}

// Only the permission bits of a path, or -1 when it is missing.
int modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

TEST_F(ScratchpadTest, TheFolderAndTheFileAreTheUsersAloneThroughEveryReplace) {
    // A generous umask must not widen what is written.
    const mode_t oldMask = ::umask(0);
    {
        Scratchpad pad(path);
        pad.add(QStringLiteral("serials.txt"), QStringLiteral("Mac Health"), QStringLiteral("C02XYZ\n"));
        EXPECT_EQ(modeOf(QFileInfo(path).absolutePath()), 0700);
        EXPECT_EQ(modeOf(path), 0600);
        pad.setNotes(QStringLiteral("ticket 4711"));
        EXPECT_EQ(modeOf(path), 0600);
    }
    // A file an earlier release left readable for all is tightened by the next save.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
    Scratchpad again(path);
    ASSERT_EQ(again.outputs().size(), 1);
    again.clear();
    EXPECT_EQ(modeOf(path), 0600);
    ::umask(oldMask);
}

TEST_F(ScratchpadTest, OutputsKeepNewestFirstAndNotesAcrossALoad) {
    {
        Scratchpad pad(path);
        pad.add(QStringLiteral("a.txt"), QStringLiteral("Resets"), QStringLiteral("same"));
        now = now.addSecs(60);
        pad.add(QStringLiteral("b.txt"), QStringLiteral("Resets"), QStringLiteral("same"));
        pad.setNotes(QStringLiteral("Ticket 4711 — “Wi-Fi” drops"));
    }
    Scratchpad reloaded(path);
    ASSERT_EQ(reloaded.outputs().size(), 2);
    EXPECT_EQ(reloaded.outputs()[0].name, QStringLiteral("b.txt"));
    EXPECT_EQ(reloaded.outputs()[1].name, QStringLiteral("a.txt"));
    EXPECT_NE(reloaded.outputs()[0].id, reloaded.outputs()[1].id);
    EXPECT_EQ(reloaded.outputs()[0].savedAt, now);
    EXPECT_EQ(reloaded.notes(), QStringLiteral("Ticket 4711 — “Wi-Fi” drops"));
}

TEST_F(ScratchpadTest, KeepingThroughTheSinkPutsTheOutputFirstAndSaves) {
    Scratchpad pad(path);
    pad.add(QStringLiteral("old.txt"), QStringLiteral("Logs"), QStringLiteral("old"));
    const ScratchOutput kept{QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
                             QStringLiteral("new.txt"), QStringLiteral("Network Check"),
                             QStringLiteral("new"), now};
    ScratchpadSink& sink = pad;
    sink.keep(kept);
    EXPECT_EQ(pad.outputs().first(), kept);
    EXPECT_EQ(Scratchpad(path).outputs().first(), kept);
}

TEST_F(ScratchpadTest, ExtraKeysLoadButAreNotWrittenBack) {
    writeFile(R"({"outputs":[{"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","name":"n","from":"f","text":"t",
                 "savedAt":0,"colour":"red"}],"notes":"x","version":2})");
    Scratchpad pad(path);
    ASSERT_EQ(pad.outputs().size(), 1);
    EXPECT_EQ(pad.outputs()[0].id, QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(pad.outputs()[0].savedAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    pad.setNotes(QStringLiteral("y"));
    const QJsonObject root = fileObject();
    EXPECT_EQ(root.keys(), (QStringList{QStringLiteral("notes"), QStringLiteral("outputs")}));
    EXPECT_FALSE(
        root.value(QStringLiteral("outputs")).toArray()[0].toObject().contains(QStringLiteral("colour")));
    EXPECT_TRUE(pad.setAsidePath().isEmpty());
}

TEST_F(ScratchpadTest, AFileThatDoesNotDecodeStartsEmptyAndIsMovedAsideNotOverwritten) {
    const QByteArray output =
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"n","from":"f","text":"t","savedAt":1})";
    const QByteArray cases[] = {
        "not json at all",
        "[]",
        R"({"outputs":[)" + output + "]}", // no notes
        R"({"notes":"x"})",                // no outputs
        R"({"outputs":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"n","from":"f","text":"t"}],"notes":""})",
        R"({"outputs":[{"id":"not-a-uuid","name":"n","from":"f","text":"t","savedAt":1}],"notes":""})",
        R"({"outputs":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"n","from":"f","text":"t","savedAt":"1"}],"notes":""})",
        R"({"outputs":[)" + output + R"(,7],"notes":""})",
        R"({"outputs":[)" + output + R"(],"notes":3})",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        QFile::remove(path);
        writeFile(bytes);
        Scratchpad pad(path);
        EXPECT_TRUE(pad.outputs().isEmpty());
        EXPECT_TRUE(pad.notes().isEmpty());
        EXPECT_EQ(fileBytes(), bytes); // loading alone touches nothing

        pad.setNotes(QStringLiteral("kept"));
        ASSERT_FALSE(pad.setAsidePath().isEmpty());
        QFile aside(pad.setAsidePath());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), bytes);
        aside.remove();
        EXPECT_EQ(fileObject().value(QStringLiteral("notes")).toString(), QStringLiteral("kept"));
    }
}

TEST_F(ScratchpadTest, NotesWriteOnlyWhenTheyChange) {
    Scratchpad pad(path);
    QSignalSpy changed(&pad, &Scratchpad::changed);
    pad.setNotes(QString());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(changed.count(), 0);

    pad.setNotes(QStringLiteral("a"));
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(QFile::remove(path));
    pad.setNotes(QStringLiteral("a"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(changed.count(), 1);
    pad.setNotes(QStringLiteral("ab"));
    EXPECT_EQ(fileObject().value(QStringLiteral("notes")).toString(), QStringLiteral("ab"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ScratchpadTest, AssigningOutputsDoesNotWriteButRemovingAlwaysDoes) {
    Scratchpad pad(path);
    const ScratchOutput a{
        QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"), QStringLiteral("a"), {}, {}, now};
    const ScratchOutput b{
        QStringLiteral("11111111-2222-4333-8444-555555555555"), QStringLiteral("b"), {}, {}, now};
    pad.setOutputs({a, b, a});
    EXPECT_FALSE(QFileInfo::exists(path));

    pad.remove(QStringLiteral("99999999-2222-4333-8444-555555555555"));
    EXPECT_EQ(pad.outputs().size(), 3);
    EXPECT_EQ(fileObject().value(QStringLiteral("outputs")).toArray().size(), 3);

    pad.remove(a.id);
    EXPECT_EQ(pad.outputs(), QList<ScratchOutput>{b});
    EXPECT_EQ(Scratchpad(path).outputs(), QList<ScratchOutput>{b});
}

TEST_F(ScratchpadTest, ClearEmptiesOutputsAndNotesInTheFile) {
    Scratchpad pad(path);
    pad.add(QStringLiteral("a"), QStringLiteral("Users"), QStringLiteral("t"));
    pad.setNotes(QStringLiteral("note"));
    pad.clear();
    EXPECT_TRUE(pad.outputs().isEmpty());
    EXPECT_TRUE(pad.notes().isEmpty());
    const QJsonObject root = fileObject();
    EXPECT_EQ(root.value(QStringLiteral("outputs")), QJsonValue(QJsonArray()));
    EXPECT_EQ(root.value(QStringLiteral("notes")), QJsonValue(QString()));
}

TEST_F(ScratchpadTest, DefaultPathFollowsANonEmptyOverride) {
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    const QString standard =
        StandIn::appSupport().toLocalFile() + QStringLiteral("/Tessellon/Scratchpad.json");
    EXPECT_EQ(Scratchpad::defaultPath(defaults), standard);
    defaults.set(QStringLiteral("scratchpadFile"), ConfigValue(QString()));
    EXPECT_EQ(Scratchpad::defaultPath(defaults), standard);
    defaults.set(QStringLiteral("scratchpadFile"), ConfigValue(QStringLiteral("/srv/tickets/pad.json")));
    EXPECT_EQ(Scratchpad::defaultPath(defaults), QStringLiteral("/srv/tickets/pad.json"));
    // A relative path would depend on where the program was started: ignored.
    defaults.set(QStringLiteral("scratchpadFile"), ConfigValue(QStringLiteral("tickets/pad.json")));
    EXPECT_EQ(Scratchpad::defaultPath(defaults), standard);
}

TEST_F(ScratchpadTest, AFailedWriteIsReportedUntilAWriteSucceeds) {
    // A plain file where the folder should be: no write can succeed, even as root.
    const QString folder = QFileInfo(path).absolutePath();
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Scratchpad pad(path);
    // Whether a problem is shown, at each notification.
    QList<bool> problemShown;
    QObject::connect(&pad, &Scratchpad::changed, [&] { problemShown.append(!pad.saveProblem().isEmpty()); });
    EXPECT_TRUE(pad.saveProblem().isEmpty());

    pad.setNotes(QStringLiteral("serial C02XYZ"));
    EXPECT_FALSE(pad.saveProblem().isEmpty());
    EXPECT_EQ(problemShown, (QList<bool>{false, true}));     // the notes, then the failed write
    EXPECT_EQ(pad.notes(), QStringLiteral("serial C02XYZ")); // kept in memory

    ASSERT_TRUE(QFile::remove(folder));
    pad.add(QStringLiteral("a.txt"), QStringLiteral("Mac Health"), QStringLiteral("text"));
    EXPECT_TRUE(pad.saveProblem().isEmpty());
    EXPECT_EQ(problemShown, (QList<bool>{false, true, true, false})); // the output, then the write
    EXPECT_EQ(fileObject().value(QStringLiteral("notes")).toString(), QStringLiteral("serial C02XYZ"));
}

} // namespace
