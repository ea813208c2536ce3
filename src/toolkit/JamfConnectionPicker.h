#pragma once

#include <QComboBox>

class JamfProConnections;
struct JamfProConnection;

// A compact pop-up of the saved Jamf Pro connections that switches the active one
// in the store, which keeps the choice. It follows the store whoever changes it.
class JamfConnectionPicker : public QComboBox {
    Q_OBJECT
public:
    using EntryText = QString (*)(const JamfProConnection&);

    explicit JamfConnectionPicker(JamfProConnections& store, QWidget* parent = nullptr,
                                  EntryText text = &entryText);

    // "name  (host)", or the host alone when the connection has no name.
    static QString entryText(const JamfProConnection& connection);
    // Always "display  (host)", the display being the name or, without one, the host.
    static QString hostedEntryText(const JamfProConnection& connection);
    // The host of the normalised server address, or that address when it has none.
    static QString host(const JamfProConnection& connection);

private:
    void rebuild();

    JamfProConnections& m_store;
    EntryText m_text;
};
