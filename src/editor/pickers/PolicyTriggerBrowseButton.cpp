#include "PolicyTriggerBrowseButton.h"

#include "JamfLookups.h"
#include "LookupPopup.h"

#include "look/ElidedLabel.h"
#include "look/FieldChrome.h"
#include "look/LayoutItems.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/TextTrim.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One trigger: the trigger in the monospaced font, "disabled" after it when every
// policy using it is disabled, and the policies on one line under it.
class TriggerRow : public QAbstractButton {
public:
    explicit TriggerRow(const PolicyTrigger& trigger) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 4, 0, 4);
        column->setSpacing(1);
        auto* first = new QHBoxLayout;
        first->setSpacing(6);
        first->addWidget(new ToneLabel(trigger.trigger, Tokens::mono(), ToneLabel::primary()), 0,
                         Qt::AlignVCenter);
        if (!trigger.enabled) {
            auto* mark = new ToneLabel(QStringLiteral("disabled"), Tokens::system(9, QFont::DemiBold),
                                       ToneLabel::fixed(Tokens::warning()));
            mark->setObjectName(QStringLiteral("policyTrigger.disabled"));
            first->addWidget(mark, 0, Qt::AlignVCenter);
        }
        first->addStretch(1);
        column->addLayout(first);
        auto* policies = new ElidedLabel(trigger.policies.join(QStringLiteral(", ")), Tokens::help(),
                                         ToneLabel::secondary(), Qt::ElideRight);
        policies->setObjectName(QStringLiteral("policyTrigger.policies"));
        column->addWidget(policies);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!isDown() && !underMouse())
            return;
        QPainter p(this);
        p.fillRect(rect(), Tokens::selectionFill(Tokens::isDark(palette())));
    }
};

} // namespace

PolicyTriggerBrowseButton::PolicyTriggerBrowseButton(const PickerContext& context, QWidget* parent)
    : JamfBrowseButton(QStringLiteral("Browse Jamf Pro…"),
                       {QStringLiteral("Policy triggers in Jamf Pro"), QStringLiteral("policyTriggers"),
                        QStringLiteral("policyTriggers.reload"), 320},
                       parent),
      m_context(context) {
    setToolTip(QStringLiteral("Pick a custom trigger from the policies in Jamf Pro"));
    setObjectName(QStringLiteral("browse.policyTriggers"));
    connect(m_context.lookups, &JamfLookups::triggersChanged, this, &PolicyTriggerBrowseButton::listChanged);
}

LookupKind PolicyTriggerBrowseButton::listKind() const {
    return m_context.lookups->triggers().kind;
}

QString PolicyTriggerBrowseButton::listFailure() const {
    return m_context.lookups->triggers().message;
}

void PolicyTriggerBrowseButton::load(bool force) {
    m_context.lookups->loadTriggers(force);
}

QList<PolicyTrigger> PolicyTriggerBrowseButton::filtered(const QList<PolicyTrigger>& triggers,
                                                         const QString& query) {
    const QString needle = trimmedSpacesAndTabs(query);
    if (needle.isEmpty())
        return triggers;
    QList<PolicyTrigger> out;
    for (const PolicyTrigger& t : triggers) {
        const bool byPolicy = std::any_of(t.policies.begin(), t.policies.end(), [&](const QString& name) {
            return name.contains(needle, Qt::CaseInsensitive);
        });
        if (t.trigger.contains(needle, Qt::CaseInsensitive) || byPolicy)
            out.append(t);
    }
    return out;
}

QString PolicyTriggerBrowseButton::messageText() const {
    return m_message && !m_message->isHidden() ? m_message->text() : QString();
}

void PolicyTriggerBrowseButton::fillPopup(LookupPopup& popup) {
    m_search = new FieldChrome(QStringLiteral("Search triggers or policies"), false);
    m_search->setObjectName(QStringLiteral("policyTriggers.search"));
    m_search->setText(m_query);
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_query = text;
        refreshRows();
    });
    popup.topColumn()->addWidget(m_search);
    QVBoxLayout* column = popup.loadedColumn();
    m_message = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_message->setObjectName(QStringLiteral("policyTriggers.message"));
    column->addWidget(m_message);
    m_rows = addRows(column, 2, 280);
}

void PolicyTriggerBrowseButton::refreshRows() {
    if (!popup() || !m_context.lookups->triggers().isLoaded())
        return;
    const QList<PolicyTrigger>& all = m_context.lookups->triggers().value;
    if (all != m_built || m_rowWidgets.size() != all.size()) {
        // A new list: new rows. Typing only shows and hides them.
        LayoutItems::destroy(m_rows);
        m_rowWidgets.clear();
        m_built = all;
        for (const PolicyTrigger& trigger : all) {
            auto* row = new TriggerRow(trigger);
            row->setObjectName(QStringLiteral("policyTrigger.") + trigger.trigger);
            const QString text = trigger.trigger;
            connect(row, &QAbstractButton::clicked, this, [this, text] {
                emit picked(text);
                if (popup())
                    popup()->hide();
            });
            m_rows->addWidget(row);
            m_rowWidgets.append(row);
        }
        m_rows->addStretch(1);
    }
    const QList<PolicyTrigger> shown = filtered(all, m_query);
    qsizetype next = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const bool keep = next < shown.size() && shown.at(next) == all.at(i);
        if (keep)
            ++next;
        m_rowWidgets.at(i)->setVisible(keep);
    }
    m_message->setVisible(shown.isEmpty());
    m_message->setText(all.isEmpty() ? QStringLiteral("No policies with a custom trigger.")
                                     : QStringLiteral("No match."));
    fitRows();
    popup()->adjustSize();
}
