#include "JamfNamesBrowseButton.h"

#include "JamfLookups.h"
#include "LookupPopup.h"

#include "look/LayoutItems.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

JamfNamesBrowseButton::JamfNamesBrowseButton(const PickerContext& context, Kind kind, QWidget* parent)
    : LookButton(QStringLiteral("Browse ") + title(kind) + QStringLiteral("…"), Style::bordered, Size::small,
                 parent),
      m_context(context), m_kind(kind) {
    setToolTip(QStringLiteral("Fill the options from the ") + title(kind).toLower() +
               QStringLiteral(" in Jamf Pro"));
    setObjectName(QStringLiteral("browse.") + title(kind).toLower());
    connect(this, &QAbstractButton::clicked, this, &JamfNamesBrowseButton::open);
    auto changed =
        kind == Kind::departments ? &JamfLookups::departmentsChanged : &JamfLookups::buildingsChanged;
    connect(m_context.lookups, changed, this, [this] {
        // A server switch under an open popover: fetch the new server's names.
        if (m_popup && m_popup->isVisible() && list().isIdle())
            load(false);
        refreshPopup();
    });
}

JamfNamesBrowseButton::~JamfNamesBrowseButton() {
    delete m_popup;
}

QString JamfNamesBrowseButton::title(Kind kind) {
    return kind == Kind::departments ? QStringLiteral("Departments") : QStringLiteral("Buildings");
}

void JamfNamesBrowseButton::setExisting(const QStringList& names) {
    m_existing = names;
    refreshTicks();
}

const LookupState<QStringList>& JamfNamesBrowseButton::list() const {
    return m_kind == Kind::departments ? m_context.lookups->departments() : m_context.lookups->buildings();
}

void JamfNamesBrowseButton::load(bool force) {
    if (m_kind == Kind::departments)
        m_context.lookups->loadDepartments(force);
    else
        m_context.lookups->loadBuildings(force);
}

void JamfNamesBrowseButton::open() {
    if (!m_popup) {
        m_popup = new LookupPopup(title(m_kind) + QStringLiteral(" in Jamf Pro"),
                                  QStringLiteral("namesBrowse.reload"), 300);
        m_popup->setObjectName(QStringLiteral("namesBrowse.") + title(m_kind).toLower());
        connect(m_popup, &LookupPopup::reloadRequested, this, [this] { load(true); });
        QVBoxLayout* column = m_popup->loadedColumn();
        m_emptyText = new ToneLabel(QStringLiteral("No ") + title(m_kind).toLower() +
                                        QStringLiteral(" in this Jamf Pro."),
                                    Tokens::help(), ToneLabel::secondary());
        column->addWidget(m_emptyText);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setMaximumHeight(260);
        auto* names = new QWidget;
        names->setAutoFillBackground(false);
        m_names = new QVBoxLayout(names);
        m_names->setContentsMargins(0, 0, 0, 0);
        m_names->setSpacing(4);
        m_scroll->setWidget(names);
        m_scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(m_scroll);
        auto* footer = new QHBoxLayout;
        auto* all = new LookButton(QStringLiteral("Select All"), Style::bordered, Size::small);
        all->setObjectName(QStringLiteral("namesBrowse.selectAll"));
        connect(all, &QAbstractButton::clicked, this, &JamfNamesBrowseButton::selectAll);
        footer->addWidget(all);
        footer->addStretch(1);
        m_add = new LookButton(QString(), Style::prominent, Size::small);
        m_add->setObjectName(QStringLiteral("namesBrowse.add"));
        connect(m_add, &QAbstractButton::clicked, this, &JamfNamesBrowseButton::add);
        footer->addWidget(m_add);
        column->addLayout(footer);
    }
    load(false);
    refreshPopup();
    m_popup->openUnder(this);
}

void JamfNamesBrowseButton::refreshPopup() {
    if (!m_popup)
        return;
    const LookupState<QStringList>& state = list();
    if (state.isFailed()) {
        m_popup->showFailure(state.message);
        return;
    }
    if (!state.isLoaded()) {
        m_popup->showSpinner();
        return;
    }
    if (state.value != m_shown || m_boxes.isEmpty())
        rebuildNames();
    m_emptyText->setVisible(state.value.isEmpty());
    refreshTicks();
    m_popup->showLoaded();
}

void JamfNamesBrowseButton::rebuildNames() {
    LayoutItems::destroy(m_names);
    m_boxes.clear();
    m_shown = list().value;
    for (const QString& name : std::as_const(m_shown)) {
        auto* box = new QCheckBox(name);
        box->setObjectName(name);
        box->setFont(Tokens::field());
        connect(box, &QCheckBox::clicked, this, [this, name](bool on) {
            if (on)
                m_picked.insert(name);
            else
                m_picked.remove(name);
            refreshTicks();
        });
        m_names->addWidget(box);
        box->show();
        m_boxes.append(box);
    }
    m_names->addStretch(1);
    // The height follows the names up to the cap.
    m_scroll->setMinimumHeight(std::min(260, m_scroll->widget()->sizeHint().height()));
}

void JamfNamesBrowseButton::refreshTicks() {
    if (!m_popup)
        return;
    for (QCheckBox* box : std::as_const(m_boxes)) {
        const QString name = box->objectName();
        const bool existing = m_existing.contains(name);
        box->setChecked(existing || m_picked.contains(name));
        box->setEnabled(!existing);
    }
    m_add->setText(QStringLiteral("Add %1").arg(m_picked.size()));
    m_add->setEnabled(!m_picked.isEmpty());
}

void JamfNamesBrowseButton::selectAll() {
    const LookupState<QStringList>& state = list();
    if (!state.isLoaded())
        return;
    m_picked.clear();
    for (const QString& name : state.value) {
        if (!m_existing.contains(name))
            m_picked.insert(name);
    }
    refreshTicks();
}

void JamfNamesBrowseButton::add() {
    const LookupState<QStringList>& state = list();
    QStringList names;
    if (state.isLoaded()) {
        for (const QString& name : state.value) {
            if (m_picked.contains(name))
                names.append(name);
        }
    }
    emit added(names);
    m_picked.clear();
    refreshTicks();
    if (m_popup)
        m_popup->hide();
}
