#include "catalog_io/ExportFormat.h"

QString rawValue(ExportFormat format) {
    switch (format) {
    case ExportFormat::plist:
        return QStringLiteral("plist");
    case ExportFormat::mobileconfig:
        return QStringLiteral("mobileconfig");
    case ExportFormat::jamfSchema:
        return QStringLiteral("jamfSchema");
    case ExportFormat::checklistSupport:
        break;
    }
    return QStringLiteral("checklistSupport");
}

std::optional<ExportFormat> exportFormatFromRaw(const QString& raw) {
    for (ExportFormat format : allExportFormats()) {
        if (rawValue(format) == raw)
            return format;
    }
    return std::nullopt;
}

const QList<ExportFormat>& allExportFormats() {
    static const QList<ExportFormat> all{ExportFormat::plist, ExportFormat::mobileconfig,
                                         ExportFormat::jamfSchema, ExportFormat::checklistSupport};
    return all;
}
