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
#include <QScrollArea>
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
    : LookButton(QStringLiteral("Browse Jamf Pro…"), Style::bordered, Size::small, parent),
      m_context(context) {
    setToolTip(QStringLiteral("Pick a custom trigger from the policies in Jamf Pro"));
    setObjectName(QStringLiteral("browse.policyTriggers"));
    connect(this, &QAbstractButton::clicked, this, &PolicyTriggerBrowseButton::open);
    connect(m_context.lookups, &JamfLookups::triggersChanged, this, [this] {
        if (m_popup && m_popup->isVisible() && m_context.lookups->triggers().isIdle())
            m_context.lookups->loadTriggers(false);
        refreshPopup();
    });
}

PolicyTriggerBrowseButton::~PolicyTriggerBrowseButton() {
    delete m_popup;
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

void PolicyTriggerBrowseButton::open() {
    if (!m_popup) {
        m_popup = new LookupPopup(QStringLiteral("Policy triggers in Jamf Pro"),
                                  QStringLiteral("policyTriggers.reload"), 320);
        m_popup->setObjectName(QStringLiteral("policyTriggers"));
        connect(m_popup, &LookupPopup::reloadRequested, this,
                [this] { m_context.lookups->loadTriggers(true); });
        m_search = new FieldChrome(QStringLiteral("Search triggers or policies"), false);
        m_search->setObjectName(QStringLiteral("policyTriggers.search"));
        m_search->setText(m_query);
        connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_query = text;
            refreshRows();
        });
        m_popup->topColumn()->addWidget(m_search);
        QVBoxLayout* column = m_popup->loadedColumn();
        m_message = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
        m_message->setObjectName(QStringLiteral("policyTriggers.message"));
        column->addWidget(m_message);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setMaximumHeight(280);
        auto* rows = new QWidget;
        m_rows = new QVBoxLayout(rows);
        m_rows->setContentsMargins(0, 0, 0, 0);
        m_rows->setSpacing(2);
        m_scroll->setWidget(rows);
        m_scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(m_scroll);
    }
    m_context.lookups->loadTriggers(false);
    refreshPopup();
    m_popup->openUnder(this);
}

void PolicyTriggerBrowseButton::refreshPopup() {
    if (!m_popup)
        return;
    const auto& state = m_context.lookups->triggers();
    if (state.isFailed()) {
        m_popup->showFailure(state.message);
        return;
    }
    if (!state.isLoaded()) {
        m_popup->showSpinner();
        return;
    }
    refreshRows();
    m_popup->showLoaded();
}

void PolicyTriggerBrowseButton::refreshRows() {
    if (!m_popup || !m_context.lookups->triggers().isLoaded())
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
                if (m_popup)
                    m_popup->hide();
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
    m_scroll->setMinimumHeight(std::min(280, m_scroll->widget()->sizeHint().height()));
    m_popup->adjustSize();
}
