#include "AppControl.h"

#include "LinuxAppControl.h"

AppControl& AppControl::system() {
    static auto* control = new LinuxAppControl;
    return *control;
}
