/*
 * Shows one profile with its texts on the left and badges on the right, and passes left clicks to
 * a callback. The selection flag is fixed at construction and matters only for painting, so
 * selecting another profile takes new rows. The row doesn't mark itself when clicked; that is left
 * to the callback's owner.
 */
#include "tools/diagnostics/pages/ProfileRow.h"

#include "look/KindBadge.h"
#include "look/SelectionFill.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

// Everything is lowercased first, then a letter at the start or right after whitespace is raised:
// "SELF-SIGNED copy" becomes "Self-signed Copy".
QString ProfileRow::capitalized(const QString& text) {
    QString result = text.toLower();
    bool start = true;
    for (QChar& c : result) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return result;
}

ProfileRow::ProfileRow(const InstalledProfile& profile, bool selected, std::function<void()> clicked,
                       QWidget* parent)
    : QWidget(parent), m_profile(profile), m_selected(selected), m_clicked(std::move(clicked)) {
    setObjectName(QStringLiteral("profileViewer.row"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QStringList types;
    // Types keep the payload order and repeats: two payloads of one type list it twice.
    for (const InstalledProfile::Payload& p : profile.payloads)
        types << p.type;
    auto* name = new ToneLabel(profile.name, Tokens::rowTitle(), ToneLabel::primary());
    auto* identifier = new ToneLabel(profile.identifier, Tokens::rowSubtitle(), ToneLabel::secondary());
    auto* payloads =
        new ToneLabel(types.join(QStringLiteral(", ")), Tokens::monospaced(10), ToneLabel::tertiary());
    payloads->setWordWrap(true);
    for (QLabel* label :
         {static_cast<QLabel*>(name), static_cast<QLabel*>(identifier), static_cast<QLabel*>(payloads)}) {
        label->setTextFormat(Qt::PlainText);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    auto* badges = new QHBoxLayout;
    badges->addWidget(new KindBadge(
        profile.owner, profile.owner == QLatin1String("Device") ? Tokens::info() : Tokens::systemGray()));
    // An empty verification gets no badge. "Verified" in any case gets the success colour, all
    // other text the warning colour.
    if (!profile.verification.isEmpty())
        badges->addWidget(new KindBadge(capitalized(profile.verification),
                                        profile.verification.toLower() == QLatin1String("verified")
                                            ? Tokens::success()
                                            : Tokens::warning()));
    row->addLayout(badges);
    // Keeps the badges level with the name when the wrapped payload line makes the row taller.
    row->setAlignment(badges, Qt::AlignTop);
}

void ProfileRow::paintEvent(QPaintEvent*) {
    if (m_selected)
        paintSelectionFill(*this, 9);
}

void ProfileRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_clicked)
        m_clicked();
    // The row is still used after the callback returns, so the callback must not delete it
    // directly.
    QWidget::mousePressEvent(event);
}
