/*
 * Lays out the settings page once in the constructor and afterwards changes just the version line,
 * the switch and the problem line. Two paths meet at the switch: a click goes through
 * userFlipped() to CrashReporting::answer(), while refresh() brings the stored choice back to it.
 * Labels made by wrapped() carry a property by which fitWrappedTexts() finds them, and their
 * heights are set again when the tab is resized or the problem text changes.
 */
#include "app/GeneralSettingsTab.h"

#include "app/CrashReporting.h"
#include "look/ToggleSwitch.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "platform/BundleInfo.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"

#include <QVBoxLayout>

namespace {

// The fixed vertical policy and the "wrapsToWidth" property belong together: the layout won't
// stretch the label, and fitWrappedTexts() picks it out by the property to give it its height. A
// wrapped label made without the property would be passed over there.
ToneLabel* wrapped(const QString& text, const QFont& font, ToneLabel::ColorFor color, QWidget* parent) {
    auto* label = new ToneLabel(text, font, std::move(color), parent);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setProperty("wrapsToWidth", true);
    return label;
}

} // namespace

GeneralSettingsTab::GeneralSettingsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settings.general"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);

    // The platform's second title style is 17 points.
    layout->addWidget(new ToneLabel(QStringLiteral("Tessellon"), Tokens::system(17, QFont::DemiBold),
                                    ToneLabel::primary(), this));
    m_version = new ToneLabel(versionLine(), Tokens::field(), ToneLabel::secondary(), this);
    m_version->setObjectName(QStringLiteral("settings.version"));
    layout->addWidget(m_version);
    layout->addWidget(
        wrapped(QStringLiteral(
                    "Two paths in one app. Tools: admin tools for the Mac in front of you and for Jamf Pro. "
                    "Ondrel: build Setup Manager, Setup Checklist and Welcome configuration profiles for "
                    "Jamf Pro and Jamf School, and export a plist, a mobileconfig, or a Jamf custom schema."),
                Tokens::field(), ToneLabel::primary(), this));
    layout->addWidget(
        wrapped(QStringLiteral("Icons can be uploaded straight to a Jamf Pro tenant from the icon picker. "
                               "Add the tenant's API client under the Jamf Pro tab."),
                Tokens::help(), ToneLabel::secondary(), this));
    layout->addSpacing(6);
    m_crashReports = new ToggleSwitch(QStringLiteral("Send crash reports to Brisvale"), this);
    m_crashReports->setObjectName(QStringLiteral("settings.crashReports"));
    layout->addWidget(m_crashReports);
    m_crashProblem = wrapped(QString(), Tokens::help(), ToneLabel::fixed(Tokens::error()), this);
    m_crashProblem->setObjectName(QStringLiteral("settings.crashReports.problem"));
    // QLabel guesses the format by default and would render text that looks like markup, so the
    // message is shown literally.
    m_crashProblem->setTextFormat(Qt::PlainText);
    m_crashProblem->hide();
    layout->addWidget(m_crashProblem);
    layout->addWidget(wrapped(
        QStringLiteral("If Tessellon crashes, the crash goes to Brisvale so we can fix it: what crashed, "
                       "the app version and the macOS version. No names, files or Jamf data."),
        Tokens::help(), ToneLabel::secondary(), this));
    layout->addStretch(1);

    // `clicked` comes only from the user, never from refresh() setting the state.
    connect(m_crashReports, &QAbstractButton::clicked, this, &GeneralSettingsTab::userFlipped);
    Defaults::sendCrashReports.observe(this, [this] { refresh(); });
    // Must follow the creation of m_version and m_crashReports, since refresh() writes to both.
    refresh();
}

QString GeneralSettingsTab::versionLine() {
    const auto info = BundleInfo::main();
    return QStringLiteral("Version ") +
           BundleInfo::textOrZero(info, QStringLiteral("CFBundleShortVersionString")) + QStringLiteral(" (") +
           BundleInfo::textOrZero(info, QStringLiteral("CFBundleVersion")) + u')';
}

void GeneralSettingsTab::refresh() {
    m_version->setText(versionLine());
    // Just an answer equal to true turns the switch on; anything else shows as off.
    m_crashReports->setChecked(CrashReporting::choice(UserDefaults::standard()) == true);
}

void GeneralSettingsTab::resizeEvent(QResizeEvent* event) {
    fitWrappedTexts();
    QWidget::resizeEvent(event);
}

// With no contents margins on the tab itself, a width of 500 leaves 500 - 20 - 20 = 460 for the
// texts. The width comes from the tab and not from the labels, so a layout pass caused by the new
// heights arrives at the same result. Hidden labels are found too.
void GeneralSettingsTab::fitWrappedTexts() {
    // Wrapped texts take exactly the lines they need at the width they are given.
    const int width =
        contentsRect().width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property("wrapsToWidth").toBool())
            label->setFixedHeight(label->heightForWidth(width));
}

void GeneralSettingsTab::showEvent(QShowEvent* event) {
    refresh();
    QWidget::showEvent(event);
}

// An empty result from answer() clears and hides the problem line, so a message from an earlier
// attempt doesn't outlast a choice that was kept.
void GeneralSettingsTab::userFlipped(bool on) {
    const std::optional<QString> problem = CrashReporting::answer(on);
    m_crashProblem->setText(problem.value_or(QString()));
    m_crashProblem->setVisible(problem.has_value());
    fitWrappedTexts(); // the line's height follows the text it now holds
}
