#pragma once

#include "exec/NetworkProbe.h"

#include <QHostAddress>
#include <QSet>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// The tools' network probe for tests: whatever host a tool asks for is reached on this
// machine instead, as a real TCP connection to a listener of its own, so nothing goes
// beyond the machine. Hosts named in `refused` ("host:port") fail as a closed port does.
// Every host asked for is recorded, in order.
class LoopbackProbe {
public:
    LoopbackProbe() {
        m_listener.listen(QHostAddress::LocalHost);
        QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] {
            while (QTcpSocket* socket = m_listener.nextPendingConnection())
                socket->deleteLater();
        });
    }

    NetworkProbe::Probe probe() {
        return [this](QString host, quint16 port, double timeoutSeconds) {
            const QString target = host + QLatin1Char(':') + QString::number(port);
            asked.append(target);
            if (refused.contains(target))
                return refusal();
            return NetworkProbe::probe(QStringLiteral("127.0.0.1"), m_listener.serverPort(), timeoutSeconds);
        };
    }

    QStringList asked;
    QSet<QString> refused;

private:
    static QCoro::Task<NetworkProbe::Outcome> refusal() {
        co_return NetworkProbe::Outcome{false, 0, QStringLiteral("Connection refused")};
    }

    QTcpServer m_listener;
};
