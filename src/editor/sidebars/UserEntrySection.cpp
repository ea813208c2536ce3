#include "UserEntrySection.h"

#include "UserEntryFieldRow.h"

#include "editor/fields/StringListEditor.h"
#include "model/DictBinding.h"
#include "model/ProjectModel.h"
#include "model/SetupManagerSpec.h"

#include <QVBoxLayout>

const QList<std::pair<QString, QString>>& UserEntrySection::fields() {
    return SetupManagerSpec::userEntryFields();
}

int UserEntrySection::count(ProjectModel& model) {
    const std::optional<ConfigValue> entry = model.setupManager().value(QStringLiteral("userEntry"));
    if (!entry || !entry->isDict())
        return 0;
    int n = 0;
    for (const auto& [key, name] : fields())
        n += entry->dict().contains(key) ? 1 : 0;
    return n;
}

UserEntrySection::UserEntrySection(ProjectModel& model, const PickerContext& pickers, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("userEntrySection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const DictBinding config = DictBinding::domain(model, Domain::setupManager);
    column->addWidget(
        new StringListEditor(QStringLiteral("Only show for these users (requires enrollmentUserID = $EMAIL)"),
                             config.value(QStringLiteral("userEntry.showForUserIDs")),
                             {.placeholder = QStringLiteral("jane.doe@example.com"), .mono = true}, this));
    for (const auto& [key, name] : fields())
        column->addWidget(new UserEntryFieldRow(model, key, name, pickers, this));
}
