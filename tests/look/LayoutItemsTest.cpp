/*
 * Checks two ways of emptying a layout: clear takes the rows off at once but leaves their widgets
 * alive until deferred deletes are delivered, while destroy has freed them by the time it returns.
 * QPointer guards tell the two apart, because they turn null when their widget dies. The tests
 * deliver the deferred deletes themselves, so each can look at the widgets before and after.
 */
#include "look/LayoutItems.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void runDeferredDeletes() {
    // A null receiver means pending deletes of all objects; posted events of other types stay
    // queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A page whose list holds a row, a stretch and an inner layout with a row of its own.
struct Page {
    QWidget host;
    QVBoxLayout* rows = new QVBoxLayout(&host);
    QPointer<QLabel> outer = new QLabel(QStringLiteral("outer"));
    QPointer<QLabel> inner = new QLabel(QStringLiteral("inner"));
    Page() {
        rows->addWidget(outer);
        rows->addStretch(1);
        auto* line = new QHBoxLayout;
        line->addWidget(inner);
        rows->addLayout(line);
        // Shown so that the labels start visible; otherwise the isVisible check after clear would
        // hold without proving anything.
        host.show();
    }
};

} // namespace

TEST(LayoutItems, ClearTakesEveryRowOffAtOnceAndFreesItOnceBackInTheEventLoop) {
    Page page;
    LayoutItems::clear(page.rows);
    EXPECT_EQ(page.rows->count(), 0);
    for (const QPointer<QLabel>& row : {page.outer, page.inner}) {
        ASSERT_FALSE(row.isNull());
        EXPECT_EQ(row->parent(), nullptr);
        EXPECT_FALSE(row->isVisible());
    }
    EXPECT_TRUE(page.host.findChildren<QLabel*>().isEmpty());
    runDeferredDeletes();
    EXPECT_TRUE(page.outer.isNull());
    EXPECT_TRUE(page.inner.isNull());
}

TEST(LayoutItems, ARowWhoseOwnClickClearsTheListOutlivesItsClick) {
    QWidget host;
    auto* rows = new QVBoxLayout(&host);
    QPointer<QPushButton> row = new QPushButton(QStringLiteral("Remove"));
    rows->addWidget(row);
    QObject::connect(row, &QPushButton::clicked, row, [&] {
        LayoutItems::clear(rows);
        row->setText(QStringLiteral("Removed")); // still alive here
    });
    // click() emits the signal synchronously, so the list is cleared while the button's own code
    // is still on the stack.
    row->click();
    ASSERT_FALSE(row.isNull());
    EXPECT_EQ(row->text(), QStringLiteral("Removed"));
    runDeferredDeletes();
    EXPECT_TRUE(row.isNull());
}

TEST(LayoutItems, DestroyFreesEveryRowAndWhatInnerLayoutsHoldBeforeReturning) {
    Page page;
    LayoutItems::destroy(page.rows);
    EXPECT_EQ(page.rows->count(), 0);
    EXPECT_TRUE(page.outer.isNull());
    EXPECT_TRUE(page.inner.isNull());
}
