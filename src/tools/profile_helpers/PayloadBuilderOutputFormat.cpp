#include "PayloadBuilderOutputFormat.h"

namespace PayloadBuilder {

QString rawValue(OutputFormat format) {
    switch (format) {
    case OutputFormat::profile:
        return QStringLiteral("Profile (.mobileconfig)");
    case OutputFormat::declaration:
        return QStringLiteral("Declaration (DDM)");
    }
    return {};
}

const QList<OutputFormat>& allOutputFormats() {
    static const QList<OutputFormat> formats{OutputFormat::profile, OutputFormat::declaration};
    return formats;
}

} // namespace PayloadBuilder
