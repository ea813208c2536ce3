#include "tools/blueprint/pages/BlueprintKit.h"

#include "look/LayoutItems.h"

#include <QCheckBox>
#include <QLayout>
#include <QSignalBlocker>
#include <QWidget>

namespace BlueprintKit {

GroupBoxes::GroupBoxes(QLayout* rows, QString namePrefix, std::function<void(const QString&, bool)> toggled,
                       Decorate decorate)
    : m_rows(rows), m_namePrefix(std::move(namePrefix)), m_toggled(std::move(toggled)),
      m_decorate(std::move(decorate)) {}

void GroupBoxes::show(const QList<Group>& groups, const QSet<QString>& chosen, const QString& extra) {
    QString key = extra + QLatin1Char('\x1d');
    for (const Group& g : groups)
        key += g.id + QLatin1Char('\x1f') + g.name + QLatin1Char('\x1f') +
               (g.members ? QString::number(*g.members) : QString()) + QLatin1Char('\x1e');
    if (key == m_shown) {
        for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
            const QSignalBlocker blocker(it.value());
            it.value()->setChecked(chosen.contains(it.key()));
        }
        return;
    }
    m_shown = key;
    LayoutItems::clear(m_rows);
    m_boxes.clear();
    for (const Group& g : groups) {
        auto* box = new QCheckBox(g.members ? g.name + QStringLiteral("  (") + QString::number(*g.members) +
                                                  QLatin1Char(')')
                                            : g.name);
        box->setObjectName(m_namePrefix + g.id);
        box->setChecked(chosen.contains(g.id));
        const QString id = g.id;
        QObject::connect(box, &QCheckBox::toggled, box, [this, id](bool on) { m_toggled(id, on); });
        m_boxes.insert(id, box);
        m_rows->addWidget(m_decorate ? m_decorate(g, box) : box);
    }
}

} // namespace BlueprintKit
