#pragma once

#include "services/PlatformClient.h"

#include <QHash>
#include <QSet>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLayout;
class QWidget;

// Small pieces the blueprint cards share.
namespace BlueprintKit {

// The device groups' checkboxes of a card, one row each in `rows`, named
// `namePrefix` + the group's identifier and labelled with its name and, when
// Jamf gave one, its member count. The rows are rebuilt only when the groups (or
// what `decorate` adds, summed up in `extra`) change, so a tick never frees the
// box that was clicked.
class GroupBoxes {
public:
    using Group = PlatformClient::DeviceGroup;
    // Lays out a group's row around its box; none gives the box alone.
    using Decorate = std::function<QWidget*(const Group& group, QCheckBox* box)>;
    GroupBoxes(QLayout* rows, QString namePrefix, std::function<void(const QString& id, bool on)> toggled,
               Decorate decorate = {});
    void show(const QList<Group>& groups, const QSet<QString>& chosen, const QString& extra = {});

private:
    QLayout* m_rows;
    QString m_namePrefix;
    std::function<void(const QString&, bool)> m_toggled;
    Decorate m_decorate;
    QHash<QString, QCheckBox*> m_boxes; // by group identifier
    std::optional<QString> m_shown;
};

} // namespace BlueprintKit
