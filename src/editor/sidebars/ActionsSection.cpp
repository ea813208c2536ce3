#include "ActionsSection.h"

#include "Capsule.h"
#include "ItemList.h"
#include "ItemListEdits.h"
#include "ItemRow.h"
#include "SectionBlocks.h"

#include "catalog_io/InstallomatorCatalog.h"
#include "catalog_io/InstallomatorIconMatcher.h"
#include "catalog_io/StepLibrary.h"
#include "editor/core/EditorState.h"
#include "editor/fields/ActionKindStyle.h"
#include "editor/fields/PickerFields.h"
#include "editor/pickers/InstallomatorPick.h"
#include "look/CardShape.h"
#include "look/Eyebrow.h"
#include "look/FieldChrome.h"
#include "look/FieldHeader.h"
#include "look/LayoutItems.h"
#include "look/PlainScrollArea.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/NamedColors.h"
#include "model/ProjectModel.h"
#include "services/JamfProConnections.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One Installomator match: name over label identifier, a plus at the end.
class ResultRow : public QPushButton {
public:
    ResultRow(const InstallomatorLabel& label, QWidget* parent) : QPushButton(parent) {
        setObjectName(QStringLiteral("installomator.result.") + label.label);
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 6, 8, 6);
        auto* names = new QVBoxLayout;
        names->setSpacing(1);
        auto* name = new ToneLabel(label.name, Tokens::system(12, QFont::Bold), ToneLabel::primary(), this);
        auto* id = new ToneLabel(label.label, Tokens::mono(), ToneLabel::secondary(), this);
        for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(id)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        names->addWidget(name);
        names->addWidget(id);
        line->addLayout(names, 1);
        auto* plus = new SymbolView(
            QStringLiteral("plus"), 11, [](bool dark) { return Tokens::accent(dark); }, this);
        plus->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(plus);
        setMinimumHeight(line->sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool dark = Tokens::isDark(palette());
        paintCardShape(p, rect(), 8, isDown() ? Tokens::chipWell(dark) : Tokens::cardBackground(dark),
                       Tokens::cardBorder(dark));
    }
};

QString stringOf(const ConfigDict& d, const char* key) {
    const ConfigValue* v = d.find(QString::fromLatin1(key));
    return v && v->isString() ? v->string() : QString();
}

} // namespace

ActionsSection::ActionsSection(ProjectModel& model, EditorState& editor, SidebarServices services,
                               QWidget* parent)
    : ItemSection(model, editor, std::move(services), Domain::setupManager, QStringLiteral("actions"),
                  parent) {
    column()->addWidget(newActionBlock());
    column()->addWidget(searchBlock());
    column()->addWidget(libraryBlock());
    connect(&model, &ProjectModel::targetChanged, this, &ActionsSection::refresh);
    refresh();
}

void ActionsSection::append(const ConfigDict& action) {
    QList<ConfigDict> list = items();
    list.append(action);
    write(list);
}

void ActionsSection::duplicateAction(int index) {
    apply(ItemListEdits::duplicated(items(), index, selection()));
}

int ActionsSection::relocate(const QList<ConfigDict>& before, int index, const QList<ConfigDict>& now) const {
    // Its own place first, else the first equal item elsewhere; gone or edited means not applied.
    const ConfigDict& dropped = before.at(index);
    return index < now.size() && now.at(index) == dropped ? index : int(now.indexOf(dropped));
}

QString ActionsSection::subtitle(const ConfigDict& action, ActionKind kind) {
    switch (kind) {
    case ActionKind::shell:
        return stringOf(action, "shell");
    case ActionKind::policy: {
        const QString trigger = stringOf(action, "policy");
        return trigger.isEmpty() ? QStringLiteral("recurring check-in")
                                 : QStringLiteral("trigger: ") + trigger;
    }
    case ActionKind::installomator:
        return stringOf(action, "installomator");
    case ActionKind::watchPath: {
        const ConfigValue* timeout = action.find(QStringLiteral("timeout"));
        const qint64 seconds = timeout ? timeout->intValue().value_or(600) : 600;
        return stringOf(action, "watchPath") + QStringLiteral(" · ") + QString::number(seconds) +
               QLatin1Char('s');
    }
    case ActionKind::wait: {
        const ConfigValue* wait = action.find(QStringLiteral("wait"));
        return QString::number(wait ? wait->intValue().value_or(0) : 0) + QLatin1Char('s');
    }
    case ActionKind::waitForUserEntry:
        return QStringLiteral("waits here until Save");
    case ActionKind::recon:
        return QStringLiteral("inventory update");
    case ActionKind::unknown:
        break;
    }
    return QString();
}

QString ActionsSection::rowTitle(const ConfigDict& action, ActionKind kind) {
    const ConfigValue* label = action.find(QStringLiteral("label"));
    const std::optional<QString> text = label ? label->displayString() : std::nullopt;
    return text && !text->isEmpty() ? *text : ActionKindStyle::of(kind).title;
}

ConfigDict ActionsSection::withAppInstallersIcon(const ConfigDict& action, const InstallomatorLabel& label,
                                                 const std::optional<QList<AppInstallerTitle>>& titles) {
    return InstallomatorPick::withAppInstallersIcon(action, label, titles);
}

ItemRow::Data ActionsSection::look(const ConfigDict& item) const {
    const ActionKind kind = detectActionKind(item);
    const ActionKindStyle& style = ActionKindStyle::of(kind);
    return {
        .icon = item.value(QStringLiteral("icon")),
        .fallbackIcon = style.fallbackIcon,
        .title = rowTitle(item, kind),
        .subtitle = subtitle(item, kind),
        .badgeText = style.title,
        .badgeColorHex = style.colorHex,
        .proOnlyWarning = m_model.target() == MDMTarget::jamfSchool && jamfProOnly(kind),
    };
}

QWidget* ActionsSection::newActionBlock() {
    return SectionBlocks::pillBlock(
        QStringLiteral("New action by kind"),
        [this](QWidget* pills, QLayout* wrap) {
            for (ActionKind kind : allActionKinds()) {
                if (kind == ActionKind::unknown)
                    continue;
                const ActionKindStyle& style = ActionKindStyle::of(kind);
                auto* pill =
                    new Capsule(style.title, colorFromHex(style.colorHex).value_or(Tokens::accent(false)),
                                std::nullopt, pills);
                pill->setObjectName(QStringLiteral("newAction.") + rawValue(kind));
                pill->setToolTip(QStringLiteral("Add a blank ") + style.title + QStringLiteral(" action (") +
                                 rawValue(kind) + QLatin1Char(')'));
                connect(pill, &QPushButton::clicked, this, [this, kind] {
                    append(blankAction(kind));
                    m_editor.setSelectedAction(int(items().size()) - 1);
                });
                wrap->addWidget(pill);
            }
        },
        this);
}

QWidget* ActionsSection::searchBlock() {
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(6);
    column->addWidget(new FieldHeader(QStringLiteral("Installomator labels"),
                                      QStringLiteral("— ") +
                                          QString::number(m_services.catalogue().labels().size()) +
                                          QStringLiteral(" labels"),
                                      block));
    m_search = new FieldChrome(false, block);
    m_search->setObjectName(QStringLiteral("actions.search"));
    m_search->setPlaceholderText(QStringLiteral("Search apps or labels — chrome, teams, jamf…"));
    column->addWidget(m_search);
    auto* scroll = plainScrollArea(block);
    scroll->setObjectName(QStringLiteral("actions.results"));
    scroll->setMaximumHeight(220);
    m_results = new QWidget(scroll);
    m_resultsLayout = new QVBoxLayout(m_results);
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_resultsLayout->setSpacing(4);
    scroll->setWidget(m_results);
    scroll->hide();
    column->addWidget(scroll);
    connect(m_search, &QLineEdit::textChanged, this, &ActionsSection::updateResults);
    return block;
}

void ActionsSection::updateResults() {
    auto* scroll = findChild<QScrollArea*>(QStringLiteral("actions.results"));
    const QString query = m_search->text();
    LayoutItems::destroy(m_resultsLayout);
    if (query.trimmed().isEmpty()) {
        scroll->hide();
        return;
    }
    if (!m_askedForTitles && m_services.connections && m_services.connections->active() &&
        m_services.loadAppInstallerTitles) {
        m_askedForTitles = true;
        m_services.loadAppInstallerTitles();
    }
    const QList<InstallomatorLabel> results = m_services.catalogue().search(query, 40);
    for (const InstallomatorLabel& label : results) {
        auto* button = new ResultRow(label, m_results);
        connect(button, &QPushButton::clicked, this, [this, label] {
            const auto titles =
                m_services.appInstallerTitles ? m_services.appInstallerTitles() : std::nullopt;
            append(withAppInstallersIcon(InstallomatorCatalog::actionDict(label.label), label, titles));
        });
        m_resultsLayout->addWidget(button);
    }
    if (results.isEmpty()) {
        auto* none = new ToneLabel(QStringLiteral("No label matches \"") + query + QStringLiteral("\"."),
                                   Tokens::help(), ToneLabel::secondary(), m_results);
        none->setObjectName(QStringLiteral("actions.noMatch"));
        none->setContentsMargins(0, 4, 0, 4);
        m_resultsLayout->addWidget(none);
    }
    m_resultsLayout->addStretch(1);
    // A layout shows the rows it was given only on the next turn of the event
    // loop, and leaves hidden rows out of its size: show them now, or the list
    // is sized for none of them.
    for (QWidget* row : m_results->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        row->show();
    scroll->setFixedHeight(qMin(220, m_results->sizeHint().height()));
    scroll->show();
}

QWidget* ActionsSection::libraryBlock() {
    return SectionBlocks::libraryBlock(
        QStringLiteral("Add from library"), StepLibrary::actionLibrary(), QStringLiteral("library.item."),
        [this](const LibraryItem& item) {
            append(item.dict);
            if (item.label.startsWith(QLatin1String("Blank")))
                m_editor.setSelectedAction(int(items().size()) - 1);
        },
        this);
}
