#pragma once

#include <QList>
#include <QString>

#include <optional>

// The editor has a tab per product; the Welcome domain has no tab of its own.
enum class ProductTab { setupManager, setupChecklist };

QString rawValue(ProductTab tab);
std::optional<ProductTab> productTabFromRaw(const QString& raw);
const QList<ProductTab>& allProductTabs();
inline size_t qHash(ProductTab t, size_t seed = 0) {
    return ::qHash(int(t), seed);
}
