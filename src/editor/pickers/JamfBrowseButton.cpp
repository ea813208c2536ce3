#include "JamfBrowseButton.h"

#include "LookupPopup.h"

#include "look/PlainScrollArea.h"

#include <QScrollArea>
#include <QVBoxLayout>

JamfBrowseButton::JamfBrowseButton(const QString& text, Popover popover, QWidget* parent)
    : LookButton(text, Style::bordered, Size::small, parent), m_popover(std::move(popover)) {
    connect(this, &QAbstractButton::clicked, this, &JamfBrowseButton::open);
}

JamfBrowseButton::~JamfBrowseButton() {
    delete m_popup;
}

void JamfBrowseButton::open() {
    if (!m_popup) {
        m_popup = new LookupPopup(m_popover.title, m_popover.reloadName, m_popover.width);
        m_popup->setObjectName(m_popover.name);
        connect(m_popup, &LookupPopup::reloadRequested, this, [this] { load(true); });
        fillPopup(*m_popup);
    }
    load(false);
    refreshPopup();
    m_popup->openUnder(this);
}

void JamfBrowseButton::listChanged() {
    if (m_popup && m_popup->isVisible() && listKind() == LookupKind::idle)
        load(false);
    refreshPopup();
}

void JamfBrowseButton::refreshPopup() {
    if (!m_popup)
        return;
    switch (listKind()) {
    case LookupKind::failed:
        m_popup->showFailure(listFailure());
        return;
    case LookupKind::idle:
    case LookupKind::loading:
        m_popup->showSpinner();
        return;
    case LookupKind::loaded:
        break;
    }
    showRows();
    m_popup->showLoaded();
}

QVBoxLayout* JamfBrowseButton::addRows(QVBoxLayout* column, int spacing, int cap) {
    m_cap = cap;
    m_scroll = plainScrollArea(nullptr);
    m_scroll->setMaximumHeight(cap);
    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    m_scroll->setWidget(rows);
    column->addWidget(m_scroll);
    return layout;
}

void JamfBrowseButton::fitRows() {
    m_scroll->setMinimumHeight(std::min(m_cap, m_scroll->widget()->sizeHint().height()));
}
