/*
 * Registers the compiled-in resources on the first call; later calls do nothing.
 */
#include "look/AppResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function, so it must be expanded outside any namespace.
static void initAppResources() {
    Q_INIT_RESOURCE(app_resources);
}

namespace AppResources {
void init() {
    static const bool done = (initAppResources(), true);
    (void)done;
}
} // namespace AppResources
