#include "LoginName.h"

#include <pwd.h>
#include <unistd.h>

namespace LoginName {

QString current() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace LoginName
