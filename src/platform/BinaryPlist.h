#pragma once

#include "model/ConfigValue.h"

#include <QByteArray>

#include <optional>

// Reads binary property lists ("bplist00"), the form in which macOS often
// stores Info.plist and preference files. Our own codec reads and writes only
// the XML form; this reader stands beside it for files the Mac wrote.
namespace BinaryPlist {
bool isBinary(const QByteArray& bytes);
// The root value, or none when the bytes are not a readable binary property
// list. Dictionary keys keep their order in the file.
std::optional<ConfigValue> decode(const QByteArray& bytes);
} // namespace BinaryPlist
