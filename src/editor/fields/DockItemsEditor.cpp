#include "DockItemsEditor.h"

#include "BundleSearchPills.h"
#include "StringListEditor.h"

#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QStringList itemsOf(const ValueBinding& value) {
    const std::optional<ConfigValue> v = value.get();
    return v ? v->stringList() : QStringList();
}

// The dashed strip that says what can be dropped; accent while a drag hovers.
class DropHint : public QWidget {
public:
    DropHint(std::function<bool()> targeted, QWidget* parent)
        : QWidget(parent), m_targeted(std::move(targeted)) {
        setObjectName(QStringLiteral("dockItems.dropHint"));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(6);
        auto tone = [this](bool dark) {
            return m_targeted() ? Tokens::accent(dark) : Tokens::tertiaryText(dark);
        };
        line->addWidget(new SymbolView(QStringLiteral("arrow.down.doc"), 11, tone, this));
        auto* text = new ToneLabel(
            QStringLiteral("Drop apps, folders or files from the Finder here · drag ≡ to reorder"),
            Tokens::help(), tone, this);
        text->setWordWrap(true);
        line->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        const bool on = m_targeted();
        QPen pen(on ? Tokens::accent(dark) : Tokens::fieldBorder(dark), 1);
        pen.setDashPattern({3, 2});
        p.setPen(pen);
        p.setBrush(on ? Tokens::selectionFill(dark) : Qt::transparent);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    std::function<bool()> m_targeted;
};

} // namespace

DockItemsEditor::DockItemsEditor(const QString& title, ValueBinding value, const QString& placeholder,
                                 QWidget* parent)
    : QWidget(parent), m_value(std::move(value)) {
    setObjectName(QStringLiteral("dockItemsEditor"));
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new StringListEditor(
        title, m_value, {.placeholder = placeholder, .mono = true, .draggable = true}, this));
    m_hint = new DropHint([this] { return m_targeted; }, this);
    column->addWidget(m_hint);
    m_search = new BundleSearchPills(
        QStringLiteral("Add an app"), QStringLiteral("Search apps — Chrome, Outlook, Teams…"),
        [this] { return itemsOf(m_value); },
        [this](const BundleEntry& entry) { append(m_value, entry.bundleID); }, this);
    column->addWidget(m_search);
    m_value.observe(this, [this] { m_search->refresh(); });
}

void DockItemsEditor::append(const ValueBinding& value, const QString& item) {
    if (item.isEmpty())
        return;
    const QStringList current = itemsOf(value);
    if (current.contains(item))
        return;
    value.set(ConfigValue::strings(current + QStringList{item}));
}

bool DockItemsEditor::dropURLs(const QList<QUrl>& urls) {
    bool any = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        any = true;
        append(m_value, url.toLocalFile());
    }
    return any;
}

void DockItemsEditor::setTargeted(bool on) {
    if (m_targeted == on)
        return;
    m_targeted = on;
    m_hint->update();
    for (QWidget* child : m_hint->findChildren<QWidget*>())
        child->update();
}

void DockItemsEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls())
        return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            setTargeted(true);
            event->acceptProposedAction();
            return;
        }
}

void DockItemsEditor::dragLeaveEvent(QDragLeaveEvent*) {
    setTargeted(false);
}

void DockItemsEditor::dropEvent(QDropEvent* event) {
    setTargeted(false);
    if (dropURLs(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}
