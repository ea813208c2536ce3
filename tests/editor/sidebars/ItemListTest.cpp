/*
 * Checks the reorderable list of a sidebar and the row widget shown in it, by calling them
 * directly and by sending them events. ItemList gets its row widgets from a callback that may be
 * handed an old widget to reuse, and it reports menu choices by index without touching the items
 * itself. When it is also given a shape callback, it knows each row's height in advance and can
 * leave distant rows unmade. ItemRow takes its content and callbacks as one Data value, and a
 * callback left unset turns off the matching control or drop.
 */
#include "support/ModelPrinters.h"

#include "editor/sidebars/ItemList.h"
#include "editor/sidebars/ItemRow.h"
#include "look/Tokens.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QList<ConfigDict> letters(const QString& text) {
    QList<ConfigDict> items;
    for (QChar c : text)
        items.append(ConfigDict{{"label", QString(c)}});
    return items;
}

// Joins the labels back into one string, so an order reads as "BCAD". Every item must have a
// label, since the optional is dereferenced unchecked.
QString labels(const QList<ConfigDict>& items) {
    QString out;
    for (const ConfigDict& d : items)
        out += d.value("label")->string();
    return out;
}

// The target counts positions in the list before anything is taken out. Moving A from 0 to 3 in
// ABCD puts it before D, giving BCAD, and 4 means the end. Moving B to 1 or 2 changes nothing,
// several rows keep their relative order (A and C to 4 give BDAC), and an index out of range is
// ignored.
TEST(ItemList, MoveConvention) {
    struct Case {
        QList<int> from;
        int to;
        const char* result;
    };
    const Case cases[] = {{{0}, 3, "BCAD"}, {{3}, 0, "DABC"},    {{1}, 1, "ABCD"}, {{1}, 2, "ABCD"},
                          {{0}, 4, "BCDA"}, {{0, 2}, 4, "BDAC"}, {{9}, 0, "ABCD"}};
    for (const Case& c : cases)
        EXPECT_EQ(labels(ItemList::applyMove(letters("ABCD"), c.from, c.to)), c.result) << c.result;
}

TEST(ItemList, RowsAreKeptByPositionAndMenusReport) {
    QList<int> deleted, duplicated;
    int built = 0;
    ItemList list({.row = [&](int, const ConfigDict& item, QWidget* reuse) -> QWidget* {
                       // The cast gives null when there is no widget to reuse, so built counts
                       // only the rows that are really created.
                       auto* row = qobject_cast<QPushButton*>(reuse);
                       if (!row) {
                           ++built;
                           row = new QPushButton;
                       }
                       row->setText(item.value("label")->string());
                       return row;
                   },
                   .onDelete = [&](int i) { deleted.append(i); },
                   .onDuplicate = [&](int i) { duplicated.append(i); }});
    list.setItems({});
    EXPECT_EQ(list.totalHeight(), ItemList::topDropZone);
    list.setItems(letters("ABC"));
    QWidget* first = list.rowAt(0);
    // Going from three items to two reuses the first two widgets and drops the third. The count of
    // built rows stays at 3, and the widget that showed A now shows X.
    list.setItems(letters("XB"));
    EXPECT_EQ(built, 3);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.rowAt(0), first);
    EXPECT_EQ(static_cast<QPushButton*>(first)->text(), "X");

    QMenu* menu = list.contextMenuFor(1, &list);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(0)->text(), "Duplicate");
    EXPECT_EQ(actions.at(1)->text(), "Delete");
    actions.at(1)->trigger();
    actions.at(0)->trigger();
    EXPECT_EQ(deleted, QList<int>{1});
    EXPECT_EQ(duplicated, QList<int>{1});
    EXPECT_EQ(list.count(), 2); // only the caller changes the items
}

// The result is the gap where a drop would insert, from 0 to the number of rows. The middle of a
// row is the dividing line: above it the drop goes before that row, below it after.
TEST(ItemList, DestinationFollowsThePointer) {
    ItemList list({.row = [](int, const ConfigDict&, QWidget* reuse) {
        QWidget* w = reuse ? reuse : new QWidget;
        w->setFixedHeight(40);
        return w;
    }});
    list.setItems(letters("ABC"));
    list.resize(300, list.sizeHint().height());
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.destinationAt({10, 2}), 0); // the strip above the first row
    EXPECT_EQ(list.destinationAt({10, list.rowAt(1)->geometry().top() + 5}), 1);    // upper half of B
    EXPECT_EQ(list.destinationAt({10, list.rowAt(1)->geometry().bottom() - 5}), 2); // lower half of B
    EXPECT_EQ(list.destinationAt({10, list.height() - 1}), 3);
    EXPECT_EQ(list.totalHeight(), ItemList::topDropZone + 3 * (40 + ItemList::gap));
}

// A list of thousands makes rows only near what is on screen, and makes the
// others, in their places, as a scroll brings them there.
TEST(ItemList, MakesOnlyTheRowsNearTheScreen) {
    // Heights alternate unevenly, so a list that assumed one height for all rows would put the
    // later ones in the wrong place. Both callbacks use this function because the height announced
    // by shape has to match the one the row really gets.
    const auto height = [](int i) { return i % 3 == 0 ? 60 : 40; };
    ItemList* list = nullptr;
    // Captures list by reference because it is still null at this point; call it only after the
    // list has been created.
    auto made = [&] { return list->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly); };
    QScrollArea area;
    area.setWidgetResizable(true);
    area.resize(300, 400);
    list = new ItemList({.row = [&](int i, const ConfigDict& item, QWidget* reuse) -> QWidget* {
                             auto* row = qobject_cast<QPushButton*>(reuse);
                             if (!row)
                                 row = new QPushButton;
                             row->setFixedHeight(height(i));
                             row->setText(item.value("label")->string());
                             return row;
                         },
                         .shape = [&](int i, const ConfigDict&) { return height(i); }});
    QList<ConfigDict> items;
    for (int i = 0; i < 3000; ++i)
        items.append(ConfigDict{{"label", QString::number(i)}});
    list->setItems(items);
    area.setWidget(list);
    area.show();
    QApplication::processEvents();

    // Works out each row's top independently of the list: the first is at topDropZone, the second
    // 60 plus one gap lower, the third another 40 plus one gap. The final sum includes a gap after
    // the last row.
    int expected = ItemList::topDropZone;
    QList<int> tops;
    for (int i = 0; i < items.size(); ++i) {
        tops.append(expected);
        expected += height(i) + ItemList::gap;
    }
    EXPECT_EQ(list->height(), expected);
    EXPECT_EQ(list->count(), 3000);
    EXPECT_LT(made().size(), 100);
    EXPECT_GT(made().size(), 0);
    // Rows a little below the viewport are made once the list has been drawn.
    const auto madeFor = [&](int i) {
        for (QPushButton* row : made())
            if (row->text() == QString::number(i))
                return true;
        return false;
    };
    // Finds the first row that starts below 500, at least 100 past the bottom of the 400-high
    // area. Such rows are made in later event rounds, so the loop allows up to five and stops as
    // soon as the row exists.
    const int belowView = int(std::upper_bound(tops.begin(), tops.end(), 500) - tops.begin());
    for (int round = 0; round < 5 && !madeFor(belowView); ++round)
        QApplication::processEvents();
    EXPECT_TRUE(madeFor(belowView)) << belowView;

    area.verticalScrollBar()->setValue(tops.at(2000));
    QApplication::processEvents();
    // Row 2001 is 60 high and the other two are 40, so both heights are checked far down the list.
    for (int i : {2000, 2001, 2005}) {
        auto* row = qobject_cast<QPushButton*>(list->rowAt(i));
        ASSERT_NE(row, nullptr) << i;
        EXPECT_EQ(row->text(), QString::number(i));
        EXPECT_EQ(row->geometry(), QRect(0, tops.at(i), list->width(), height(i))) << i;
        EXPECT_TRUE(row->isVisible()) << i;
    }
    EXPECT_LT(made().size(), 100);
    EXPECT_EQ(list->destinationAt({10, tops.at(2002) + 5}), 2002);

    // A row asked for far off is made in its place; a change reaches the made rows.
    EXPECT_EQ(list->rowAt(10)->geometry(), QRect(0, tops.at(10), list->width(), height(10)));
    // This row is already made, so setItems has to pass it through the row callback again;
    // otherwise it would still read "2001".
    items[2001] = ConfigDict{{"label", "changed"}};
    list->setItems(items);
    EXPECT_EQ(static_cast<QPushButton*>(list->rowAt(2001))->text(), "changed");
}

ItemRow::Data rowData() {
    return {.fallbackIcon = "symbol:terminal",
            .title = "Install Chrome",
            .subtitle = "googlechromepkg",
            .badgeText = "Installomator",
            .badgeColorHex = "#34C759"};
}

// An arrow is enabled only if its callback is set, so the down arrow, which has none, is disabled.
// Each of the three clicks must raise its own counter exactly once.
TEST(ItemRow, ArrowsRemoveAndSelection) {
    int selected = 0, removed = 0, up = 0;
    ItemRow::Data data = rowData();
    data.onSelect = [&] { ++selected; };
    data.onRemove = [&] { ++removed; };
    data.onMoveUp = [&] { ++up; };
    ItemRow row(data);
    row.resize(330, row.sizeHint().height());
    row.show();
    auto* upArrow = row.findChild<QPushButton*>("itemRow.arrow.chevron.up");
    auto* downArrow = row.findChild<QPushButton*>("itemRow.arrow.chevron.down");
    ASSERT_TRUE(upArrow && downArrow);
    EXPECT_TRUE(upArrow->isEnabled());
    EXPECT_FALSE(downArrow->isEnabled());
    EXPECT_EQ(upArrow->toolTip(), "Move up");
    upArrow->click();
    row.findChild<QPushButton*>("itemRow.remove.Install Chrome")->click();
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() / 2, 5));
    EXPECT_EQ(up, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(selected, 1);

    // The colours depend on the appearance, so it is read from the row and the test holds in both
    // light and dark.
    const bool dark = Tokens::isDark(row.palette());
    EXPECT_EQ(row.borderColor(), Tokens::cardBorder(dark));
    data.isSelected = true;
    data.subtitle.clear();
    data.proOnlyWarning = true;
    row.setData(data);
    EXPECT_EQ(row.borderColor(), Tokens::selectionBorder(dark));
    EXPECT_EQ(row.fillColor(), Tokens::selectionFill(dark));
    EXPECT_TRUE(row.findChild<QWidget*>("itemRow.subtitle")->isHidden());
    EXPECT_FALSE(row.findChild<QWidget*>("itemRow.proOnly")->isHidden());
}

// Files of other types are skipped, not treated as a refusal of the whole drop. The extension
// matches in any letter case, PDF and SVG do not count, and a web address is refused even when it
// ends in .png.
TEST(ItemRow, TakesTheFirstLocalImageFile) {
    const auto file = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    EXPECT_EQ(ItemRow::imageFileAmong({file("/tmp/a.txt"), file("/tmp/b.jpg")}), QString("/tmp/b.jpg"));
    EXPECT_EQ(ItemRow::imageFileAmong({file("/tmp/ICON.PNG")}), QString("/tmp/ICON.PNG"));
    EXPECT_FALSE(ItemRow::imageFileAmong({file("/tmp/a.pdf"), file("/tmp/b.svg")}));
    EXPECT_FALSE(ItemRow::imageFileAmong({QUrl("https://example.com/icon.png")}));
}

TEST(ItemRow, DropsReachTheCallbackOnlyWhenOffered) {
    QStringList dropped;
    ItemRow::Data data = rowData();
    // Built before onDropImage is set, so this row offers no drop.
    ItemRow without(data);
    data.onDropImage = [&](const QString& path) { dropped.append(path); };
    ItemRow with(data);
    // Sends the enter and the drop in turn and returns whether the row lit up in between and
    // whether the drop was accepted. sendEvent delivers at once, so the local mime data outlives
    // both events.
    auto dropOn = [](ItemRow& row, const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&row, &enter);
        const bool lit = row.isDropTargeted();
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&row, &drop);
        return std::make_pair(lit, drop.isAccepted());
    };
    const QList<QUrl> files{QUrl::fromLocalFile("/tmp/notes.txt"), QUrl::fromLocalFile("/tmp/photo.jpg")};
    EXPECT_EQ(dropOn(without, files), std::make_pair(false, false));
    EXPECT_EQ(dropOn(with, files), std::make_pair(true, true));
    EXPECT_EQ(dropped, QStringList{"/tmp/photo.jpg"});
    // A drop without a usable image is not accepted, leaves the callback uncalled and must not
    // leave the row highlighted.
    EXPECT_EQ(dropOn(with, {QUrl::fromLocalFile("/tmp/a.pdf")}).second, false);
    EXPECT_EQ(dropped.size(), 1);
    EXPECT_FALSE(with.isDropTargeted());
}

} // namespace
