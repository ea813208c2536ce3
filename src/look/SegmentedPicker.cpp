/*
 * Builds a row of checkable tool buttons tied together by one QButtonGroup, which makes them
 * exclusive. A button's id in the group is its index in the titles, and that number is what
 * current, setCurrent, segment and the chosen signal deal in. The surface decides just the style
 * sheet; layout and behaviour are the same for both.
 */
#include "look/SegmentedPicker.h"

#include "look/Tokens.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

SegmentedPicker::SegmentedPicker(const QStringList& titles, QWidget* parent)
    : SegmentedPicker(titles, Surface::toolbar, parent) {}

SegmentedPicker::SegmentedPicker(const QStringList& titles, Surface surface, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);
    if (surface == Surface::toolbar)
        setStyleSheet(
            QStringLiteral("SegmentedPicker { background: rgba(255,255,255,0.14); border-radius: 6px; }"
                           "QToolButton { color: rgba(255,255,255,0.85); border: none; border-radius: 5px; "
                           "padding: 3px 10px; }"
                           "QToolButton:checked { background: rgba(255,255,255,0.32); color: white; }"));
    else
        setStyleSheet(
            QStringLiteral("SegmentedPicker { background: rgba(128,128,128,0.18); border-radius: 6px; }"
                           "QToolButton { color: palette(window-text); border: none; border-radius: 5px; "
                           "padding: 3px 10px; }"
                           "QToolButton:checked { background: palette(base); }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setText(titles.at(i));
        button->setCheckable(true);
        button->setFont(Tokens::system(12, QFont::Medium));
        // The id is given explicitly because the group would otherwise hand out negative ids of
        // its own, and these would not match the titles.
        m_group->addButton(button, i);
        row->addWidget(button);
    }
    // idClicked follows clicks and not setChecked, which is why setCurrent emits nothing.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::chosen);
}

int SegmentedPicker::current() const {
    // This is -1 while no segment is checked, as it is right after construction.
    return m_group->checkedId();
}

void SegmentedPicker::setCurrent(int index) {
    // An index without a button gives null here, so it is ignored and the current choice stays.
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}

QAbstractButton* SegmentedPicker::segment(int index) const {
    return m_group->button(index);
}
