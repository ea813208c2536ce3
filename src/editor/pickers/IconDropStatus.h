#pragma once

#include <QObject>
#include <QString>

#include <optional>

// The progress or error line of an icon upload started by a drop, owned by the view
// that shows it. Setting a property to the value it holds notifies nobody.
class IconDropStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString>& message() const { return m_message; }
    bool isError() const { return m_isError; }

    void setMessage(const std::optional<QString>& message, bool isError);
    // "Uploading " and the file name, then "…".
    void uploading(const QString& fileName);
    void clear() { setMessage(std::nullopt, false); }

signals:
    void changed();

private:
    std::optional<QString> m_message;
    bool m_isError = false;
};
