#include "tools/blueprint/pages/ConversionPlanCard.h"

#include "look/KindBadge.h"
#include "look/LayoutItems.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "tools/blueprint/pages/BlueprintKit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

using Kind = ProfileConverter::Note::Kind;

QString ConversionPlanCard::badgeText(Kind kind) {
    switch (kind) {
    case Kind::included:
        return QStringLiteral("Included");
    case Kind::skipped:
        return QStringLiteral("Skipped");
    case Kind::warning:
        return QStringLiteral("Check");
    case Kind::upgrade:
        return QStringLiteral("macOS 27");
    }
    return {};
}

QColor ConversionPlanCard::badgeColor(Kind kind) {
    switch (kind) {
    case Kind::included:
        return Tokens::success();
    case Kind::skipped:
        return Tokens::error();
    case Kind::warning:
        return Tokens::warning();
    case Kind::upgrade:
        return Tokens::info();
    }
    return Tokens::systemGray();
}

ConversionPlanCard::ConversionPlanCard(std::shared_ptr<ProfileToBlueprintState> state, QWidget* parent)
    : QWidget(parent), m_state(std::move(state)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    m_name = new ToneLabel(QString(), Tokens::rowTitle(), ToneLabel::primary());
    m_name->setTextFormat(Qt::PlainText);
    m_name->setObjectName(QStringLiteral("blueprint.planName"));
    header->addWidget(m_name);
    header->addStretch(1);
    m_scope = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_scope->setTextFormat(Qt::PlainText);
    m_scope->setObjectName(QStringLiteral("blueprint.scope"));
    header->addWidget(m_scope);
    column->addLayout(header);

    m_notes = new QVBoxLayout;
    m_notes->setSpacing(4);
    column->addLayout(m_notes);

    m_addPrivacy = new QCheckBox(QStringLiteral("Also add a macOS 27 Privacy consent declaration"));
    m_addPrivacy->setObjectName(QStringLiteral("blueprint.addPrivacy"));
    m_addPrivacy->setToolTip(QStringLiteral(
        "macOS 27 deprecates PPPC Accessibility, Camera, Microphone and Bluetooth. This adds Apple's "
        "replacement, "
        "which shows the user one Allow prompt on supervised Macs. The PPPC payload stays in too, for older "
        "macOS."));
    connect(m_addPrivacy, &QCheckBox::toggled, this, [this](bool on) { m_state->setAddPrivacy(on); });
    column->addWidget(m_addPrivacy);
    m_reason = new QLineEdit;
    m_reason->setObjectName(QStringLiteral("blueprint.reason"));
    m_reason->setPlaceholderText(QStringLiteral("Reason shown to the user"));
    m_reason->setToolTip(QStringLiteral("Apple requires this. The user sees it in the consent prompt."));
    connect(m_reason, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_state->setJustification(text); });
    column->addWidget(m_reason);

    connect(m_state.get(), &ProfileToBlueprintState::changed, this, &ConversionPlanCard::sync);
    sync();
}

void ConversionPlanCard::sync() {
    const ProfileToBlueprintState& s = *m_state;
    const std::optional<ProfileConverter::Result> result = s.result();
    if (!s.profile() || !result)
        return;
    const SourceProfile& profile = *s.profile();
    m_name->setText(profile.name);
    m_scope->setVisible(!profile.fromFile);
    m_scope->setText(QStringLiteral("Scoped to: ") + profile.scope.summary());
    m_scope->setToolTip(profile.scope.groups.isEmpty()
                            ? QStringLiteral("The profile's current scope in Jamf Pro.")
                            : QStringLiteral("Groups: ") + profile.scope.groups.join(QStringLiteral(", ")));

    QString key;
    bool anyUpgrade = false;
    for (const ProfileConverter::Note& note : result->notes) {
        key += QString::number(int(note.kind)) + note.payloadType + QLatin1Char('\x1f') + note.text +
               QLatin1Char('\x1e');
        anyUpgrade = anyUpgrade || note.kind == Kind::upgrade;
    }
    if (key != m_notesShown) {
        m_notesShown = key;
        LayoutItems::clear(m_notes);
        for (const ProfileConverter::Note& note : result->notes) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("blueprint.note"));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(new KindBadge(badgeText(note.kind), badgeColor(note.kind)), 0, Qt::AlignTop);
            auto* text = new QVBoxLayout;
            text->setSpacing(1);
            auto* type = new ToneLabel(note.payloadType, Tokens::monospaced(11), ToneLabel::primary());
            type->setTextFormat(Qt::PlainText);
            text->addWidget(type);
            if (note.kind != Kind::included) {
                auto* detail = new ToneLabel(note.text, Tokens::help(), ToneLabel::secondary());
                detail->setTextFormat(Qt::PlainText);
                detail->setWordWrap(true);
                text->addWidget(detail);
            }
            line->addLayout(text, 1);
            m_notes->addWidget(row);
        }
    }

    {
        const QSignalBlocker blocker(m_addPrivacy);
        m_addPrivacy->setChecked(s.addPrivacy());
    }
    m_addPrivacy->setVisible(anyUpgrade);
    m_reason->setVisible(anyUpgrade && s.addPrivacy());
    if (m_reason->text() != s.justification())
        m_reason->setText(s.justification());
}
