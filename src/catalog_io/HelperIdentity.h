#pragma once

#include <QString>

// The code-signing requirement the application demands of its privileged
// helper before it talks to it: Apple-anchored, the helper's identifier, and
// the leaf certificate of our own developer team.
namespace HelperIdentity {

inline constexpr char bundleIdentifier[] = "com.brisvale.Plumora.Helper";

// The team of the build (the TESSELLON_TEAM_ID build setting); empty in
// development builds.
QString teamIdentifier();

QString requirement(const QString& bundleIdentifier, const QString& teamIdentifier);

// Built once from the helper's identifier and the build's team.
const QString& helperRequirement();

} // namespace HelperIdentity
