#include "NeighbourViews.h"

#include "ConfigTextField.h"

#include <QLayout>
#include <QList>
#include <QWidget>

namespace {

// Stands in for the pickers' wrap layout: items left to right, wrapped at the width.
class FlowStandIn : public QLayout {
public:
    FlowStandIn(int spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing) {
        setContentsMargins(0, 0, 0, 0);
    }
    ~FlowStandIn() override {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override {
        QSize size;
        for (QLayoutItem* item : m_items)
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    int place(const QRect& rect, bool apply) const {
        int x = rect.x();
        int y = rect.y();
        int line = 0;
        for (QLayoutItem* item : m_items) {
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += line + m_spacing;
                line = 0;
            }
            if (apply)
                item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + m_spacing;
            line = qMax(line, hint.height());
        }
        return y + line - rect.y();
    }

    QList<QLayoutItem*> m_items;
    int m_spacing;
};

} // namespace

namespace NeighbourViews {

QWidget* iconPickerField(const QString& title, ValueBinding value, const QString& placeholder, ImageRole,
                         QWidget* parent) {
    return new ConfigTextField(title, std::move(value), {.placeholder = placeholder, .mono = true}, parent);
}

QWidget* installomatorLabelField(DictBinding action, QWidget* parent) {
    // The label is the action's defining key: an emptied field keeps the kind.
    return new ConfigTextField(
        QStringLiteral("Installomator label"), action.value(QStringLiteral("installomator")),
        {.placeholder = QStringLiteral("googlechromepkg"), .mono = true, .keepEmpty = true}, parent);
}

QWidget* policyTriggerBrowseButton(std::function<void(const QString&)>, QWidget*) {
    return nullptr;
}

QWidget* jamfNamesBrowseButton(JamfNames, std::function<QStringList()>,
                               std::function<void(const QStringList&)>, QWidget*) {
    return nullptr;
}

QLayout* wrapLayout(int spacing, QWidget* parent) {
    return new FlowStandIn(spacing, parent);
}

} // namespace NeighbourViews
