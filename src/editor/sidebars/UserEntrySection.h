#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class ProjectModel;
struct PickerContext;

// The body of the "User Entry" section: the users the screen is shown for,
// then one row per prompt field of "userEntry" (UserEntryFieldRow).
class UserEntrySection : public QWidget {
    Q_OBJECT
public:
    UserEntrySection(ProjectModel& model, const PickerContext& pickers, QWidget* parent = nullptr);

    // The eleven fields (key, name), in form order.
    static const QList<std::pair<QString, QString>>& fields();
    // How many of the eleven are present in "userEntry" (a non-dictionary counts 0).
    static int count(ProjectModel& model);
};
