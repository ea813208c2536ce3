#include "app/PobbinVisits.h"

#include "app/PobbinHead.h"
#include "app/PobbinPeek.h"
#include "platform/Defaults.h"

#include <QEvent>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

const QList<PobbinVisits::Edge> PobbinVisits::allEdges = {Edge::bottom, Edge::top, Edge::leading,
                                                          Edge::trailing};

PobbinVisits::Random PobbinVisits::systemRandom() {
    return [](double lo, double hi) { return lo + QRandomGenerator::global()->generateDouble() * (hi - lo); };
}

double PobbinVisits::visibleHeight(double width) {
    // Only the top 178/220 of the head's 200 : 220 frame ever shows.
    return width * PobbinHead::designHeight / PobbinHead::designWidth * 0.8090909090909091;
}

double PobbinVisits::hiddenShift(double width) {
    return visibleHeight(width) + 2;
}

PobbinVisits::Placement PobbinVisits::place(QSizeF window, Edge edge, double spot, double w) {
    const double h = visibleHeight(w);
    const double x = std::max(window.width() - w, 0.0) * spot + w / 2;
    const double y = std::max(window.height() - w, 0.0) * spot + w / 2;
    Placement p;
    switch (edge) {
    case Edge::bottom:
        p.centre = {x, window.height() - h / 2};
        p.rotation = 0;
        break;
    case Edge::top:
        p.centre = {x, h / 2};
        p.rotation = 180;
        break;
    case Edge::leading:
        p.centre = {h / 2, y};
        p.rotation = 90;
        break;
    case Edge::trailing:
        p.centre = {window.width() - h / 2, y};
        p.rotation = -90;
        break;
    }
    const bool upright = p.rotation == 0 || p.rotation == 180;
    const QSizeF size = upright ? QSizeF(w, h) : QSizeF(h, w);
    p.bounds = QRectF(p.centre.x() - size.width() / 2, p.centre.y() - size.height() / 2, size.width(),
                      size.height());
    return p;
}

PobbinVisits::Edge PobbinVisits::randomEdge(const Random& random) {
    const int index = int(std::floor(random(0, allEdges.size())));
    return allEdges.at(std::clamp(index, 0, int(allEdges.size()) - 1));
}

double PobbinVisits::randomSpot(const Random& random) {
    return random(0.15, 0.85);
}

double PobbinVisits::firstWait(const Random& random) {
    return random(6, 14);
}

double PobbinVisits::nextWait(const Random& random) {
    return random(35, 90) + moveMilliseconds / 1000.0;
}

PobbinVisits::Timer PobbinVisits::systemTimer() {
    return [](int milliseconds, QObject* guard, std::function<void()> work) {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, guard, std::move(work));
    };
}

PobbinVisits::PobbinVisits(QWidget* root, double width, Random random, Timer timer)
    : QObject(root), m_root(root), m_random(std::move(random)), m_timer(std::move(timer)), m_width(width) {
    m_pinned = Defaults::pobbinAlways.value();
    m_up = m_pinned;
    m_edge = m_pinned ? Edge::bottom : randomEdge(m_random);
    m_spot = m_pinned ? 0.5 : randomSpot(m_random);

    m_peek = new PobbinPeek(width, root);
    m_animation = new QPropertyAnimation(m_peek, "shift", this);
    m_animation->setDuration(moveMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        // Out of sight and out of the accessibility tree until the next rise.
        if (!m_up)
            m_peek->hide();
    });

    m_peek->setUp(m_up);
    m_peek->setShift(m_up ? 0 : hiddenShift(width));
    m_peek->setVisible(m_up);
    layoutPeek();
    root->installEventFilter(this);
    if (root->isVisible())
        startSchedule();
}

PobbinVisits::~PobbinVisits() = default;

bool PobbinVisits::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_root) {
        switch (event->type()) {
        case QEvent::Resize:
            layoutPeek();
            break;
        case QEvent::Show:
            startSchedule();
            break;
        case QEvent::Hide:
            stopSchedule();
            break;
        case QEvent::ChildAdded:
            // Stay above content added after the mascot.
            if (m_peek)
                m_peek->raise();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PobbinVisits::layoutPeek() {
    if (!m_root)
        return;
    const Placement p = place(m_root->size(), m_edge, m_spot, m_width);
    const QRect geometry = p.bounds.toAlignedRect();
    m_peek->setGeometry(geometry);
    m_peek->setPose(p.centre - QPointF(geometry.topLeft()), p.rotation);
    m_peek->raise();
}

void PobbinVisits::startSchedule() {
    if (m_pinned || m_running)
        return;
    m_running = true;
    wait(firstWait(m_random));
}

void PobbinVisits::stopSchedule() {
    if (!m_running)
        return;
    m_running = false;
    ++m_generation;
    if (m_up)
        sink();
}

void PobbinVisits::wait(double seconds) {
    const int generation = m_generation;
    m_timer(int(std::lround(seconds * 1000)), this, [this, generation] {
        if (generation == m_generation)
            rise();
    });
}

void PobbinVisits::rise() {
    m_edge = randomEdge(m_random);
    m_spot = randomSpot(m_random);
    layoutPeek();
    m_up = true;
    m_peek->setUp(true);
    m_peek->show();
    animateTo(0);
    const int generation = m_generation;
    m_timer(visitMilliseconds, this, [this, generation] {
        if (generation != m_generation)
            return;
        sink();
        wait(nextWait(m_random));
    });
}

void PobbinVisits::sink() {
    m_up = false;
    m_peek->setUp(false);
    animateTo(hiddenShift(m_width));
}

void PobbinVisits::animateTo(double shift) {
    m_animation->stop();
    m_animation->setStartValue(m_peek->shift());
    m_animation->setEndValue(shift);
    m_animation->start();
}

PobbinVisits* pobbinVisits(QWidget* window) {
    QWidget* root = window;
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
        root = main->centralWidget();
    return new PobbinVisits(root, 44);
}
