#include "platform/StandIn.h"

#include "platform/DesktopStandInBackend.h"

#include <QStandardPaths>

namespace {

std::unique_ptr<StandInBackend>& backend() {
    static std::unique_ptr<StandInBackend> current = std::make_unique<DesktopStandInBackend>();
    return current;
}

} // namespace

namespace StandIn {

void open(const QUrl& url) {
    backend()->open(url);
}

void reveal(const QList<QUrl>& files) {
    backend()->reveal(files);
}

QUrl appSupport() {
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

void setBackend(std::unique_ptr<StandInBackend> replacement) {
    backend() = replacement ? std::move(replacement) : std::make_unique<DesktopStandInBackend>();
}

} // namespace StandIn
