#include "platform/Updater.h"

std::unique_ptr<Updater> Updater::startStandard() {
    return nullptr;
}
