#include "exec/ShellResult.h"

QString ShellResult::combined() const {
    if (out.isEmpty())
        return err;
    if (err.isEmpty())
        return out;
    return out + QLatin1Char('\n') + err;
}
