#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The management agents whose own logs the log collection gathers, with the paths
// that tell they are installed; the script tests the same paths in the same order.
namespace VendorLogs {

struct Vendor {
    QString name;
    QStringList detect; // installed when any one exists
    QString collects;

    friend bool operator==(const Vendor&, const Vendor&) = default;
};

const QList<Vendor>& vendors();
// The vendors found by `exists`, in table order.
QList<Vendor> detected(const std::function<bool(const QString&)>& exists);

} // namespace VendorLogs
