#pragma once

#include "model/Domain.h"
#include "model/KeySpec.h"

#include <QList>
#include <QWidget>

#include <optional>

class ProjectModel;
struct PickerContext;

// The catch-all form of a domain: every documented key that no designed
// sidebar section shows, as generated forms. Setup Manager's keys come in
// fixed groups ("Debug & testing", "Behavior", "Webhooks", "Network check",
// then "Other"); Setup Checklist and Welcome show one untitled group.
class AdvancedSectionView : public QWidget {
    Q_OBJECT
public:
    struct Group {
        std::optional<QString> title;
        KeySpecList keys;
    };

    AdvancedSectionView(Domain domain, ProjectModel& model, const PickerContext& pickers,
                        QWidget* parent = nullptr);

    // The keys shown for a domain, in the order of the domain's key specifications.
    static KeySpecList keys(Domain domain);
    static QList<Group> groups(Domain domain);
    // The groups of `remaining` keys by the fixed Setup Manager table.
    static QList<Group> setupManagerGroups(const KeySpecList& remaining);
};
