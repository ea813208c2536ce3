#pragma once

#include <QString>

// The login name of the user running the application: the account database's
// name for the process's user, else $USER.
namespace LoginName {

QString current();

} // namespace LoginName
