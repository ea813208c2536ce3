/*
 * Builds the widgets that several sections have in common, as free functions without state of
 * their own. What they create belongs to the parent passed in, and presses are reported through
 * the caller's callback.
 */
#include "SectionBlocks.h"

#include "Capsule.h"

#include "editor/pickers/WrapLayout.h"
#include "look/Eyebrow.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "services/IconDropStatus.h"

#include <QLayout>
#include <QVBoxLayout>

namespace SectionBlocks {

QWidget* pillBlock(const QString& eyebrow, const std::function<void(QWidget* pills, QLayout* wrap)>& fill,
                   QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);
    column->addWidget(new Eyebrow(eyebrow, block));
    auto* pills = new QWidget(block);
    // The layout is installed on `pills` before the caller fills it, and `fill` runs just once,
    // during this call, so it may capture locals by reference.
    fill(pills, new WrapLayout(4, pills));
    column->addWidget(pills);
    return block;
}

QWidget* libraryBlock(const QString& eyebrow, const QList<LibraryCategory>& categories,
                      const QString& idPrefix, const std::function<void(const LibraryItem&)>& onPick,
                      QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(8);
    column->addWidget(new Eyebrow(eyebrow, block));
    for (const LibraryCategory& category : categories) {
        auto* group = new QVBoxLayout;
        group->setSpacing(4);
        group->addWidget(new ToneLabel(category.name, Tokens::help(), ToneLabel::secondary(), block));
        auto* pills = new QWidget(block);
        QLayout* wrap = new WrapLayout(4, pills);
        for (const LibraryItem& item : category.items) {
            auto* pill = new Capsule(item.label, std::nullopt, item.icon, pills);
            pill->setObjectName(idPrefix + item.label);
            // Both are captured by value because presses come long after this call, when the
            // loop's item and the caller's function may be gone.
            QObject::connect(pill, &QPushButton::clicked, block, [onPick, item] { onPick(item); });
            wrap->addWidget(pill);
        }
        group->addWidget(pills);
        column->addLayout(group);
    }
    return block;
}

void showDropStatus(ToneLabel* line, const IconDropStatus& status) {
    const std::optional<QString>& message = status.message();
    line->setVisible(message.has_value());
    // Without a message the text is emptied as well as hidden, so no old message can reappear.
    line->setText(message.value_or(QString()));
    line->setColor(status.isError() ? ToneLabel::fixed(Tokens::error()) : ToneLabel::secondary());
}

QWidget* row(QWidget* reuse, ItemRow::Data data, QWidget* parent) {
    // The cast gives null for a null `reuse` as well as for a widget of another class, and both
    // lead to a new row.
    if (auto* existing = qobject_cast<ItemRow*>(reuse)) {
        existing->setData(std::move(data));
        return existing;
    }
    return new ItemRow(std::move(data), parent);
}

} // namespace SectionBlocks
