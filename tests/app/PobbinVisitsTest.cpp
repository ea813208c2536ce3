#include "app/PobbinVisits.h"
#include "app/Pobbin.h"
#include "app/PobbinHead.h"
#include "app/PobbinPeek.h"
#include "platform/StandIn.h"
#include "platform/UserDefaults.h"
#include "support/RecordingStandIn.h"

#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPropertyAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>

using Edge = PobbinVisits::Edge;

namespace {

// Hands out the given fractions of each requested range, in order; 0.5 when they run out.
struct ScriptedRandom {
    std::deque<double> fractions;
    QList<std::pair<double, double>> ranges;
    PobbinVisits::Random source() {
        return [this](double lo, double hi) {
            ranges << std::pair{lo, hi};
            double f = 0.5;
            if (!fractions.empty()) {
                f = fractions.front();
                fractions.pop_front();
            }
            return lo + f * (hi - lo);
        };
    }
};

// Collects the mascot's delayed calls and runs them on request.
struct ManualTimer {
    struct Call {
        int delay;
        QPointer<QObject> guard;
        std::function<void()> work;
    };
    QList<Call> calls;
    PobbinVisits::Timer source() {
        return [this](int ms, QObject* guard, std::function<void()> work) {
            calls.append({ms, guard, std::move(work)});
        };
    }
    int pending() const { return int(calls.size()); }
    QList<int> delays() const {
        QList<int> out;
        for (const Call& c : calls)
            out << c.delay;
        return out;
    }
    void runPending() {
        const QList<Call> now = std::exchange(calls, {});
        for (const Call& c : now)
            if (c.guard)
                c.work();
    }
    void runAll() {
        for (int i = 0; i < 100 && !calls.isEmpty(); ++i)
            runPending();
    }
};

class PobbinFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().remove(QStringLiteral("pobbinAlways"));
        UserDefaults::standard().remove(QStringLiteral("pobbinDryRun"));
        root.resize(1044, 600);
    }
    void TearDown() override {
        UserDefaults::standard().remove(QStringLiteral("pobbinAlways"));
        UserDefaults::standard().remove(QStringLiteral("pobbinDryRun"));
        StandIn::setBackend(nullptr);
    }

    ManualTimer scheduler;
    ScriptedRandom random;
    QWidget root;
};

} // namespace

TEST(PobbinGeometry, VisibleHeightAndHiddenShift) {
    EXPECT_NEAR(PobbinVisits::visibleHeight(44), 39.16, 1e-9);
    EXPECT_NEAR(PobbinVisits::hiddenShift(44), 41.16, 1e-9);
}

TEST(PobbinGeometry, PlacementPerEdgeKeepsTheCutSideOnTheBorder) {
    const double h = 39.16;
    struct Case {
        QSizeF window;
        Edge edge;
        double spot;
        QPointF centre;
        int rotation;
        QSizeF bounds;
    };
    const Case cases[] = {
        {{1044, 600}, Edge::bottom, 0.15, {172, 600 - h / 2}, 0, {44, h}},
        {{1044, 600}, Edge::bottom, 0.85, {872, 600 - h / 2}, 0, {44, h}},
        {{1044, 600}, Edge::bottom, 0.5, {522, 580.42}, 0, {44, h}},
        {{1044, 600}, Edge::top, 0.15, {172, h / 2}, 180, {44, h}},
        {{1044, 600}, Edge::leading, 0.5, {h / 2, 300}, 90, {h, 44}},
        {{1044, 600}, Edge::trailing, 0.5, {1044 - h / 2, 300}, -90, {h, 44}},
        {{30, 20}, Edge::bottom, 0.85, {22, 20 - h / 2}, 0, {44, h}},
        {{30, 20}, Edge::leading, 0.15, {h / 2, 22}, 90, {h, 44}},
    };
    for (const Case& c : cases) {
        const auto p = PobbinVisits::place(c.window, c.edge, c.spot, 44);
        EXPECT_NEAR(p.centre.x(), c.centre.x(), 1e-9) << int(c.edge) << " " << c.spot;
        EXPECT_NEAR(p.centre.y(), c.centre.y(), 1e-9) << int(c.edge) << " " << c.spot;
        EXPECT_EQ(p.rotation, c.rotation);
        EXPECT_NEAR(p.bounds.width(), c.bounds.width(), 1e-9);
        EXPECT_NEAR(p.bounds.height(), c.bounds.height(), 1e-9);
        EXPECT_NEAR(p.bounds.center().x(), c.centre.x(), 1e-9);
    }
}

TEST(PobbinGeometry, DrawsStayInTheirRanges) {
    ScriptedRandom low{{0, 0, 0, 0}, {}};
    auto r = low.source();
    EXPECT_EQ(PobbinVisits::firstWait(r), 6);
    EXPECT_DOUBLE_EQ(PobbinVisits::nextWait(r), 37.8);
    EXPECT_DOUBLE_EQ(PobbinVisits::randomSpot(r), 0.15);
    EXPECT_EQ(PobbinVisits::randomEdge(r), Edge::bottom);
    ScriptedRandom high{{1, 1, 1, 1}, {}};
    r = high.source();
    EXPECT_EQ(PobbinVisits::firstWait(r), 14);
    EXPECT_DOUBLE_EQ(PobbinVisits::nextWait(r), 92.8);
    EXPECT_DOUBLE_EQ(PobbinVisits::randomSpot(r), 0.85);
    EXPECT_EQ(PobbinVisits::randomEdge(r), Edge::trailing) << "the top of the range stays the last edge";
    ScriptedRandom each{{0.3, 0.6}, {}};
    r = each.source();
    EXPECT_EQ(PobbinVisits::randomEdge(r), Edge::top);
    EXPECT_EQ(PobbinVisits::randomEdge(r), Edge::leading);
}

TEST_F(PobbinFixture, VisitScheduleRisesStaysSinksAndWaitsAgain) {
    // initial edge, spot; first wait; visit edge, spot; next wait
    random.fractions = {0.0, 0.0, 0.25, 0.9, 1.0, 0.0};
    auto* visits = new PobbinVisits(&root, 44, random.source(), scheduler.source());
    root.show();
    EXPECT_FALSE(visits->isUp());
    EXPECT_FALSE(visits->peek()->isVisible());
    ASSERT_EQ(scheduler.delays(), QList<int>{8000});

    scheduler.runPending();
    EXPECT_TRUE(visits->isUp());
    EXPECT_EQ(visits->edge(), Edge::trailing);
    EXPECT_DOUBLE_EQ(visits->spot(), 0.85);
    EXPECT_TRUE(visits->peek()->isVisible());
    EXPECT_EQ(visits->animation()->endValue().toDouble(), 0.0);
    EXPECT_EQ(visits->animation()->duration(), 2800);
    EXPECT_EQ(visits->peek()->rotation(), -90);
    EXPECT_EQ(visits->peek()->geometry().right(), 1043);
    ASSERT_EQ(scheduler.delays(), QList<int>{6800});

    scheduler.runPending();
    EXPECT_FALSE(visits->isUp());
    EXPECT_NEAR(visits->animation()->endValue().toDouble(), 41.16, 1e-9);
    ASSERT_EQ(scheduler.delays(), QList<int>{37800});
    visits->animation()->setCurrentTime(2800);
    EXPECT_FALSE(visits->peek()->isVisible()) << "a sunk peek leaves the accessibility tree";
}

TEST_F(PobbinFixture, HidingTheWindowEndsItsScheduleAndSinksAVisit) {
    auto* visits = new PobbinVisits(&root, 44, random.source(), scheduler.source());
    root.show();
    scheduler.runPending();
    ASSERT_TRUE(visits->isUp());
    root.hide();
    EXPECT_FALSE(visits->isUp());
    scheduler.runAll();
    EXPECT_EQ(scheduler.pending(), 0);
    EXPECT_FALSE(visits->isUp());

    root.show(); // shown again: a fresh schedule from the first wait
    EXPECT_EQ(scheduler.pending(), 1);
}

TEST_F(PobbinFixture, EachWindowHasItsOwnSchedule) {
    QWidget other;
    other.resize(400, 300);
    auto* a = new PobbinVisits(&root, 44, random.source(), scheduler.source());
    auto* b = new PobbinVisits(&other, 44, random.source(), scheduler.source());
    root.show();
    other.show();
    ASSERT_EQ(scheduler.pending(), 2);
    scheduler.runPending();
    EXPECT_TRUE(a->isUp());
    EXPECT_TRUE(b->isUp());
    other.hide();
    EXPECT_FALSE(b->isUp());
    EXPECT_TRUE(a->isUp());
}

TEST_F(PobbinFixture, PinnedStaysAtTheBottomCentreWithNoSchedule) {
    UserDefaults::standard().set(QStringLiteral("pobbinAlways"), ConfigValue(true));
    auto* visits = new PobbinVisits(&root, 44, random.source(), scheduler.source());
    root.show();
    EXPECT_TRUE(visits->isPinned());
    EXPECT_TRUE(visits->isUp());
    EXPECT_EQ(visits->edge(), Edge::bottom);
    EXPECT_EQ(visits->spot(), 0.5);
    EXPECT_EQ(visits->peek()->shift(), 0.0);
    EXPECT_TRUE(visits->peek()->isVisible());
    EXPECT_EQ(scheduler.pending(), 0);
    EXPECT_TRUE(random.ranges.isEmpty());
    EXPECT_EQ(visits->peek()->geometry().left(), 500);
    EXPECT_EQ(visits->peek()->geometry().width(), 44);
    EXPECT_EQ(root.childAt(522, 590), visits->peek());
}

TEST_F(PobbinFixture, ClicksReachThePeekOnlyWhileUp) {
    auto* below = new QWidget(&root);
    below->setGeometry(root.rect());
    auto* visits = new PobbinVisits(&root, 44, random.source(), scheduler.source());
    root.show();
    const QPoint inside = visits->peek()->geometry().center();
    EXPECT_EQ(root.childAt(inside), below);
    scheduler.runPending();
    const QPoint shown = visits->peek()->geometry().center();
    EXPECT_EQ(root.childAt(shown), visits->peek());
    scheduler.runPending(); // sinking: clicks pass through at once
    EXPECT_EQ(root.childAt(shown), below);
}

TEST_F(PobbinFixture, AClickOpensThePageUnlessDryRun) {
    auto log = std::make_shared<RecordingStandIn::Log>();
    StandIn::setBackend(std::make_unique<RecordingStandIn>(log));
    PobbinPeek peek(44);
    EXPECT_EQ(peek.objectName(), QStringLiteral("pobbin.peek"));
    EXPECT_EQ(peek.accessibleName(), QStringLiteral("Pobbin"));
    EXPECT_TRUE(peek.opened().isEmpty());

    UserDefaults::standard().set(QStringLiteral("pobbinDryRun"), ConfigValue(true));
    peek.click();
    EXPECT_EQ(peek.opened(), Pobbin::siteURL().toString());
    EXPECT_TRUE(log->opened.isEmpty());

    UserDefaults::standard().set(QStringLiteral("pobbinDryRun"), ConfigValue(false));
    peek.click();
    EXPECT_EQ(log->opened, QList<QUrl>{Pobbin::siteURL()});
    EXPECT_TRUE(Pobbin::siteURL().isValid());
    EXPECT_FALSE(Pobbin::siteURL().isRelative());
    EXPECT_EQ(Pobbin::siteURL().fragment(), QStringLiteral("pobbin"));
}

TEST(PobbinHead, PaintsEachPartInItsColour) {
    QImage image(200, 220, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PobbinHead::paint(painter, QRectF(0, 0, 200, 220));
    }
    struct Probe {
        QPoint at;
        QColor color;
    };
    const Probe probes[] = {
        {{100, 180}, PobbinHead::shell}, {{27, 140}, PobbinHead::ear},  {{84, 128}, PobbinHead::navy},
        {{100, 66}, PobbinHead::blue},   {{100, 21}, PobbinHead::blue}, {{100, 74}, PobbinHead::navy},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixelColor(p.at).rgb(), p.color.rgb()) << p.at.x() << "," << p.at.y();
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(image.pixelColor(100, 205).alpha(), 0);
}

TEST(PobbinVisitsOnWindows, AMainWindowGetsItOnItsCentralWidget) {
    QMainWindow window;
    auto* central = new QWidget;
    window.setCentralWidget(central);
    PobbinVisits* visits = pobbinVisits(&window);
    ASSERT_NE(visits, nullptr);
    EXPECT_EQ(visits->peek()->parentWidget(), central);
    EXPECT_EQ(visits->peek()->headWidth(), 44);
    QWidget plain;
    EXPECT_EQ(pobbinVisits(&plain)->peek()->parentWidget(), &plain);
}
