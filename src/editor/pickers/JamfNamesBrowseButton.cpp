#include "JamfNamesBrowseButton.h"

#include "JamfLookups.h"
#include "LookupPopup.h"

#include "look/LayoutItems.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

JamfNamesBrowseButton::JamfNamesBrowseButton(const PickerContext& context, Kind kind, QWidget* parent)
    : JamfBrowseButton(QStringLiteral("Browse ") + title(kind) + QStringLiteral("…"),
                       {title(kind) + QStringLiteral(" in Jamf Pro"),
                        QStringLiteral("namesBrowse.") + title(kind).toLower(),
                        QStringLiteral("namesBrowse.reload"), 300},
                       parent),
      m_context(context), m_kind(kind) {
    setToolTip(QStringLiteral("Fill the options from the ") + title(kind).toLower() +
               QStringLiteral(" in Jamf Pro"));
    setObjectName(QStringLiteral("browse.") + title(kind).toLower());
    auto changed =
        kind == Kind::departments ? &JamfLookups::departmentsChanged : &JamfLookups::buildingsChanged;
    connect(m_context.lookups, changed, this, &JamfNamesBrowseButton::listChanged);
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

void JamfNamesBrowseButton::fillPopup(LookupPopup& popup) {
    QVBoxLayout* column = popup.loadedColumn();
    m_emptyText =
        new ToneLabel(QStringLiteral("No ") + title(m_kind).toLower() + QStringLiteral(" in this Jamf Pro."),
                      Tokens::help(), ToneLabel::secondary());
    column->addWidget(m_emptyText);
    m_names = addRows(column, 4, 260);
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

void JamfNamesBrowseButton::showRows() {
    const LookupState<QStringList>& state = list();
    if (state.value != m_shown || m_boxes.isEmpty())
        rebuildNames();
    m_emptyText->setVisible(state.value.isEmpty());
    refreshTicks();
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
    fitRows();
}

void JamfNamesBrowseButton::refreshTicks() {
    if (!popup())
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
    if (popup())
        popup()->hide();
}
