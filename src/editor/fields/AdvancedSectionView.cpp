#include "AdvancedSectionView.h"

#include "SpecFormView.h"

#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/SetupChecklistSpec.h"
#include "model/SetupManagerSpec.h"
#include "model/WelcomeSpec.h"

#include <QFrame>
#include <QVBoxLayout>

#include <utility>

namespace {

const QList<std::pair<QString, QStringList>>& groupTable() {
    static const QList<std::pair<QString, QStringList>> table{
        {QStringLiteral("Debug & testing"),
         {"DEBUG", "simulateMDM", "hideDebugLabel", "overrideSerialNumber"}},
        {QStringLiteral("Behavior"),
         {"startingMessage", "hideActionLabels", "networkQualityCheck", "totalDownloadBytes",
          "actionOutputLogging", "finishedScript", "finishedTrigger", "enrollmentUserID"}},
        {QStringLiteral("Webhooks"), {"webhooks"}},
        {QStringLiteral("Network check"), {"networkCheck"}},
    };
    return table;
}

const KeySpecList& specOf(Domain domain) {
    switch (domain) {
    case Domain::setupManager:
        return SetupManagerSpec::spec().keys;
    case Domain::setupChecklist:
        return SetupChecklistSpec::spec().keys;
    case Domain::welcome:
        break;
    }
    return WelcomeSpec::spec().keys;
}

} // namespace

KeySpecList AdvancedSectionView::keys(Domain domain) {
    KeySpecList shown;
    for (const KeySpec& spec : specOf(domain)) {
        if (spec.designedSection)
            continue;
        if ((domain == Domain::setupManager && spec.key == QLatin1String("enrollmentActions")) ||
            (domain == Domain::setupChecklist && spec.key == QLatin1String("steps")))
            continue;
        shown.append(spec);
    }
    return shown;
}

QList<AdvancedSectionView::Group> AdvancedSectionView::setupManagerGroups(const KeySpecList& remaining) {
    KeySpecList rest = remaining;
    QList<Group> out;
    for (const auto& [title, names] : groupTable()) {
        KeySpecList collected;
        for (const QString& name : names)
            for (const KeySpec& spec : rest)
                if (spec.key == name) {
                    collected.append(spec);
                    break;
                }
        if (collected.isEmpty())
            continue;
        rest.removeIf([&collected](const KeySpec& spec) {
            return std::any_of(collected.cbegin(), collected.cend(),
                               [&spec](const KeySpec& c) { return c.key == spec.key; });
        });
        out.append({title, collected});
    }
    if (!rest.isEmpty())
        out.append({QStringLiteral("Other"), rest});
    return out;
}

QList<AdvancedSectionView::Group> AdvancedSectionView::groups(Domain domain) {
    if (domain == Domain::setupManager)
        return setupManagerGroups(keys(domain));
    return {{std::nullopt, keys(domain)}};
}

AdvancedSectionView::AdvancedSectionView(Domain domain, ProjectModel& model, const PickerContext& pickers,
                                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("advanced.") + rawValue(domain));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* note = new ToneLabel(QStringLiteral("Every documented key not shown in the sections above. Values "
                                              "here export exactly like the rest."),
                               Tokens::help(), ToneLabel::secondary(), this);
    note->setWordWrap(true);
    column->addWidget(note);
    bool first = true;
    for (const Group& group : groups(domain)) {
        if (group.title) {
            auto* title = new ToneLabel(*group.title, Tokens::sectionHeader(), ToneLabel::primary(), this);
            title->setObjectName(QStringLiteral("advanced.group.") + *group.title);
            title->setContentsMargins(0, first ? 0 : 6, 0, 0);
            column->addWidget(title);
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            line->setFixedHeight(1);
            QPalette p = line->palette();
            p.setColor(QPalette::WindowText, Tokens::fieldBorder(Tokens::isDark(palette())));
            line->setPalette(p);
            column->addWidget(line);
        }
        first = false;
        column->addWidget(new SpecFormView(domain, model, group.keys, pickers, {}, this));
    }
}
