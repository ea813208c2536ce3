#pragma once

#include "InstallomatorLabel.h"

#include "model/ConfigDict.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

// The Installomator labels known to this build, read once from the bundled
// resource "installomator-labels.txt", with search, display names and the
// enrollment action a picked label becomes.
class InstallomatorCatalog {
public:
    // The process-wide catalogue, loaded on first access.
    static const InstallomatorCatalog& shared();

    explicit InstallomatorCatalog(const QStringList& labels);

    const QStringList& labels() const { return m_labels; }
    const QSet<QString>& labelSet() const { return m_labelSet; }

    // The bundled list; empty when the resource is missing or not UTF-8.
    static QStringList loadBundledLabels();
    // One label per non-empty line, trimmed of spaces and tabs; "#" lines are comments.
    static QStringList parse(const QString& text);
    // parse() of UTF-8 bytes; text that is not UTF-8 gives no labels at all.
    static QStringList parseUtf8(const QByteArray& bytes);

    // Labels that start with the query (spaces removed) first, then labels
    // that contain it or whose display name contains the query; catalogue
    // order within each group, at most `limit` results.
    QList<InstallomatorLabel> search(const QString& query, qsizetype limit) const;

    static QString prettyLabel(const QString& label);
    static ConfigDict actionDict(const QString& label);

    static const QList<std::pair<QString, QString>>& pretty();
    static const QList<std::pair<QString, QString>>& appPathHint();
    static const QList<std::pair<QString, QString>>& vendorPrefixes();

private:
    QStringList m_labels;
    QSet<QString> m_labelSet;
};
