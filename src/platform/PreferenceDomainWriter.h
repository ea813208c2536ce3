#pragma once

#include "model/ConfigDict.h"

#include <QString>
#include <QStringList>

#include <optional>

// The current user's preference domains of the outside tools, one property
// list per domain in a folder ($HOME/Library/Preferences), written whole and
// atomically so a tool never reads half a file.
class PreferenceDomainWriter {
public:
    // $HOME/Library/Preferences
    static QString defaultFolder();

    explicit PreferenceDomainWriter(QString folder = defaultFolder());

    const QString& folder() const { return m_folder; }
    QString path(const QString& domain) const;

    std::optional<ConfigDict> read(const QString& domain) const;

    // Makes the domain hold exactly `config`: keys the configuration lacks go,
    // the others are set in place, new ones follow in the configuration's
    // order. False when the file could not be written, or when a file is there
    // that cannot be read (it is left alone rather than replaced unseen).
    bool write(const QString& domain, const ConfigDict& config) const;
    // Removes the keys; false when the file could not be written or read.
    bool removeKeys(const QString& domain, const QStringList& keys) const;

private:
    bool save(const QString& domain, const ConfigDict& dict) const;
    // The dictionary stored now: empty when there is no file; none when a file
    // is there but unreadable.
    std::optional<ConfigDict> current(const QString& domain) const;

    QString m_folder;
};
