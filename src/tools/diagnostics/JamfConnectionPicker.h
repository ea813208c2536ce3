#pragma once

#include <QComboBox>

class JamfProConnections;
struct JamfProConnection;

// A compact pop-up of the saved Jamf Pro connections that switches the active one
// in the store, which keeps the choice. It follows the store whoever changes it.
class JamfConnectionPicker : public QComboBox {
    Q_OBJECT
public:
    explicit JamfConnectionPicker(JamfProConnections& store, QWidget* parent = nullptr);

    // "name  (host)", or the host alone when the connection has no name.
    static QString entryText(const JamfProConnection& connection);

private:
    void rebuild();

    JamfProConnections& m_store;
};
