#include "PayloadBuilderKind.h"

namespace PayloadBuilder {

QString rawValue(Kind kind) {
    switch (kind) {
    case Kind::pppc:
        return QStringLiteral("PPPC");
    case Kind::loginItems:
        return QStringLiteral("Login Items");
    case Kind::notifications:
        return QStringLiteral("Notifications");
    }
    return {};
}

const QList<Kind>& allKinds() {
    static const QList<Kind> kinds{Kind::pppc, Kind::loginItems, Kind::notifications};
    return kinds;
}

} // namespace PayloadBuilder
