#pragma once

#include <QList>
#include <QString>

#include <optional>

// What one export can produce. Raw values are what the export sheet stores.
enum class ExportFormat { plist, mobileconfig, jamfSchema, checklistSupport };

QString rawValue(ExportFormat format);
std::optional<ExportFormat> exportFormatFromRaw(const QString& raw);
const QList<ExportFormat>& allExportFormats();
inline size_t qHash(ExportFormat f, size_t seed = 0) {
    return ::qHash(int(f), seed);
}
