#pragma once

#include "ComputerHit.h"
#include "JamfRequest.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class JamfProClient;
class JamfProConnections;

// What the Computer Lookup page knows: the hits of the last search, the computer
// opened and its inventory detail, and the page's one status line. Every request
// uses the connection active when it starts. A reply for a search or a computer
// the user has since moved on from is dropped: searches are numbered, and a
// detail is kept only for the opening it answers. Its actions are started with a
// share of it held (PageTask), so it outlives every request it awaits.
class ComputerLookup : public QObject {
    Q_OBJECT
public:
    explicit ComputerLookup(JamfProConnections& store, QObject* parent = nullptr);

    JamfProConnections& store() const { return m_store; }

    const QString& term() const { return m_term; }
    void setTerm(const QString& term) { m_term = term; }

    const QList<ComputerHit>& hits() const { return m_hits; }
    int total() const { return m_total; }
    const std::optional<ComputerHit>& selected() const { return m_selected; }
    const QJsonObject& detail() const { return m_detail; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& message() const { return m_message; }

    QCoro::Task<void> search();
    QCoro::Task<void> open(ComputerHit hit);
    QCoro::Task<void> blankPush(ComputerHit hit);
    QCoro::Task<void> redeploy(ComputerHit hit);
    // The computer's record in the Jamf Pro web interface, in the browser; nothing
    // without an active connection or with an address that is no URL.
    void openInJamfPro(const ComputerHit& hit);
    // The address openInJamfPro opens, or none.
    std::optional<QUrl> recordURL(const ComputerHit& hit) const;

    static QString noSecretMessage() { return QStringLiteral("The active connection has no saved secret."); }

    // Ends the work a failure escaped from (a page's task), with `failure` shown where
    // this state's outcome is and nothing left busy.
    void workFailed(const QString& failure);

signals:
    // The hits, the selection or its detail, busy or the message.
    void changed();

private:
    void setMessage(const std::optional<QString>& message);
    // The active client, or null once the message says why there is none.
    QCoro::Task<std::shared_ptr<JamfProClient>> client();
    // A POST whose accepted answer gives `done`; anything else gives `failed` and the reason.
    QCoro::Task<void> post(std::function<QString()> path, std::optional<QJsonObject> body,
                           std::function<bool(const JamfRequest::Outcome&)> accepted, QString done,
                           QString failed);

    JamfProConnections& m_store;
    QString m_term;
    QList<ComputerHit> m_hits;
    int m_total = 0;
    std::optional<ComputerHit> m_selected;
    QJsonObject m_detail;
    bool m_busy = false;
    std::optional<QString> m_message;
    quint64 m_search = 0;  // the newest search started
    quint64 m_opening = 0; // the newest opening (or search that cleared the detail)
};
