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
    bool isClosed() const { return closed_; }

signals:
    // The connection broke or was refused; every pending request has failed.
    void closed();

private:
    void onConnected();
    void onReadyRead();
    void onError(QLocalSocket::LocalSocketError error);
    void fail(const QString& why);

    QString socketPath_;
    OutputSink sink_;
    QLocalSocket socket_;
    std::string inbox_;
    std::string outbox_; // frames held back until the peer is verified
    std::map<std::uint64_t, Done> pending_;
    std::uint64_t nextRequest_ = 1;
    bool verified_ = false;
    bool closed_ = false;
    QString failure_;
};
