#include "StepsSection.h"

#include "Capsule.h"
#include "ChecklistSteps.h"
#include "ItemList.h"
#include "ItemListEdits.h"
#include "ItemRow.h"
#include "SectionBlocks.h"

#include "catalog_io/StepLibrary.h"
#include "editor/fields/NeighbourViews.h"
#include "editor/fields/StepKindStyle.h"
#include "editor/window/EditorState.h"
#include "model/NamedColors.h"
#include "model/ProjectModel.h"
#include "services/IconDropStatus.h"
#include "services/IconDropUpload.h"
#include "services/JamfProConnections.h"
#include "widgets/Eyebrow.h"
#include "widgets/Tokens.h"
#include "widgets/ToneLabel.h"

#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString changedWhileUploading =
    QStringLiteral("The item changed while the icon was uploading; icon not applied.");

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
    : QWidget(parent), m_model(model), m_editor(editor), m_services(std::move(services)),
      m_status(new IconDropStatus(this)) {
    setObjectName(QStringLiteral("stepsSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_list = new ItemList(
        {.row = [this](int i, const ConfigDict& item, QWidget* reuse) { return row(i, item, reuse); },
         .onMove = [this](const QList<int>& from, int to) { write(ItemList::applyMove(items(), from, to)); },
         .onDelete = [this](int i) { remove(i); },
         .onDuplicate = [this](int i) { ChecklistSteps::duplicate(i, m_model, m_editor); }},
        this);
    column->addWidget(m_list);
    m_statusLine = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary(), this);
    m_statusLine->setObjectName(QStringLiteral("steps.dropStatus"));
    m_statusLine->setWordWrap(true);
    m_statusLine->hide();
    column->addWidget(m_statusLine);
    column->addWidget(newStepBlock());
    column->addWidget(libraryBlock());

    connect(m_status, &IconDropStatus::changed, this, &StepsSection::updateStatus);
    connect(&model, &ProjectModel::setupChecklistChanged, this, &StepsSection::refresh);
    connect(&editor, &EditorState::selectedStepChanged, this, &StepsSection::refresh);
    refresh();
}

QList<ConfigDict> StepsSection::items() const {
    return m_model.items(Domain::setupChecklist);
}

void StepsSection::write(const QList<ConfigDict>& list) {
    m_model.setItems(list, Domain::setupChecklist);
}

void StepsSection::remove(int index) {
    const ItemListEdits::Result r = ItemListEdits::removed(items(), index, m_editor.selectedStep());
    if (!r.changed)
        return;
    write(r.items);
    m_editor.setSelectedStep(r.selection);
}

void StepsSection::move(int index, int delta) {
    const ItemListEdits::Result r = ItemListEdits::movedBy(items(), index, delta, m_editor.selectedStep());
    if (!r.changed)
        return;
    write(r.items);
    m_editor.setSelectedStep(r.selection);
}

QCoro::Task<> StepsSection::dropIcon(QString filePath, int index) {
    const QList<ConfigDict> before = items();
    if (index < 0 || index >= before.size())
        co_return;
    const std::optional<ConfigValue> identifier = before.at(index).value(QStringLiteral("identifier"));
    QPointer<StepsSection> self(this);
    if (!m_services.connections) {
        m_status->fail(QStringLiteral("Icon upload needs a Jamf Pro connection"));
        co_return;
    }
    const std::optional<QString> url = co_await IconDropUpload::uploadDroppedIcon(
        filePath, &m_model, m_status, true, *m_services.connections);
    if (!self || !url)
        co_return;
    // The step it was dropped on, wherever it is now: by identifier (the
    // list may have been reordered meanwhile), by place only when it had none.
    QList<ConfigDict> now = items();
    int at = -1;
    if (identifier) {
        for (int i = 0; i < now.size() && at < 0; ++i)
            if (now.at(i).value(QStringLiteral("identifier")) == identifier)
                at = i;
    } else if (index < now.size() && !now.at(index).find(QStringLiteral("identifier"))) {
        at = index;
    }
    if (at < 0) {
        m_status->fail(changedWhileUploading);
        co_return;
    }
    now[at].set(QStringLiteral("icon"), ConfigValue(*url));
    write(now);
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

QWidget* StepsSection::row(int index, const ConfigDict& item, QWidget* reuse) {
    const std::optional<StepKind> kind = detectStepKind(item);
    const StepKindStyle& style = StepKindStyle::of(kind);
    const int count = m_rowCount;
    ItemRow::Data data{
        .icon = item.value(QStringLiteral("icon")),
        .fallbackIcon = style.fallbackIcon,
        .title = rowTitle(item, kind),
        .subtitle = subtitle(item, kind),
        .badgeText = style.title,
        .badgeColorHex = style.colorHex,
        .isSelected = m_editor.selectedStep() == index,
        .proOnlyWarning = false,
        .onSelect = [this, index] { m_editor.setSelectedStep(index); },
        .onRemove = [this, index] { remove(index); },
        .onDropImage = [this, index](const QString& file) { dropIcon(file, index); },
        .onMoveUp = index >= 1 ? std::function<void()>([this, index] { move(index, -1); }) : nullptr,
        .onMoveDown = index < count - 1 ? std::function<void()>([this, index] { move(index, 1); }) : nullptr,
    };
    return SectionBlocks::row(reuse, std::move(data), m_list);
}

void StepsSection::refresh() {
    const QList<ConfigDict> list = items();
    m_rowCount = int(list.size());
    m_list->setItems(list);
    SectionBlocks::nameRows(m_list, QStringLiteral("steps.row."));
}

void StepsSection::updateStatus() {
    SectionBlocks::showDropStatus(m_statusLine, *m_status);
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
