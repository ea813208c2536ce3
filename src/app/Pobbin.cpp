#include "app/Pobbin.h"

#ifndef TESSELLON_POBBIN_PAGE
#define TESSELLON_POBBIN_PAGE "https://www.brisvale.com/tessellon/"
#endif

namespace Pobbin {

QUrl siteURL() {
    static const QUrl url = [] {
        QUrl page(QStringLiteral(TESSELLON_POBBIN_PAGE));
        page.setFragment(QStringLiteral("pobbin"));
        return page;
    }();
    return url;
}

} // namespace Pobbin
