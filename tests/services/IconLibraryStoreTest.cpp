/*
 * Exercises a list of uploaded icons that is held in memory and saved as a JSON file. The fixture
 * tests work in a new temporary folder, change the list through insert, merge or remove, and then
 * check the list in memory, the bytes on disk, or a second store opened on the same path. Host
 * matching runs through much of it, because records and queries spell the same server in different
 * ways. The last test stands outside the fixture and makes a save fail under the faults that
 * WriteFault supplies.
 */
#include "services/IconLibraryStore.h"

#include "support/ServerAddresses.h"
#include "support/WriteFault.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The url keeps the jamf.example.com host whatever server is passed, so tests that tell servers
// apart depend on the server field alone. The time is a whole second in UTC, so a record survives
// encoding unchanged and can be compared with == after a reload.
UploadedIcon icon(const QString& id, const QString& server,
                  const QString& name = QStringLiteral("icon.png")) {
    return UploadedIcon{id,
                        name,
                        QStringLiteral("https://jamf.example.com/icon/") + id,
                        QStringLiteral("Original ") + name,
                        server,
                        QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC)};
}

// A file that can't be opened gives empty bytes, just like an empty file. A test that must prove a
// file is absent has to use QFile::exists instead.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and returns only from this helper: after a failed open the
// test is marked as failed, but its caller goes on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Shows the server text as stored, not its host key, so an expectation also pins which spelling
// was kept and in which order.
QStringList ids(const QList<UploadedIcon>& icons) {
    QStringList result;
    for (const UploadedIcon& i : icons)
        result << i.id + QLatin1Char('@') + i.server;
    return result;
}

// Captures what the store writes to the log.
struct LogCapture {
    // Static because a Qt message handler is a plain function pointer, so the lambda can't capture
    // the object. Captures therefore share one list, which the constructor empties.
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture() {
        lines.clear();
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines << text; });
    }
    // Without this the handler would stay installed and go on collecting the messages of later
    // tests.
    ~LogCapture() { qInstallMessageHandler(previous); }
};

class IconLibraryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Built from dir, so dir must be declared first. The Plumora folder doesn't exist yet, which
    // leaves it to the first save to create it.
    QString path = dir.filePath(QStringLiteral("Plumora/icon-library.json"));
};

} // namespace

TEST_F(IconLibraryStoreTest, FileLivesInPlumoraUnderTheUsersDataFolder) {
    EXPECT_EQ(IconLibraryStore::defaultFilePath(),
              QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Plumora/icon-library.json");
}

TEST_F(IconLibraryStoreTest, WritesTheLibraryFileWithSortedKeysAndSecondDates) {
    IconLibraryStore store(path);
    UploadedIcon first = icon("17", "https://jamf.example.com", "Self Service.png");
    // 10:30:00.750 at an offset of 3600 seconds is 09:30:00.750 in UTC. The file below says
    // 09:30:00Z, so the milliseconds are cut off; rounding would give 09:30:01Z.
    first.uploadedAt = QDateTime(QDate(2025, 3, 1), QTime(10, 30, 0, 750), Qt::OffsetFromUTC, 3600);
    store.insert(first);
    store.insert(icon("3", "https://other.example.com", "a \"quoted\" é.png"));
    // Pins the complete file format: four-space indent, keys in alphabetical order, é as plain
    // UTF-8 rather than an escape, and a newline after the closing bracket.
    EXPECT_EQ(readAll(path), QByteArray(R"([
    {
        "id": "17",
        "name": "Self Service.png",
        "originalFileName": "Original Self Service.png",
        "server": "https://jamf.example.com",
        "uploadedAt": "2025-03-01T09:30:00Z",
        "url": "https://jamf.example.com/icon/17"
    },
    {
        "id": "3",
        "name": "a \"quoted\" é.png",
        "originalFileName": "Original a \"quoted\" é.png",
        "server": "https://other.example.com",
        "uploadedAt": "2025-03-01T09:30:00Z",
        "url": "https://jamf.example.com/icon/3"
    }
]
)"));

    // Read back in file order by the next launch.
    IconLibraryStore reloaded(path);
    // The saved record lost its 750 milliseconds, so the expected one must lose them too. The
    // offset alone wouldn't matter, as QDateTime compares instants.
    first.uploadedAt = QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);
    ASSERT_EQ(reloaded.icons().size(), 2);
    EXPECT_EQ(reloaded.icons().at(0), first);
    EXPECT_EQ(reloaded.icons().at(1), icon("3", "https://other.example.com", "a \"quoted\" é.png"));
}

// A server text the requests refuse is no server of its own here either: it is given
// every server's icons, as a text without a host is.
TEST_F(IconLibraryStoreTest, AServersKeyIsTheHostItsRequestsReach) {
    IconLibraryStore store(path);
    store.insert(icon("1", "https://jamf.example.com"));
    store.insert(icon("2", "https://other.example.com"));
    for (const ServerAddress& a : serverAddresses()) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(IconLibraryStore::hostKey(a.typed()), a.expected());
        const QStringList all{"1@https://jamf.example.com", "2@https://other.example.com"};
        const QStringList shown = ids(store.icons(a.typed()));
        // Three outcomes: no key shows both icons, jamf.example.com shows the first, and another
        // host shows an empty list instead of falling back to everything.
        const QStringList expected = !a.expected()                         ? all
                                     : *a.expected() == "jamf.example.com" ? QStringList{all.first()}
                                                                           : QStringList{};
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(IconLibraryStoreTest, OneServerHowEverItIsWritten) {
    // Scheme, port, path, trailing slashes, outer spaces and letter case all drop out of the key.
    // Two ports on one host therefore count as the same server.
    const QString forms[] = {"jamf.example.com",           "https://jamf.example.com/",
                             "HTTPS://JAMF.EXAMPLE.COM",   "https://jamf.example.com:8443",
                             "http://jamf.example.com/x/", "  jamf.example.com//  "};
    for (const QString& form : forms)
        EXPECT_EQ(IconLibraryStore::hostKey(form), QStringLiteral("jamf.example.com")) << form.toStdString();
    EXPECT_EQ(IconLibraryStore::hostKey(""), std::nullopt);
    EXPECT_EQ(IconLibraryStore::hostKey("  "), std::nullopt);
    EXPECT_EQ(IconLibraryStore::hostKey("https:///icons"), std::nullopt);

    IconLibraryStore store(path);
    store.insert(icon("1", "https://jamf.example.com"));
    store.insert(icon("1", "https://other.example.com"));
    store.insert(icon("2", "JAMF.example.com:8443/"));
    // This record has no host, so neither host filter below returns it. It is the fourth icon in
    // the unfiltered count.
    store.insert(icon("9", ""));
    // Icon 1 exists on two servers and both copies are kept, since the identifier and the host
    // together make up the identity.
    EXPECT_EQ(ids(store.icons(QStringLiteral("jamf.example.com"))),
              (QStringList{"1@https://jamf.example.com", "2@JAMF.example.com:8443/"}));
    EXPECT_EQ(ids(store.icons(QStringLiteral("https://other.example.com/"))),
              (QStringList{"1@https://other.example.com"}));
    // No server, or one without a host, shows everything.
    for (const std::optional<QString>& all :
         {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("https:///icons")})
        EXPECT_EQ(store.icons(all).size(), 4);

    // Finds the record stored as JAMF.example.com:8443/, because removal compares hosts and not
    // the written text. The next call takes icon 1 from the other server only.
    store.remove("2", "https://jamf.example.com");
    store.remove("1", "other.example.com");
    EXPECT_EQ(ids(store.icons()), (QStringList{"1@https://jamf.example.com", "9@"}));
}

TEST_F(IconLibraryStoreTest, InsertReplacesTheSameIconAndMovesItToTheEnd) {
    IconLibraryStore store(path);
    QSignalSpy changed(&store, &IconLibraryStore::iconsChanged);
    store.insert(icon("1", "https://jamf.example.com"));
    store.insert(icon("2", "https://jamf.example.com"));
    store.insert(icon("1", "jamf.example.com", "new name.png"));
    // The new record replaces the old one as a whole, so its server spelling is the one that
    // remains.
    EXPECT_EQ(ids(store.icons()), (QStringList{"2@https://jamf.example.com", "1@jamf.example.com"}));
    EXPECT_EQ(store.icons().last().name, "new name.png");
    // One signal for each insert, including the one that replaced a record and left the list at
    // two entries.
    EXPECT_EQ(changed.count(), 3);

    // Records without a host are one server among themselves.
    store.insert(icon("5", ""));
    // Neither text yields a host, so this counts as icon 5 again and replaces the record just
    // added: two earlier icons plus one make three.
    store.insert(icon("5", "::not a url::", "second.png"));
    EXPECT_EQ(store.icons().size(), 3);
    EXPECT_EQ(store.icons().last().name, "second.png");
}

TEST_F(IconLibraryStoreTest, MergeAddsOnlyUnknownIconsAndKeepsTheStoredOnes) {
    IconLibraryStore store(path);
    store.insert(icon("1", "https://jamf.example.com", "kept.png"));
    // The first record wins here, the reverse of insert: the stored icon 1 keeps its name, and the
    // second icon 2 is dropped because the batch has already added one.
    store.merge({icon("1", "jamf.example.com", "ignored.png"), icon("2", "jamf.example.com"),
                 icon("2", "jamf.example.com", "duplicate.png")});
    EXPECT_EQ(ids(store.icons()), (QStringList{"1@https://jamf.example.com", "2@jamf.example.com"}));
    EXPECT_EQ(store.icons().at(0).name, "kept.png");
    EXPECT_EQ(store.icons().at(1).name, "icon.png");

    // All known: nothing changes, but the file is written again.
    QFile::remove(path);
    // Deleting the file beforehand makes the save visible, since the list itself doesn't change.
    store.merge({icon("2", "https://jamf.example.com")});
    EXPECT_EQ(IconLibraryStore::decode(readAll(path)), store.icons());

    // Nothing given: the file is not touched.
    QFile::remove(path);
    store.merge({});
    EXPECT_FALSE(QFile::exists(path));

    // Removing an unknown icon still writes the same list.
    store.remove("77", "jamf.example.com");
    // The file was still gone after the empty merge, so its return shows that remove has saved.
    EXPECT_EQ(IconLibraryStore::decode(readAll(path)), store.icons());
}

TEST_F(IconLibraryStoreTest, FilesThatDoNotDecodeLoadAsEmpty) {
    // The spoiled variants each change one detail of this valid file, so each can be refused for
    // one reason only: a renamed key, fractional seconds, a date without a time, or a numeric
    // identifier.
    const QByteArray good = IconLibraryStore::encode({icon("1", "https://jamf.example.com")});
    QByteArray noOriginal = good;
    noOriginal.replace("\"originalFileName\"", "\"original\"");
    QByteArray fraction = good;
    fraction.replace("09:30:00Z", "09:30:00.500Z");
    QByteArray dateOnly = good;
    dateOnly.replace("2025-03-01T09:30:00Z", "2025-03-01");
    QByteArray number = good;
    number.replace("\"id\": \"1\"", "\"id\": 1");
    const QByteArray cases[] = {"[{", "{}", "[1]", noOriginal, fraction, dateOnly, number};
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(IconLibraryStore::decode(bytes), std::nullopt) << bytes.toStdString();

    QByteArray offset = good;
    // 11:30 at +02:00 is the same instant as 09:30Z, so another offset is accepted and decodes to
    // an equal record.
    offset.replace("09:30:00Z", "11:30:00+02:00");
    EXPECT_EQ(IconLibraryStore::decode(offset), IconLibraryStore::decode(good));
    // An empty array is a valid library with no icons, which differs from nullopt for a file that
    // doesn't decode.
    EXPECT_EQ(IconLibraryStore::decode("[]"), QList<UploadedIcon>());
}

TEST_F(IconLibraryStoreTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
    const QByteArray damaged = "[{\"id\": \"1\", \"name\": \"half a file";
    writeAll(path, damaged);
    IconLibraryStore store(path);
    EXPECT_TRUE(store.icons().isEmpty());
    EXPECT_EQ(readAll(path), damaged); // loading alone changes nothing

    // The first save is what moves the damaged file aside. The new file then holds icon 2 alone.
    store.insert(icon("2", "https://jamf.example.com"));
    EXPECT_EQ(readAll(path + ".unreadable"), damaged);
    EXPECT_EQ(IconLibraryStore::decode(readAll(path)), store.icons());

    // A second damaged file does not replace the first one set aside.
    writeAll(path, "not json");
    IconLibraryStore again(path);
    again.insert(icon("3", "https://jamf.example.com"));
    EXPECT_EQ(readAll(path + ".unreadable"), damaged);
    EXPECT_EQ(readAll(path + ".unreadable-2"), "not json");
}

TEST_F(IconLibraryStoreTest, AFailedSaveKeepsTheChangeInMemoryAndSaysSoInTheLog) {
    // A file where the folder should be: the folder cannot be made.
    writeAll(dir.filePath("Plumora"), "in the way");
    IconLibraryStore store(path);
    // Installed after the store is built, so only messages from the save are counted.
    LogCapture log;
    store.insert(icon("4", "https://jamf.example.com"));
    EXPECT_EQ(ids(store.icons(QStringLiteral("jamf.example.com"))),
              (QStringList{"4@https://jamf.example.com"}));
    ASSERT_EQ(LogCapture::lines.size(), 1);
    EXPECT_TRUE(LogCapture::lines.first().startsWith("IconLibraryStore save failed: "));
}

namespace {

TEST(IconLibraryStoreUnderWriteFaults, AFailedSaveKeepsTheFileAndTellsWhy) {
    const QString server = QStringLiteral("https://jamf.example.com");
    QList<UploadedIcon> stored;
    for (int n = 1; n <= 150; ++n)
        stored.append(icon(QString::number(n), server));
    const QByteArray old = IconLibraryStore::encode(stored);
    WriteFault::forEachKind([&](WriteFault& fault) {
        const QString path = fault.put(QStringLiteral("icon-library.json"), old);
        IconLibraryStore store(path);
        ASSERT_EQ(store.icons().size(), 150);
        QSignalSpy told(&store, &IconLibraryStore::saveProblemChanged);

        // The fault covers the insert alone, so the loading before it and the reads after it work
        // normally.
        fault.arm();
        store.insert(icon(QStringLiteral("151"), server));
        fault.disarm();
        EXPECT_EQ(store.saveProblem(),
                  QStringLiteral("The icon library couldn't be saved: ") + fault.reason());
        // Signalled once when the problem appears; the save that clears it below brings the count
        // to two.
        EXPECT_EQ(told.size(), 1);
        EXPECT_EQ(readAll(path), old);
        // A new store reads 150 icons from disk while the first one still holds 151 in memory.
        EXPECT_EQ(IconLibraryStore(path).icons().size(), 150);

        // The next save that works writes the icon kept in memory and clears the problem.
        store.remove(QStringLiteral("1"), server);
        EXPECT_EQ(store.saveProblem(), QString());
        EXPECT_EQ(told.size(), 2);
        // 150 stored icons plus icon 151, less icon 1, make 150 again.
        EXPECT_EQ(IconLibraryStore(path).icons().size(), 150);
    });
}

} // namespace
