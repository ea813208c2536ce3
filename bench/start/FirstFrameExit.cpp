// Preloaded into a program under measurement: ends the process, without running
// any destructor, as soon as its first frame has been handed to the window
// system (the first QBackingStore::flush). The parent's wall time from spawning
// the program to its exit is then the time to the first frame.
#include <dlfcn.h>
#include <unistd.h>

class QRegion;
class QWindow;
class QPoint;

class QBackingStore {
public:
    void flush(const QRegion& region, QWindow* window, const QPoint& offset);
};

void QBackingStore::flush(const QRegion& region, QWindow* window, const QPoint& offset) {
    using Flush = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);
    static const auto real = reinterpret_cast<Flush>(
        dlvsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint", "Qt_6"));
    if (real)
        real(this, region, window, offset);
    _exit(real ? 0 : 3);
}
