#include "JamfProTestSupport.h"

#include "model/UserFacingError.h"
#include "services/JamfProClient.h"
#include "services/PlatformClient.h"
#include "support/FloodServer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr qint64 MiB = 1024 * 1024;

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

const QString jamfProToken = QStringLiteral("/api/v1/oauth/token");
const QString platformToken = QStringLiteral("/auth/token");

std::shared_ptr<JamfProClient> jamfPro(const QString& base) {
    return JamfProClient::create(base, QStringLiteral("client"), QStringLiteral("secret"));
}
std::shared_ptr<PlatformClient> platform(const QString& base) {
    return PlatformClient::create(QStringLiteral("us"), QStringLiteral("client"), QStringLiteral("env"),
                                  QStringLiteral("secret"), base);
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
         {jamfProToken},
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
         {platformToken},
         [](const QString& b) { return messageOf(platform(b)->deviceGroups()); },
         "The Jamf Platform API"},
    };
}

// An answer that runs on far past its bound is read no further than the bound and a few
// MB: the reading stops at the bound, it does not go on while the cut is on its way.
TEST(ReplyBounds, AnAnswerFarPastItsBoundIsCutWithinAFewMegabytesOfIt) {
    const qint64 total = 384 * MiB;
    const qint64 slack = 16 * MiB;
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
            // What the server got to send bounds what was read: the bound, Qt's read-ahead
            // and the sockets' own buffers. The peak may hold the body twice, old and new,
            // while its buffer is moved to grow.
            EXPECT_LT(server.bodyBytesSent(), bound + slack);
            EXPECT_LT(peak.growth(), 2 * bound + slack);
        }
    }
}

// An answer that keeps coming, one byte at a time, never looks silent; the request's
// deadline ends it all the same, with a message that says so.
TEST(ReplyBounds, ATrickleIsCutAtTheRequestsDeadline) {
    const JamfProClient::Limits saved = JamfProClient::limits();
    JamfProClient::limits().idleMs = 60'000;
    JamfProClient::limits().deadlineMs = 1'000;
    for (const ClientPath& path : clientPaths()) {
        SCOPED_TRACE(path.name);
        // 60 bytes, one every 100 ms: it would end by itself only well after the deadline.
        FloodServer server(FloodServer::Body::trickle, 60, path.tokenPaths, 100);
        EXPECT_EQ(path.request(server.baseURL()).toStdString(),
                  (path.service + QStringLiteral(" did not finish answering within 1 s.")).toStdString());
        EXPECT_LT(server.bodyBytesSent(), 60);
    }
    JamfProClient::limits() = saved;
}

} // namespace
