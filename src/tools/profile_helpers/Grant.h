#pragma once

#include <QList>
#include <QString>

// What a privacy (TCC) service is set to for one application.
enum class Grant { unset, allow, deny, standardUser };
// "Not set", "Allow", "Deny", "Let standard user allow": also the picker labels.
QString rawValue(Grant grant);
const QList<Grant>& allGrants();
