#pragma once

#include "helper/HelperProtocol.h"

#include <QLocalSocket>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One connection to the root helper's socket. Nothing is sent before the socket's peer
// is known to run as root. Requests are answered in any order, matched by their number;
// output chunks are handed to the output sink in the order the helper sent them, and a
// run's chunks always come before its reply. Main thread only.
class HelperConnection : public QObject {
    Q_OBJECT
public:
    // Called once per request: with the helper's "reply" or "error" message, or with none
    // and the reason the connection failed.
    using Done =
        std::function<void(const std::optional<HelperProtocol::Message>& answer, const QString& failure)>;
    using OutputSink = std::function<void(const QString& runId, const QString& chunk)>;

    HelperConnection(QString socketPath, OutputSink sink, QObject* parent = nullptr);
    ~HelperConnection() override;

    void open();
    void request(const std::string& name, std::vector<std::string> args, Done done);
    bool isClosed() const { return m_closed; }

signals:
    // The connection broke or was refused; every pending request has failed.
    void closed();

private:
    void onConnected();
    void onReadyRead();
    void onError(QLocalSocket::LocalSocketError error);
    void fail(const QString& why);

    QString m_socketPath;
    OutputSink m_sink;
    QLocalSocket m_socket;
    std::string m_inbox;
    std::string m_outbox; // frames held back until the peer is verified
    std::map<std::uint64_t, Done> m_pending;
    std::uint64_t m_nextRequest = 1;
    bool m_verified = false;
    bool m_closed = false;
    QString m_failure;
};
