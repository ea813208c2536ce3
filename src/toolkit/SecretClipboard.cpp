#include "toolkit/SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace SecretClipboard {

namespace {
// The hints that the KDE and Windows-style history managers and the macOS
// pasteboard convention read to skip an entry.
constexpr char kdeHint[] = "x-kde-passwordManagerHint";
constexpr char concealed[] = "org.nspasteboard.ConcealedType";
} // namespace

void copy(const QString& secret) {
    auto* data = new QMimeData;
    data->setText(secret);
    data->setData(QLatin1String(kdeHint), QByteArrayLiteral("secret"));
    data->setData(QLatin1String(concealed), QByteArray());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(data);
}

bool holdsSecret() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->data(QLatin1String(kdeHint)) == "secret";
}

} // namespace SecretClipboard
