// The tool-page kit: cards, confirm buttons and the output box.
#include "Gallery.h"

#include "app/Card.h"
#include "app/ConfirmButton.h"
#include "app/GlassBackdrop.h"
#include "app/LookButton.h"
#include "app/OutputBox.h"
#include "app/ToneLabel.h"
#include "app/Tokens.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString sampleOutput = QStringLiteral(
    "Safari  17.4.1\nBundle ID: com.apple.Safari\nTeam ID: (Apple)\nNotarized: yes · arm64, x86_64\n\n"
    "Slack  4.38.125\nBundle ID: com.tinyspeck.slackmacgap\nTeam ID: BQR82RBBHL\nNotarized: yes · arm64\n\n"
    "Zoom  6.0.2\nBundle ID: us.zoom.xos\nTeam ID: BJ4HAAB9B3\nNotarized: yes · arm64");

QWidget* onBackdrop(QWidget* content, int width) {
    auto* w = new GlassBackdrop;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(24, 24, 24, 24);
    l->addWidget(content);
    l->addStretch(1);
    w->resize(width, 360);
    return w;
}

OutputBox* box(const QString& text, bool searchable = true) {
    return new OutputBox({text, QStringLiteral("apps-2026-12-31.txt"), QStringLiteral("Run the scan to list the installed apps."),
                          QStringLiteral("Installed apps"), searchable});
}

QWidget* cards() {
    auto* column = new QWidget;
    auto* l = new QVBoxLayout(column);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);
    auto* row = new QWidget;
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(new ConfirmButton(QStringLiteral("Restart"), Tokens::error(), [] {}));
    auto* armed = new ConfirmButton(QStringLiteral("Show LAPS Password"), Tokens::warning(), [] {});
    armed->click();
    rl->addWidget(armed);
    auto* plain = new LookButton(QStringLiteral("Run"), LookButton::Style::bordered);
    rl->addWidget(plain);
    rl->addStretch(1);
    auto* titled = new Card(QStringLiteral("Actions"));
    titled->addContent(new ToneLabel(QStringLiteral("Restarts unlock FileVault once, then the Mac starts as usual."), Tokens::field(),
                                     ToneLabel::secondary()));
    titled->addContent(row);
    l->addWidget(titled);
    l->addWidget(new Card(QString(), new ToneLabel(QStringLiteral("A card without a title starts with its content."), Tokens::field(),
                                                   ToneLabel::primary())));
    return onBackdrop(column, 720);
}

const bool registered = [] {
    Gallery::add(QStringLiteral("toolkit-cards"), cards);
    Gallery::add(QStringLiteral("output-empty"), [] { return onBackdrop(box(QString()), 760); });
    Gallery::add(QStringLiteral("output-text"), [] { return onBackdrop(box(sampleOutput), 760); });
    Gallery::add(QStringLiteral("output-search"), [] {
        OutputBox* b = box(sampleOutput);
        b->findChild<QLineEdit*>(QStringLiteral("output.search"))->setText(QStringLiteral("slack"));
        b->copy();
        return onBackdrop(b, 760);
    });
    Gallery::add(QStringLiteral("output-no-match"), [] {
        OutputBox* b = box(sampleOutput);
        b->findChild<QLineEdit*>(QStringLiteral("output.search"))->setText(QStringLiteral("zebra"));
        return onBackdrop(b, 760);
    });
    Gallery::add(QStringLiteral("output-save-failed"), [] {
        OutputBox* b = box(sampleOutput);
        b->setFileName(QStringLiteral("../refused.txt"));
        b->saveToDesktop();
        return onBackdrop(b, 760);
    });
    Gallery::add(QStringLiteral("output-unsearchable"), [] { return onBackdrop(box(sampleOutput, false), 760); });
    return true;
}();

} // namespace
