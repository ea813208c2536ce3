/*
 * Shows one row per chosen app and one per hand-made rule, and writes each edit straight into the
 * model. The model's changed signal comes back to the card, which rebuilds a group of rows only
 * when its set of apps or rule IDs differs from what is shown, and otherwise just refreshes the
 * values. Rows find their rule by ID, so they hold no copy of it that could grow old. The lists of
 * row controls must always match the rows in the layouts, because the refresh writes through their
 * pointers.
 */
#include "tools/profile_helpers/pages/LoginItemsCard.h"

#include "tools/profile_helpers/PayloadBuilderModel.h"
#include "tools/profile_helpers/pages/PayloadRows.h"

#include "look/Divider.h"
#include "look/Eyebrow.h"
#include "look/LookButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The enum value is stored with each item, so a choice is read back from the item data and the
// position in the list has no meaning of its own.
QComboBox* kindPicker(const QList<LoginRuleKind>& kinds, LoginRuleKind current) {
    auto* picker = new QComboBox;
    picker->setFixedWidth(150);
    for (LoginRuleKind kind : kinds)
        picker->addItem(title(kind), int(kind));
    // findData gives -1 for a kind that is not offered, and max turns that into the first item. A
    // rule of kind label in a picker limited to the three app kinds would show bundleID; the rule
    // itself is not changed by this.
    picker->setCurrentIndex(std::max(0, picker->findData(int(current))));
    return picker;
}

} // namespace

LoginItemsCard::LoginItemsCard(PayloadBuilderModel& model, QWidget* parent)
    : Card(QStringLiteral("Managed login items"), nullptr, parent), m_model(model) {
    auto* appHost = new QWidget;
    m_appRows = new QVBoxLayout(appHost);
    m_appRows->setContentsMargins(0, 0, 0, 0);
    m_appRows->setSpacing(6);
    addContent(appHost);
    addContent(new Divider);
    addContent(new Eyebrow(QStringLiteral("Extra rules (launch daemon labels and so on)")));
    auto* manualHost = new QWidget;
    m_manualRows = new QVBoxLayout(manualHost);
    m_manualRows->setContentsMargins(0, 0, 0, 0);
    m_manualRows->setSpacing(6);
    addContent(manualHost);

    auto* addRow = new QHBoxLayout;
    auto* add = new LookButton(QStringLiteral("Add Rule"), LookButton::Style::bordered);
    add->setObjectName(QStringLiteral("payload.addRule"));
    add->setToolTip(QStringLiteral("Adds a login item rule by hand, for example a launch daemon label."));
    connect(add, &QPushButton::clicked, &m_model, &PayloadBuilderModel::addManualRule);
    addRow->addWidget(add);
    addRow->addStretch(1);
    addContent(addRow);

    connect(&m_model, &PayloadBuilderModel::changed, this, [this] {
        // AppEntry compares all its fields, so a new name or team ID rebuilds the rows as well as
        // an added or removed app. The rows rely on this, since they capture hasTeam once.
        if (m_model.state().apps != m_shownApps)
            syncApps();
        // Typing in a rule changes the rule, not which rules there are: its row stays.
        if (manualRuleIDs() != m_shownRuleIDs)
            syncManualRules();
        // Runs after the rebuilds, when the control lists again describe the rows that match the
        // model.
        syncValues();
    });
    syncApps();
    syncManualRules();
}

// Keeps the model's order, so the comparison with m_shownRuleIDs also notices rules that have
// changed places, not just added or removed ones.
QStringList LoginItemsCard::manualRuleIDs() const {
    QStringList ids;
    for (const ManualLoginRule& rule : m_model.state().manualRules)
        ids.append(rule.id);
    return ids;
}

// Remembers the shown apps first, then replaces every row. The rule values come from the model, so
// nothing entered earlier is lost with the old controls.
void LoginItemsCard::syncApps() {
    m_shownApps = m_model.state().apps;
    PayloadRows::clear(m_appRows);
    // These entries point into the rows just removed, which are deleted later; keeping them would
    // let syncValues write to dead widgets.
    m_appRowControls.clear();
    // Label rules are left out because an app entry supplies a bundle identifier and perhaps a
    // team ID, but no launchd label.
    const QList<LoginRuleKind> appKinds{LoginRuleKind::bundleID, LoginRuleKind::bundlePrefix,
                                        LoginRuleKind::teamID};
    for (const AppEntry& app : m_model.state().apps) {
        const AppLoginRule rule = m_model.loginRule(app.id);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* enabled = new QCheckBox(app.name);
        enabled->setObjectName(QStringLiteral("payload.login.enabled.") + app.bundleID);
        enabled->setChecked(rule.enabled);
        line->addWidget(enabled);
        line->addStretch(1);
        auto* kind = kindPicker(appKinds, rule.kind);
        kind->setObjectName(QStringLiteral("payload.login.kind.") + app.bundleID);
        line->addWidget(kind);
        auto* team = new QCheckBox(QStringLiteral("Also require Team ID"));
        team->setObjectName(QStringLiteral("payload.login.team.") + app.bundleID);
        team->setChecked(rule.constrainToTeam);
        line->addWidget(team);
        // Copied out for the lambdas, which outlive the loop's reference to the app.
        const QString id = app.id;
        const bool hasTeam = !app.teamID.isEmpty();
        // The extra team condition makes sense only with a team ID to require, and is redundant
        // when the rule already matches by team. Hiding the box leaves constrainToTeam untouched,
        // so the choice returns when another kind is picked.
        team->setVisible(hasTeam && rule.kind != LoginRuleKind::teamID);
        // Each control changes its one field of the rule as it stands and stores the whole rule.
        connect(enabled, &QCheckBox::toggled, this, [this, id](bool on) {
            AppLoginRule r = m_model.loginRule(id);
            r.enabled = on;
            m_model.setLoginRule(id, r);
        });
        // activated fires only for a choice by the user, so setting the index in syncValues does
        // not store the rule again.
        connect(kind, &QComboBox::activated, this, [this, id, kind, team, hasTeam](int index) {
            AppLoginRule r = m_model.loginRule(id);
            r.kind = LoginRuleKind(kind->itemData(index).toInt());
            m_model.setLoginRule(id, r);
            team->setVisible(hasTeam && r.kind != LoginRuleKind::teamID);
        });
        connect(team, &QCheckBox::toggled, this, [this, id](bool on) {
            AppLoginRule r = m_model.loginRule(id);
            r.constrainToTeam = on;
            m_model.setLoginRule(id, r);
        });
        m_appRows->addWidget(row);
        m_appRowControls.append({id, hasTeam, enabled, kind, team});
    }
}

// Rebuilds when the sequence of rule IDs changes. Text fields are created anew here, which would
// cost the user focus and cursor if it happened at each keystroke.
void LoginItemsCard::syncManualRules() {
    m_shownRuleIDs = manualRuleIDs();
    PayloadRows::clear(m_manualRows);
    m_ruleRowControls.clear();
    for (const ManualLoginRule& rule : m_model.state().manualRules) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* kind = kindPicker(allLoginRuleKinds(), rule.kind);
        // The object names in these rows carry no rule ID, so they repeat from row to row; the
        // captured id is what ties a control to its rule.
        kind->setObjectName(QStringLiteral("payload.rule.kind"));
        line->addWidget(kind);
        auto* value = new QLineEdit(rule.value);
        value->setObjectName(QStringLiteral("payload.rule.value"));
        value->setPlaceholderText(QStringLiteral("Value"));
        line->addWidget(value, 1);
        auto* comment = new QLineEdit(rule.comment);
        comment->setObjectName(QStringLiteral("payload.rule.comment"));
        comment->setPlaceholderText(QStringLiteral("Comment"));
        line->addWidget(comment, 1);
        auto* remove = new LookButton(QString(), LookButton::Style::plain);
        remove->setSymbol(QStringLiteral("xmark.circle"));
        remove->setObjectName(QStringLiteral("payload.rule.remove"));
        remove->setToolTip(QStringLiteral("Remove"));
        line->addWidget(remove);

        const QString id = rule.id;
        // Looks the rule up at the time of the edit, changes one field of a copy and hands the
        // whole copy back. Two quick edits to value and comment therefore both survive. If the
        // rule is no longer in the model, nothing happens.
        auto edit = [this, id](auto change) {
            for (ManualLoginRule r : m_model.state().manualRules)
                if (r.id == id) {
                    change(r);
                    m_model.updateManualRule(r);
                    // Leaves at once, because the update may alter the list this loop is walking
                    // through.
                    return;
                }
        };
        connect(kind, &QComboBox::activated, this, [edit, kind](int index) {
            edit([&](ManualLoginRule& r) { r.kind = LoginRuleKind(kind->itemData(index).toInt()); });
        });
        connect(value, &QLineEdit::textEdited, this,
                [edit](const QString& text) { edit([&](ManualLoginRule& r) { r.value = text; }); });
        connect(comment, &QLineEdit::textEdited, this,
                [edit](const QString& text) { edit([&](ManualLoginRule& r) { r.comment = text; }); });
        // Once the model reports the change, the ID list is one shorter and the rows are rebuilt
        // without this one.
        connect(remove, &QPushButton::clicked, this, [this, id] { m_model.removeManualRule(id); });
        m_manualRows->addWidget(row);
        m_ruleRowControls.append({id, kind, value, comment});
    }
}

// Brings existing controls in line with the model without creating or removing any. It also runs
// in response to edits made in these same controls, so it must not send its own writes back to the
// model.
void LoginItemsCard::syncValues() {
    for (const AppRow& row : m_appRowControls) {
        const AppLoginRule rule = m_model.loginRule(row.id);
        // setChecked emits toggled when the state changes, which would store the rule again from
        // inside the model's changed signal. The blockers last until the end of this pass of the
        // loop. The kind picker needs none, as its handler listens to activated.
        const QSignalBlocker enabled(row.enabled);
        const QSignalBlocker team(row.team);
        row.enabled->setChecked(rule.enabled);
        row.kind->setCurrentIndex(std::max(0, row.kind->findData(int(rule.kind))));
        row.team->setChecked(rule.constrainToTeam);
        row.team->setVisible(row.hasTeam && rule.kind != LoginRuleKind::teamID);
    }
    // Matches by ID instead of position; a row whose rule is not found is simply left as it is.
    for (const RuleRow& row : m_ruleRowControls) {
        for (const ManualLoginRule& rule : m_model.state().manualRules) {
            if (rule.id != row.id)
                continue;
            row.kind->setCurrentIndex(std::max(0, row.kind->findData(int(rule.kind))));
            // Set only when it differs, so the field being typed in keeps its cursor.
            if (row.value->text() != rule.value)
                row.value->setText(rule.value);
            if (row.comment->text() != rule.comment)
                row.comment->setText(rule.comment);
        }
    }
}
