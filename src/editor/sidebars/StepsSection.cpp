#include "StepsSection.h"

#include "Capsule.h"
#include "ChecklistSteps.h"
#include "ItemList.h"
#include "ItemListEdits.h"
#include "ItemRow.h"
#include "SectionBlocks.h"

#include "catalog_io/StepLibrary.h"
#include "editor/core/EditorState.h"
#include "editor/fields/PickerFields.h"
#include "editor/fields/StepKindStyle.h"
#include "look/Eyebrow.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/NamedColors.h"
#include "model/ProjectModel.h"

#include <QLayout>
#include <QVBoxLayout>

namespace {

QString textOf(const ConfigDict& d, const QString& key) {
    const ConfigValue* v = d.find(key);
    return v && v->isString() ? v->string() : QString();
}

QStringList listOf(const ConfigDict& d, const QString& key) {
    const ConfigValue* v = d.find(key);
    return v ? v->stringList() : QStringList();
}

} // namespace

StepsSection::StepsSection(ProjectModel& model, EditorState& editor, SidebarServices services,
                           QWidget* parent)
    : ItemSection(model, editor, std::move(services), Domain::setupChecklist, QStringLiteral("steps"),
                  parent) {
    column()->addWidget(newStepBlock());
    column()->addWidget(libraryBlock());
    refresh();
}

void StepsSection::duplicate(int index) {
    ChecklistSteps::duplicate(index, m_model, m_editor);
}

int StepsSection::relocate(const QList<ConfigDict>& before, int index, const QList<ConfigDict>& now) const {
    // By identifier (the list may have been reordered meanwhile), by place
    // only when the step had none.
    const std::optional<ConfigValue> identifier = before.at(index).value(QStringLiteral("identifier"));
    if (identifier) {
        for (int i = 0; i < now.size(); ++i)
            if (now.at(i).value(QStringLiteral("identifier")) == identifier)
                return i;
        return -1;
    }
    return index < now.size() && !now.at(index).find(QStringLiteral("identifier")) ? index : -1;
}

QString StepsSection::subtitle(const ConfigDict& step, std::optional<StepKind> kind) {
    const QString sep = QStringLiteral(", ");
    if (!kind)
        return textOf(step, QStringLiteral("identifier"));
    switch (*kind) {
    case StepKind::agreement: {
        const ConfigValue* doc = step.find(QStringLiteral("document"));
        return doc ? doc->displayString().value_or(QString()) : QString();
    }
    case StepKind::open:
    case StepKind::script:
        return textOf(step, QStringLiteral("item"));
    case StepKind::defaultApp: {
        QString out = listOf(step, QStringLiteral("bundle-id")).join(sep);
        const QStringList types =
            listOf(step, QStringLiteral("urlScheme")) + listOf(step, QStringLiteral("uniformTypeIdentifier"));
        if (!types.isEmpty())
            out += QStringLiteral(" · ") + types.join(sep);
        return out;
    }
    case StepKind::screensharing:
        return listOf(step, QStringLiteral("bundle-id")).join(sep);
    case StepKind::dock: {
        const QStringList actions = step.find(QStringLiteral("dockAction"))
                                        ? listOf(step, QStringLiteral("dockAction"))
                                        : QStringList{QStringLiteral("add")};
        return QString::number(listOf(step, QStringLiteral("dockItems")).size()) +
               QStringLiteral(" items · ") + actions.join(sep);
    }
    case StepKind::wallpaper:
        return textOf(step, QStringLiteral("path"));
    case StepKind::message:
        break;
    }
    return textOf(step, QStringLiteral("identifier"));
}

QString StepsSection::rowTitle(const ConfigDict& step, std::optional<StepKind> kind) {
    const ConfigValue* title = step.find(QStringLiteral("title"));
    const std::optional<QString> text = title ? title->displayString() : std::nullopt;
    if (text && !text->isEmpty())
        return *text;
    const ConfigValue* id = step.find(QStringLiteral("identifier"));
    if (id && id->isString())
        return id->string();
    return kind ? StepKindStyle::of(kind).title : QStringLiteral("Step");
}

ItemRow::Data StepsSection::look(const ConfigDict& item) const {
    const std::optional<StepKind> kind = detectStepKind(item);
    const StepKindStyle& style = StepKindStyle::of(kind);
    return {
        .icon = item.value(QStringLiteral("icon")),
        .fallbackIcon = style.fallbackIcon,
        .title = rowTitle(item, kind),
        .subtitle = subtitle(item, kind),
        .badgeText = style.title,
        .badgeColorHex = style.colorHex,
    };
}

QWidget* StepsSection::newStepBlock() {
    return SectionBlocks::pillBlock(
        QStringLiteral("New step by kind"),
        [this](QWidget* pills, QLayout* wrap) {
            for (StepKind kind : allStepKinds()) {
                const StepKindStyle& style = StepKindStyle::of(kind);
                auto* pill =
                    new Capsule(style.title, colorFromHex(style.colorHex).value_or(Tokens::accent(false)),
                                std::nullopt, pills);
                pill->setObjectName(QStringLiteral("newStep.") + rawValue(kind));
                pill->setToolTip(style.description);
                connect(pill, &QPushButton::clicked, this,
                        [this, kind] { ChecklistSteps::append(StepLibrary::newStep(kind), m_model); });
                wrap->addWidget(pill);
            }
        },
        this);
}

QWidget* StepsSection::libraryBlock() {
    return SectionBlocks::libraryBlock(
        QStringLiteral("Step library"), StepLibrary::stepLibrary(), QStringLiteral("checklistLibrary.item."),
        [this](const LibraryItem& item) { ChecklistSteps::append(item.dict, m_model); }, this);
}
