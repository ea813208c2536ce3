#include "tools/blueprint/pages/BlueprintRunCard.h"

#include "look/ConfirmButton.h"
#include "look/GlassButton.h"
#include "look/KindBadge.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "services/PlatformConnection.h"
#include "toolkit/PageTask.h"
#include "tools/blueprint/pages/BlueprintKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Action = ProfileToBlueprintState::Action;

QString BlueprintRunCard::buttonTitle(Action action) {
    switch (action) {
    case Action::createOnly:
        return QStringLiteral("Create Blueprint");
    case Action::deploy:
        return QStringLiteral("Create and Deploy");
    case Action::deployAndUnscope:
        return QStringLiteral("Convert and Unscope");
    }
    return {};
}

QString BlueprintRunCard::buttonTip(Action action) {
    switch (action) {
    case Action::createOnly:
        return QStringLiteral("Creates the blueprint without deploying it.");
    case Action::deploy:
        return QStringLiteral("Creates the blueprint and starts deploying it to the ticked groups.");
    case Action::deployAndUnscope:
        return QStringLiteral(
            "Second click confirms. Creates and deploys the blueprint, then removes every target "
            "from the Jamf Pro profile.");
    }
    return {};
}

BlueprintRunCard::BlueprintRunCard(std::shared_ptr<ProfileToBlueprintState> state, QWidget* parent)
    : QWidget(parent), m_state(std::move(state)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("blueprint.name"));
    m_name->setPlaceholderText(QStringLiteral("Blueprint name"));
    m_name->setToolTip(
        QStringLiteral("What the blueprint is called in Jamf. Defaults to the profile's name."));
    m_name->setMaximumWidth(420);
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state->setBlueprintName(text); });
    column->addWidget(m_name);

    m_loadGroups = glassButton(
        QStringLiteral("Load Device Groups"),
        QStringLiteral(
            "Lists Platform computer groups and ticks the ones whose names match the profile's current "
            "scope."));
    m_loadGroups->setObjectName(QStringLiteral("blueprint.loadGroups"));
    connect(m_loadGroups, &QAbstractButton::clicked, this,
            [this] { PageTask::keep(m_state, m_state->loadGroups()); });
    column->addWidget(m_loadGroups, 0, Qt::AlignLeft);
    m_groupList = new QWidget;
    m_groupList->setToolTip(
        QStringLiteral("Blueprints target Platform device groups. Groups with the same name as "
                       "the profile's Jamf Pro scope are ticked for you."));
    auto* groupRows = new QVBoxLayout(m_groupList);
    groupRows->setContentsMargins(0, 0, 0, 0);
    groupRows->setSpacing(3);
    m_groupBoxes = std::make_unique<BlueprintKit::GroupBoxes>(
        groupRows, QStringLiteral("blueprint.group."),
        [this](const QString& id, bool on) { m_state->setChosen(id, on); },
        [this](const PlatformClient::DeviceGroup& g, QCheckBox* box) -> QWidget* {
            auto* line = new QWidget;
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(box);
            if (m_state->matchesScope(g))
                row->addWidget(new KindBadge(QStringLiteral("Matches current scope"), Tokens::success()));
            row->addStretch(1);
            return line;
        });
    column->addWidget(m_groupList);

    m_action = new QComboBox;
    m_action->setObjectName(QStringLiteral("blueprint.action"));
    m_action->setMaximumWidth(380);
    m_action->setToolTip(QStringLiteral(
        "Create only is a safe test: Jamf checks every payload but nothing reaches a Mac until you deploy. "
        "Unscoping the old profile stops Jamf Pro from also delivering it, and is read back to confirm."));
    connect(m_action, &QComboBox::activated, this, [this](int index) {
        if (const auto action = ProfileToBlueprintState::actionFrom(m_action->itemText(index)))
            m_state->setAction(*action);
    });
    column->addWidget(m_action, 0, Qt::AlignLeft);

    m_buttons = new QWidget;
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    m_run = glassButton(QString(), QString(), LookButton::Style::prominent);
    m_run->setObjectName(QStringLiteral("blueprint.run"));
    connect(m_run, &QAbstractButton::clicked, this, [this] { PageTask::keep(m_state, m_state->run()); });
    row->addWidget(m_run);
    m_unscope = new ConfirmButton(buttonTitle(Action::deployAndUnscope), Tokens::warning(),
                                  [this] { PageTask::keep(m_state, m_state->run()); });
    m_unscope->setObjectName(QStringLiteral("blueprint.unscope"));
    m_unscope->setToolTip(buttonTip(Action::deployAndUnscope));
    row->addWidget(m_unscope);
    m_delete = new ConfirmButton(QStringLiteral("Delete Blueprint"), Tokens::error(), [this] {
        if (const std::optional<QString> id = m_state->createdID())
            PageTask::keep(m_state, m_state->deleteBlueprint(*id));
    });
    m_delete->setObjectName(QStringLiteral("blueprint.delete"));
    m_delete->setToolTip(
        QStringLiteral("Removes the blueprint this screen just created. Second click confirms."));
    row->addWidget(m_delete);
    row->addStretch(1);
    column->addWidget(m_buttons);

    m_hint =
        new ToneLabel(QStringLiteral("Tick at least one group."), Tokens::help(), ToneLabel::secondary());
    m_hint->setObjectName(QStringLiteral("blueprint.groupHint"));
    column->addWidget(m_hint);

    connect(m_state.get(), &ProfileToBlueprintState::changed, this, &BlueprintRunCard::sync);
    sync();
}

void BlueprintRunCard::sync() {
    const ProfileToBlueprintState& s = *m_state;
    const std::optional<ProfileConverter::Result> result = s.result();
    if (!s.profile() || !result)
        return;
    if (m_name->text() != s.blueprintName())
        m_name->setText(s.blueprintName());

    m_loadGroups->setVisible(s.groups().isEmpty());
    m_groupList->setVisible(!s.groups().isEmpty());
    // The badges follow the profile's scope, so they are part of what the rows show.
    QString scopeMarks;
    for (const auto& g : s.groups())
        scopeMarks += QChar(u'0' + s.matchesScope(g));
    m_groupBoxes->show(s.groups(), s.chosen(), scopeMarks);

    QString actions;
    for (const Action a : s.offeredActions())
        actions += ProfileToBlueprintState::rawValue(a) + QLatin1Char('\x1e');
    {
        const QSignalBlocker blocker(m_action);
        if (actions != m_actionsShown) {
            m_actionsShown = actions;
            m_action->clear();
            for (const Action a : s.offeredActions())
                m_action->addItem(ProfileToBlueprintState::rawValue(a));
        }
        m_action->setCurrentText(ProfileToBlueprintState::rawValue(s.action()));
    }

    const bool unscope = s.action() == Action::deployAndUnscope;
    m_run->setVisible(!unscope);
    m_unscope->setVisible(unscope);
    m_run->setText(s.busy() ? QStringLiteral("Working…") : buttonTitle(s.action()));
    m_run->setToolTip(buttonTip(s.action()));
    m_delete->setVisible(s.createdID().has_value());
    m_buttons->setEnabled(!s.busy() && !result->components.isEmpty() && !s.chosen().isEmpty() &&
                          s.configured());
    m_hint->setVisible(!s.groups().isEmpty() && s.chosen().isEmpty());
}
