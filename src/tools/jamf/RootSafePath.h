#pragma once

#include <QString>

// Whether root may run the file at `path`: it and every folder above it belong to
// root and cannot be changed by anyone else (a sticky folder such as /tmp counts as
// safe, since nobody else can replace what root put in it).
namespace RootSafePath {

bool isSafe(const QString& path);

} // namespace RootSafePath
