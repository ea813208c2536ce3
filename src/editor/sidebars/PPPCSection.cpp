/*
 * Offers the support profile of the project as a file or as clipboard text. Both buttons go
 * through profileData(), so they deliver the same document for the same project state, and both
 * end in showResult(), which reports the outcome in one line under the buttons. Nothing is kept
 * between presses except the text of that line.
 */
#include "PPPCSection.h"

#include "catalog_io/ChecklistSupportProfileExporter.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"
#include "model/WholeFile.h"
#include "toolkit/FilePanels.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

PPPCSection::PPPCSection(ProjectModel& model, FilePanels& panels, QWidget* parent)
    : QWidget(parent), m_model(model), m_panels(panels) {
    setObjectName(QStringLiteral("pppcSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* about = new ToneLabel(
        QStringLiteral(
            "Setup Checklist needs its own profile alongside the checklist: Full Disk Access for "
            "com.jamf.setupchecklist (screensharing on macOS 26 and earlier, and most script steps) and "
            "a Managed Login Items rule so its launch agent is pre-approved. Same payloads as Jamf's "
            "SetupChecklistPPPCLogin.mobileconfig."),
        Tokens::help(), ToneLabel::secondary(), this);
    about->setWordWrap(true);
    column->addWidget(about);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* saveButton = new LookButton(QStringLiteral("Save PPPC + Login Items Profile…"),
                                      LookButton::Style::bordered, LookButton::Size::small, this);
    saveButton->setObjectName(QStringLiteral("saveChecklistPPPC"));
    auto* copyButton = new LookButton(QStringLiteral("Copy XML"), LookButton::Style::bordered,
                                      LookButton::Size::small, this);
    copyButton->setObjectName(QStringLiteral("copyChecklistPPPC"));
    buttons->addWidget(saveButton);
    buttons->addWidget(copyButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // Hidden until the first outcome, so that the layout leaves no empty line; after that it stays
    // visible and each press replaces its text.
    m_result = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary(), this);
    m_result->setObjectName(QStringLiteral("checklistPPPC.result"));
    m_result->setWordWrap(true);
    // Selectable, so that the text of a failure can be copied out of the window.
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_result->hide();
    column->addWidget(m_result);
    auto* also = new ToneLabel(
        QStringLiteral(
            "Also written by Preflight & Export when \"Setup Checklist PPPC + Login Items\" is ticked."),
        Tokens::help(), ToneLabel::tertiary(), this);
    also->setWordWrap(true);
    column->addWidget(also);
    connect(saveButton, &QPushButton::clicked, this, &PPPCSection::save);
    connect(copyButton, &QPushButton::clicked, this, &PPPCSection::copyXML);
}

// Static and dependent on the model alone, so the document can be had without a section on screen.
QByteArray PPPCSection::profileData(ProjectModel& model) {
    return PlistCodec::encodeData(ConfigValue(ChecklistSupportProfileExporter::profile(model)));
}

void PPPCSection::save() {
    FilePanels::SaveRequest request;
    request.proposedName = QString::fromLatin1(proposedName);
    request.nameFilters = {QStringLiteral("Configuration profile (*.mobileconfig)")};
    const std::optional<QString> path = m_panels.save(this, request);
    // Cancelling the panel is no failure: the method ends and the line keeps the outcome of the
    // press before.
    if (!path)
        return;
    // Encoded after the panel closes, so the file holds the project as it is when the place has
    // been chosen.
    const QByteArray data = profileData(m_model);
    // The result is a problem, not a success flag: a value means that saving failed, an empty
    // optional that the file was written.
    if (const std::optional<QString> problem = WholeFile::save(*path, data)) {
        showResult(QStringLiteral("Could not save: ") + *problem, true);
        return;
    }
    showResult(QStringLiteral("Saved ") + QFileInfo(*path).fileName() + QLatin1Char('.'), false);
}

void PPPCSection::copyXML() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The clipboard takes text, so the encoded bytes are decoded as UTF-8 first; another decoding
    // would garble names outside ASCII.
    clipboard->setText(QString::fromUtf8(profileData(m_model)));
    showResult(QStringLiteral("Copied the profile XML."), false);
}

void PPPCSection::showResult(const QString& text, bool failed) {
    m_result->setText(text);
    // Set on each call, since the label is reused and a success after a failure would otherwise
    // stay in the error colour.
    m_result->setColor(ToneLabel::fixed(failed ? Tokens::error() : Tokens::success()));
    m_result->show();
}
