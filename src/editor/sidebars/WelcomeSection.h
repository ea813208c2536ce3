#pragma once

#include <QWidget>

class ProjectModel;
class StringListEditor;

// The body of the "Welcome screen" section: the fields of the Welcome
// domain ("com.jamf.setup.welcome"), with the offered languages and one
// quick-add pill ("quickAdd." + code) per suggested language not yet in
// them. The pills and the list's note follow the project.
class WelcomeSection : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeSection(ProjectModel& model, QWidget* parent = nullptr);

    // Adds `code` at the end of "languages", stored as an array of texts.
    void addLanguage(const QString& code);

private:
    QStringList languages() const;
    void refreshLanguages();

    ProjectModel& m_model;
    StringListEditor* m_languages;
    QWidget* m_pills;
};
