/*
 * Fills a combo box from a connection store and writes the user's pick back as the store's active
 * ID. The store's change signals then rebuild the whole list, so the selection shown comes from
 * the store.
 */
#include "toolkit/JamfConnectionPicker.h"

#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"

#include <QSignalBlocker>

QString JamfConnectionPicker::host(const JamfProConnection& connection) {
    return JamfProClient::hostOrAddress(connection.serverURL);
}

namespace {

// A saved connection without an address still says which it is, never "Name ()".
QString shownHost(const JamfProConnection& connection) {
    const QString where = JamfConnectionPicker::host(connection);
    return where.isEmpty() ? QStringLiteral("No server URL") : where;
}

} // namespace

QString JamfConnectionPicker::entryText(const JamfProConnection& connection) {
    return connection.name.isEmpty() ? shownHost(connection) : hostedEntryText(connection);
}

QString JamfConnectionPicker::hostedEntryText(const JamfProConnection& connection) {
    const QString where = shownHost(connection);
    return (connection.name.isEmpty() ? where : connection.name) + QStringLiteral("  (") + where +
           QLatin1Char(')');
}

JamfConnectionPicker::JamfConnectionPicker(JamfProConnections& store, QWidget* parent, EntryText text)
    : QComboBox(parent), m_store(store), m_text(text) {
    setObjectName(QStringLiteral("jamfConnectionPicker"));
    setMaximumWidth(320);
    setToolTip(QStringLiteral("The Jamf Pro server this tool uses. Add servers in Jamf Pro Connections."));
    // Qt sends activated for a user's pick but not for setCurrentIndex, so rebuild cannot write
    // back to the store. The "No connections" row carries an invalid QVariant, which clears the
    // active ID.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QVariant id = itemData(index);
        m_store.setActiveID(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    connect(&m_store, &JamfProConnections::connectionsChanged, this, [this] { rebuild(); });
    connect(&m_store, &JamfProConnections::activeIDChanged, this, [this] { rebuild(); });
    rebuild();
}

void JamfConnectionPicker::rebuild() {
    // Keeps listeners of the box from seeing the passing index changes while it is emptied and
    // refilled.
    const QSignalBlocker blocker(this);
    clear();
    if (m_store.connections().isEmpty())
        addItem(QStringLiteral("No connections"), QVariant());
    for (const JamfProConnection& c : m_store.connections())
        addItem(m_text(c), c.id);
    // Qt selects the first row added to an empty box, so the index is set in either case; -1
    // leaves nothing selected when no ID is active or no row has it.
    if (m_store.connections().isEmpty())
        setCurrentIndex(0);
    else
        setCurrentIndex(m_store.activeID() ? findData(*m_store.activeID()) : -1);
}
