#pragma once

#include "model/ConfigDict.h"

#include <QString>

#include <optional>

// The application's information dictionary (what a Mac bundle's Info.plist
// holds): "CFBundleShortVersionString" and "CFBundleVersion" come from the build.
namespace BundleInfo {

std::optional<ConfigDict> main();

// The text under `key`, or "0" when there is no dictionary, no such key, or
// the value is not text.
QString textOrZero(const std::optional<ConfigDict>& info, const QString& key);

// Tests only: replace what main() returns; none restores the build's dictionary.
void setMainForTesting(std::optional<std::optional<ConfigDict>> info);

} // namespace BundleInfo
