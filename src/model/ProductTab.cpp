#include "ProductTab.h"

QString rawValue(ProductTab tab) {
    switch (tab) {
    case ProductTab::setupManager:
        return QStringLiteral("setupManager");
    case ProductTab::setupChecklist:
        return QStringLiteral("setupChecklist");
    }
    return {};
}

std::optional<ProductTab> productTabFromRaw(const QString& raw) {
    for (ProductTab t : allProductTabs())
        if (rawValue(t) == raw)
            return t;
    return std::nullopt;
}

const QList<ProductTab>& allProductTabs() {
    static const QList<ProductTab> all{ProductTab::setupManager, ProductTab::setupChecklist};
    return all;
}
