#pragma once

#include "model/ConfigDict.h"
#include "model/ConfigValue.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The user defaults: a typed store of property-list values, written through to
// an XML property list on every change (atomically), with a change signal that
// names the key. Typed reads never convert: a text is not a Boolean, data is
// not text. Used on the GUI thread.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    // A store backed by this file; a missing file is an empty store.
    explicit UserDefaults(const QString& filePath, QObject* parent = nullptr);

    // The application's store at $XDG_CONFIG_HOME/Tessellon/com.brisvale.Plumora.plist,
    // made on first use and never freed.
    static UserDefaults& standard();
    static QString standardFilePath();

    const QString& filePath() const { return m_filePath; }

    bool contains(const QString& key) const { return m_values.contains(key); }
    QStringList keys() const { return m_values.keys(); }
    std::optional<ConfigValue> value(const QString& key) const { return m_values.value(key); }

    std::optional<QString> string(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> real(const QString& key) const;
    std::optional<QDateTime> date(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<ConfigArray> array(const QString& key) const;
    std::optional<ConfigDict> dict(const QString& key) const;

    // Stores and saves; `changed` fires when the stored value differs from before.
    // False when the file could not be written (the value is kept in memory).
    // Storing what the file already holds writes nothing.
    bool set(const QString& key, const ConfigValue& value);
    bool remove(const QString& key);
    // Why the last save failed, in the system's words; empty once a save works.
    const QString& saveProblem() const { return m_saveProblem; }

    // Calls `onChange` whenever `key` changes, for as long as `context` lives.
    QMetaObject::Connection observe(const QString& key, const QObject* context,
                                    std::function<void()> onChange);

    // When the file found at start could not be read: why. It was moved aside
    // (see setAsidePath) rather than overwritten, and the store started empty.
    const QString& loadProblem() const { return m_loadProblem; }
    const QString& setAsidePath() const { return m_setAsidePath; }
    // True on the first call after such a start and never again, so the window that
    // tells the user what was set aside tells it once.
    bool tellLoadProblemOnce();

signals:
    void changed(const QString& key);

private:
    void load();
    bool save();

    QString m_filePath;
    ConfigDict m_values;
    // Whether the file holds m_values: false after a save failed, or when the
    // file found at start could not be read (nothing is saved there then).
    bool m_saved = true;
    QString m_loadProblem;
    QString m_saveProblem;
    QString m_setAsidePath;
    bool m_loadProblemTold = false;
};
