#pragma once

#include <QList>
#include <QString>

namespace PayloadBuilder {

// What the payload builder page outputs.
enum class OutputFormat { profile, declaration };
// "Profile (.mobileconfig)", "Declaration (DDM)"
QString rawValue(OutputFormat format);
const QList<OutputFormat>& allOutputFormats();

} // namespace PayloadBuilder
