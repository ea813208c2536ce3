#include "ProjectServerFlow.h"

namespace ProjectServerFlow {

void openRecent(QWidget*, const QString& path, const std::function<void(const QString&)>& open) {
    open(path);
}

} // namespace ProjectServerFlow
