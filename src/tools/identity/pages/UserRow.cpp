/*
 * Draws one account as a header of names and badges, with room below for an action bar. The row
 * keeps a copy of the account and takes its selected state once, in the constructor, so a change
 * of either is shown by building a new row. Left clicks go to the callback it was given, and
 * painting adds a background only when it is selected.
 */
#include "tools/identity/pages/UserRow.h"

#include "look/KindBadge.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

UserRow::UserRow(const LocalUser& user, bool isOwnAccount, bool selected, std::function<void()> clicked,
                 QWidget* parent)
    : QWidget(parent), m_user(user), m_selected(selected), m_clicked(std::move(clicked)),
      m_column(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("users.row"));
    m_column->setContentsMargins(10, 10, 10, 10);
    m_column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    auto* full = new ToneLabel(user.fullName + (isOwnAccount ? QStringLiteral("  (you)") : QString()),
                               Tokens::rowTitle(), ToneLabel::primary());
    full->setObjectName(QStringLiteral("users.fullName"));
    auto* shortName = new ToneLabel(user.name, Tokens::rowSubtitle(), ToneLabel::secondary());
    // The casts give both labels one type, which the braced list needs. Plain text keeps account
    // names literal, so a name with angle brackets isn't rendered as markup.
    for (QLabel* label : {static_cast<QLabel*>(full), static_cast<QLabel*>(shortName)}) {
        label->setTextFormat(Qt::PlainText);
        names->addWidget(label);
    }
    header->addLayout(names);
    header->addStretch(1);
    header->addWidget(new KindBadge(user.isAdmin ? QStringLiteral("Admin") : QStringLiteral("Standard"),
                                    user.isAdmin ? Tokens::info() : Tokens::systemGray()));
    header->addWidget(
        new KindBadge(user.hasToken ? QStringLiteral("Secure Token") : QStringLiteral("No Secure Token"),
                      user.hasToken ? Tokens::success() : Tokens::warning()));
    // Unlike role and token, which show a badge either way, ownership is shown only when present.
    if (user.isVolumeOwner)
        header->addWidget(new KindBadge(QStringLiteral("Volume owner"), Tokens::success()));
    m_column->addLayout(header);
}

void UserRow::setActionBar(QWidget* bar) {
    m_column->addWidget(bar);
}

void UserRow::paintEvent(QPaintEvent*) {
    if (!m_selected)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    p.setPen(QPen(Tokens::selectionBorder(dark), 1));
    p.setBrush(Tokens::selectionFill(dark));
    // A one-pixel pen is centred on its path, so half a pixel of inset keeps the whole border
    // inside the widget. A row 100 wide is outlined from 0.5 to 99.5, and the line covers whole
    // pixels.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
}

void UserRow::mousePressEvent(QMouseEvent* event) {
    // The callback may be empty, in which case a click does nothing here. Other buttons are passed
    // on without selecting the row.
    if (event->button() == Qt::LeftButton && m_clicked)
        m_clicked();
    QWidget::mousePressEvent(event);
}
