/*
 * Finds the folder that holds the user's scripts and lists its entries as full paths in a steady,
 * case-blind order; the folder is read afresh on each call.
 */
#include "ScriptLibrary.h"

#include "platform/StandIn.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace ScriptLibrary {

QString folder() {
    const QString path =
        QDir(StandIn::appSupport().toLocalFile()).filePath(QStringLiteral("Tessellon/Scripts"));
    QDir().mkpath(path);
    return path;
}

QStringList list() {
    return list(folder());
}

QStringList list(const QString& folder) {
    QStringList names;
    // The System filter also lets in links whose target is gone, so they are listed like other
    // entries and fail only when opened.
    for (const QString& name : QDir(folder).entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (!name.startsWith(QLatin1Char('.')))
            names.append(name);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QStringList paths;
    for (const QString& name : names)
        paths.append(QDir(folder).filePath(name));
    return paths;
}

} // namespace ScriptLibrary
