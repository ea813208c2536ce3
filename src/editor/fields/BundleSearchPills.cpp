#include "BundleSearchPills.h"

#include "QuickAddPill.h"
#include "editor/pickers/WrapLayout.h"
#include "look/FieldChrome.h"

#include "catalog_io/BundleCatalog.h"
#include "look/Eyebrow.h"
#include "look/LayoutItems.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QLayout>
#include <QVBoxLayout>

BundleSearchPills::BundleSearchPills(const QString& title, const QString& placeholder,
                                     std::function<QStringList()> exclude,
                                     std::function<void(const BundleEntry&)> onPick, QWidget* parent)
    : QWidget(parent), m_exclude(std::move(exclude)), m_onPick(std::move(onPick)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new Eyebrow(title, this));
    m_query = new FieldChrome(false, this);
    m_query->setObjectName(QStringLiteral("bundleSearch.") + title);
    m_query->setPlaceholderText(placeholder);
    column->addWidget(m_query);
    m_pills = new QWidget(this);
    new WrapLayout(4, m_pills);
    column->addWidget(m_pills);
    m_none = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary(), this);
    m_none->setObjectName(QStringLiteral("bundleSearch.noMatch"));
    m_none->setTextFormat(Qt::PlainText);
    column->addWidget(m_none);
    connect(m_query, &QLineEdit::textChanged, this, &BundleSearchPills::refresh);
    refresh();
}

QList<BundleEntry> BundleSearchPills::results() const {
    const QStringList excluded = m_exclude ? m_exclude() : QStringList();
    QList<BundleEntry> out;
    for (const BundleEntry& entry : BundleCatalog::search(m_query->text().trimmed()))
        if (!excluded.contains(entry.bundleID))
            out.append(entry);
    return out;
}

void BundleSearchPills::refresh() {
    const QList<BundleEntry> now = results();
    if (now != m_shown || m_pills->layout()->count() != now.size()) {
        m_shown = now;
        QLayout* wrap = m_pills->layout();
        LayoutItems::destroy(wrap);
        for (const BundleEntry& entry : now) {
            auto* pill = new QuickAddPill(entry.name, entry.bundleID, m_pills);
            connect(pill, &QPushButton::clicked, this, [this, entry] {
                if (m_onPick)
                    m_onPick(entry);
            });
            wrap->addWidget(pill);
        }
    }
    m_pills->setVisible(!now.isEmpty());
    m_none->setVisible(now.isEmpty());
    m_none->setText(QStringLiteral("No app matches \"") + m_query->text() + QStringLiteral("\"."));
}
