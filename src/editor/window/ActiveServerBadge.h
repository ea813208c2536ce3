#pragma once

#include "services/JamfProConnection.h"

#include <QWidget>

#include <optional>

class JamfProConnections;
class Dot;
class ToneLabel;
class QToolButton;

// Names the active Jamf Pro connection of the whole application in a project
// window's title bar, and switches it when two or more are saved.
class ActiveServerBadge : public QWidget {
    Q_OBJECT
public:
    explicit ActiveServerBadge(JamfProConnections& store, QWidget* parent = nullptr);

    // "No Jamf Pro server", or "Connected to: " and the normalised address, or, when the
    // keychain holds no secret for it, "Secret missing: " and the address.
    static QString label(const std::optional<JamfProConnection>& connection, bool secretMissing = false);
    // The connection's host, or its normalised address when that has none.
    static QString host(const JamfProConnection& connection);
    // The name, two blanks and the host in parentheses; the host alone without a name.
    static QString menuTitle(const JamfProConnection& connection);
    static QString tooltip(const std::optional<JamfProConnection>& active, bool secretMissing = false);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    // Asks the store whether the active connection's secret is in the keychain.
    void checkSecret();

    JamfProConnections& m_store;
    Dot* m_dot = nullptr;
    ToneLabel* m_label = nullptr;
    QToolButton* m_switch = nullptr;
};

// The title-bar strip that carries the badge in its centre.
QWidget* activeServerToolbarItem(JamfProConnections& store, QWidget* parent = nullptr);
