#include "JamfProTestSupport.h"

#include "model/UserFacingError.h"
#include "services/JamfProClient.h"
#include "services/PlatformClient.h"
#include "services/ReplyLimits.h"
#include "support/FloodServer.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sched.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// AddressSanitizer keeps freed buffers resident for a while and pads every one: under it
// the peak tells how it allocates, not how much was read, and the bytes sent alone count.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool peakShowsTheReading = false;
#else
constexpr bool peakShowsTheReading = true;
#endif

// The message a request on one client path fails with, whichever client's error it is.
using Path = std::function<QString(const QString& base)>;

template <typename T> QString messageOf(QCoro::Task<T>&& task) {
    try {
        await(std::move(task));
    } catch (const UserFacingError& e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

std::shared_ptr<JamfProClient> jamfPro(const QString& base) {
    return JamfProClient::create(base, QStringLiteral("client"), QStringLiteral("secret"),
                                 JamfProClient::sharedSession());
}
std::shared_ptr<PlatformClient> platform(const QString& base) {
    return PlatformClient::create(QStringLiteral("us"), QStringLiteral("client"), QStringLiteral("env"),
                                  QStringLiteral("secret"), JamfProClient::sharedSession(), base);
}

// Every way the program asks a server for something: which path floods, which paths
// answer a token first, the request, who the message names and the bound it is held to.
struct ClientPath {
    const char* name;
    QStringList tokenPaths;
    Path request;
    QString service;
    bool image = false;
};

QList<ClientPath> clientPaths() {
    return {
        {"Jamf Pro token", {}, [](const QString& b) { return messageOf(jamfPro(b)->token()); }, "Jamf Pro"},
        {"Jamf Pro API",
         {QStringLiteral("/api/v1/oauth/token")},
         [](const QString& b) { return messageOf(jamfPro(b)->getJSON(QStringLiteral("/api/v1/flood"))); },
         "Jamf Pro"},
        {"icon download",
         {},
         [](const QString& b) {
             return messageOf(jamfPro(b)->downloadImage(b + QStringLiteral("/icon.png")));
         },
         "Jamf Pro",
         true},
        {"Jamf Platform token",
         {},
         [](const QString& b) { return messageOf(platform(b)->token()); },
         "The Jamf Platform API"},
        {"Jamf Platform API",
         {QStringLiteral("/auth/token")},
         [](const QString& b) { return messageOf(platform(b)->deviceGroups()); },
         "The Jamf Platform API"},
    };
}

// An answer that runs on far past its bound is read no further than the bound and a few
// MB: the reading stops at the bound, it does not go on while the cut is on its way.
TEST(ReplyBounds, AnAnswerFarPastItsBoundIsCutWithinAFewMegabytesOfIt) {
    const qint64 total = 384 * MiB;
    const qint64 readAhead = 8 * MiB;
    {
        // The network's first use (its thread, its caches) is not what is measured.
        FloodServer warmUp(FloodServer::Body::closeDelimited, 1024, {QStringLiteral("/api/v1/oauth/token")});
        for (const ClientPath& path : clientPaths())
            path.request(warmUp.baseURL());
    }
    for (const FloodServer::Body body : {FloodServer::Body::chunked, FloodServer::Body::closeDelimited}) {
        for (const ClientPath& path : clientPaths()) {
            const char* kind = body == FloodServer::Body::chunked ? "chunked" : "close-delimited";
            SCOPED_TRACE(std::string(path.name) + ", " + kind);
            const qint64 bound =
                path.image ? JamfProClient::limits().imageBytes : JamfProClient::limits().apiBytes;
            FloodServer server(body, total, path.tokenPaths);
            PeakMemory peak;
            const QString expected = path.service + QStringLiteral("'s answer is larger than ") +
                                     QString::number(bound / MiB) + QStringLiteral(" MB.");
            EXPECT_EQ(path.request(server.baseURL()).toStdString(), expected.toStdString());
            // What the server got to send bounds what was read, past the bound and Qt's
            // read-ahead by what the kernel holds in the sockets. The peak may hold the body
            // twice, old and new, while its buffer is moved to grow.
            EXPECT_LT(server.bodyBytesSent(), bound + readAhead + FloodServer::socketBuffers());
            if (peakShowsTheReading) {
                EXPECT_LT(peak.growth(), 2 * bound + readAhead);
            }
        }
    }
}

// A flood server in a process of its own (flood_process): it writes whenever the kernel
// takes its bytes, whatever this process is doing.
class FloodProcess {
public:
    FloodProcess(const char* body, qint64 total, const QStringList& tokenPaths) {
        m_process.setProgram(QStringLiteral(FLOOD_PROCESS));
        m_process.setArguments(
            QStringList{QStringLiteral("serve"), QString::fromLatin1(body), QString::number(total)} +
            tokenPaths);
        m_process.start();
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~FloodProcess() {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    bool ready() const { return m_port > 0; }
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:") + QString::number(m_port); }

private:
    QProcess m_process;
    int m_port = 0;
};

// A busy machine, made small: every thread of this process is held to one processor,
// and `spinners` processes keep that processor busy too. The client's threads then wait
// for it in turns, as on a machine whose every core is busy, while the server (free to
// take any processor) keeps writing.
class Load {
public:
    explicit Load(int spinners) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        int cpu = CPU_SETSIZE - 1;
        while (cpu > 0 && !CPU_ISSET(cpu, &allowed))
            --cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        for (const QString& task : tasks())
            sched_setaffinity(task.toInt(), sizeof one, &one);
        m_all = allowed;
        for (int i = 0; i < spinners; ++i) {
            auto spinner = std::make_unique<QProcess>();
            spinner->start(QStringLiteral(FLOOD_PROCESS), {QStringLiteral("spin")});
            spinner->waitForStarted(10000);
            m_spinners.push_back(std::move(spinner));
        }
    }
    ~Load() {
        for (auto& spinner : m_spinners) {
            spinner->kill();
            spinner->waitForFinished(10000);
        }
        // Threads started meanwhile took the one processor from their parent.
        for (const QString& task : tasks())
            sched_setaffinity(task.toInt(), sizeof m_all, &m_all);
    }

private:
    static QStringList tasks() {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    cpu_set_t m_all;
    std::vector<std::unique_ptr<QProcess>> m_spinners;
};

// The same endless answer from a server in another process, while this process waits for
// its processor: however the client's threads are scheduled, what it holds stays near
// the bound. (A server in this process sends only as fast as the process lets it.)
TEST(ReplyBounds, AnAnswerFromABusyMachinesOtherProcessIsCutNearItsBound) {
    if (!peakShowsTheReading)
        GTEST_SKIP() << "the peak does not show the reading under AddressSanitizer";
    const qint64 total = 384 * MiB;
    const qint64 readAhead = 8 * MiB;
    const int tries = 6;
    {
        FloodServer warmUp(FloodServer::Body::closeDelimited, 1024, {QStringLiteral("/api/v1/oauth/token")});
        for (const ClientPath& path : clientPaths())
            path.request(warmUp.baseURL());
    }
    Load load(2);
    for (const char* body : {"chunked", "close", "moved-chunked", "moved-close"}) {
        for (const ClientPath& path : clientPaths()) {
            SCOPED_TRACE(std::string(path.name) + ", " + body);
            const qint64 bound =
                path.image ? JamfProClient::limits().imageBytes : JamfProClient::limits().apiBytes;
            const QString expected = path.service + QStringLiteral("'s answer is larger than ") +
                                     QString::number(bound / MiB) + QStringLiteral(" MB.");
            qint64 worst = 0;
            int over = 0;
            for (int attempt = 0; attempt < tries; ++attempt) {
                FloodProcess server(body, total, path.tokenPaths);
                ASSERT_TRUE(server.ready());
                PeakMemory peak;
                EXPECT_EQ(path.request(server.baseURL()).toStdString(), expected.toStdString());
                worst = std::max(worst, peak.growth());
                over += peak.growth() >= 2 * bound + readAhead;
            }
            std::printf("%s, %s: worst growth %lld MB, %d of %d over\n", path.name, body, worst / MiB, over,
                        tries);
            EXPECT_EQ(over, 0) << "worst growth " << worst / MiB << " MB";
        }
    }
}

// Once an answer began, every window must bring its share. A steady answer finishes
// however long it takes, longer than any fixed deadline of that length would allow; a
// trickle never looks silent, yet is cut one window after its first byte, with a message
// that says so.
TEST(ReplyBounds, ASteadyAnswerFinishesAndATrickleIsCutForItsPace) {
    const JamfProClient::Limits saved = JamfProClient::limits();
    JamfProClient::limits().idleMs = 60'000;
    JamfProClient::limits().pace = {1'000, 8 * 1024};
    const struct {
        const char* name;
        qint64 total;
        int everyMs;
        int bytes;
        bool cut;
    } cases[] = {
        // 40 KB/s, five times the pace, for about three windows.
        {"steady", 120 * 1024, 50, 2 * 1024, false},
        // A byte every 70 ms: it would end by itself only after seven windows.
        {"trickle", 100, 70, 1, true},
    };
    for (const auto& c : cases) {
        for (const ClientPath& path : clientPaths()) {
            SCOPED_TRACE(std::string(c.name) + ", " + path.name);
            FloodServer server(FloodServer::Body::trickle, c.total, path.tokenPaths, c.everyMs, c.bytes);
            const QString message = path.request(server.baseURL());
            const QString tooSlow =
                path.service + QStringLiteral(" is answering too slowly (less than 8 KB in 1 s).");
            if (c.cut) {
                EXPECT_EQ(message.toStdString(), tooSlow.toStdString());
                EXPECT_LT(server.bodyBytesSent(), c.total);
            } else {
                // The blanks are no token and no JSON; what matters is that all of them came.
                EXPECT_NE(message.toStdString(), tooSlow.toStdString());
                EXPECT_FALSE(message.contains(QStringLiteral("stopped answering"))) << message.toStdString();
                EXPECT_EQ(server.bodyBytesSent(), c.total);
            }
        }
    }
    JamfProClient::limits() = saved;
}

// A reply read whole once it finishes (the editor's pictures) is held to its cap and its
// pace alike: an endless answer is aborted past the cap, a trickle for its pace, and a
// steady answer within the cap is read whole.
TEST(ReplyBounds, AHeldReplyEndsAtItsCapOrForItsPace) {
    QNetworkAccessManager network;
    const struct {
        FloodServer::Body body;
        qint64 total;
        int everyMs;
        int bytes;
        bool aborted;
    } cases[] = {
        {FloodServer::Body::chunked, 384 * MiB, 0, 1, true},
        {FloodServer::Body::closeDelimited, 384 * MiB, 0, 1, true},
        {FloodServer::Body::trickle, 60, 100, 1, true},                // a byte every 100 ms
        {FloodServer::Body::trickle, 120 * 1024, 50, 2 * 1024, false}, // 40 KB/s for three windows
    };
    for (const auto& c : cases) {
        FloodServer server(c.body, c.total, {}, c.everyMs, c.bytes);
        QNetworkReply* reply =
            network.get(QNetworkRequest(QUrl(server.baseURL() + QStringLiteral("/icon.png"))));
        ReplyLimits::holdTo(reply, 4 * MiB, {1'000, 8 * 1024});
        QSignalSpy finished(reply, &QNetworkReply::finished);
        ASSERT_TRUE(finished.wait(30000));
        if (c.aborted) {
            EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
            EXPECT_LT(server.bodyBytesSent(), c.body == FloodServer::Body::trickle
                                                  ? c.total
                                                  : 4 * MiB + 8 * MiB + FloodServer::socketBuffers());
        } else {
            EXPECT_EQ(reply->error(), QNetworkReply::NoError);
            EXPECT_EQ(reply->readAll().size(), c.total);
        }
        delete reply;
    }
}

} // namespace
