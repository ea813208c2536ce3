#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <functional>

class PobbinPeek;
class QPropertyAnimation;
class QWidget;

// Pobbin's visits to one window: after a wait it rises out of a random spot
// of a random window edge, stays, sinks back and waits again. Each window has
// its own schedule; it starts when the window is shown and ends when it is
// hidden. The user default pobbinAlways pins it at the bottom centre instead.
class PobbinVisits : public QObject {
    Q_OBJECT
public:
    enum class Edge { bottom, top, leading, trailing };
    static const QList<Edge> allEdges;

    // A real uniformly drawn from [lo, hi].
    using Random = std::function<double(double lo, double hi)>;
    static Random systemRandom();

    static constexpr int moveMilliseconds = 2800;  // one rise or sink
    static constexpr int visitMilliseconds = 6800; // from the start of the rise to the start of the sink

    // Geometry, in the window's coordinates (origin top left, y down).
    static double visibleHeight(double width); // 0.89 × width
    static double hiddenShift(double width);   // visible height + 2
    struct Placement {
        QPointF centre;
        int rotation = 0; // degrees, clockwise
        QRectF bounds;    // the turned w × h window
    };
    static Placement place(QSizeF window, Edge edge, double spot, double width);

    // The schedule's draws, in seconds.
    static Edge randomEdge(const Random& random);
    static double randomSpot(const Random& random);
    static double firstWait(const Random& random); // [6, 14]
    static double nextWait(const Random& random);  // [35, 90] + 2.8, from the start of the sink

    // Runs `work` after `milliseconds` unless `guard` is gone by then. The mascot keeps
    // its own timer seam so its endless schedule stays out of the windows' delayed work.
    using Timer = std::function<void(int milliseconds, QObject* guard, std::function<void()> work)>;
    static Timer systemTimer();

    PobbinVisits(QWidget* root, double width, Random random = systemRandom(), Timer timer = systemTimer());
    ~PobbinVisits() override;

    bool isUp() const { return m_up; }
    Edge edge() const { return m_edge; }
    double spot() const { return m_spot; }
    bool isPinned() const { return m_pinned; }
    PobbinPeek* peek() const { return m_peek; }
    QPropertyAnimation* animation() const { return m_animation; }
    // Starts a visit at once, as the schedule would (the gallery shows one).
    void visitNow() { rise(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPeek();
    void startSchedule();
    void stopSchedule();
    void wait(double seconds);
    void rise();
    void sink();
    void animateTo(double shift);

    QPointer<QWidget> m_root;
    PobbinPeek* m_peek;
    QPropertyAnimation* m_animation;
    Random m_random;
    Timer m_timer;
    double m_width;
    bool m_pinned;
    bool m_up;
    Edge m_edge;
    double m_spot;
    bool m_running = false;
    int m_generation = 0;
};

// Puts the mascot (44 points wide) on a window's root view: the central widget of
// a main window, else the widget itself.
PobbinVisits* pobbinVisits(QWidget* window);
