#pragma once

#include "catalog_io/BrandingPackageBuilder.h"
#include "catalog_io/LocalAssetReference.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LookButton;
class ProjectModel;
class QComboBox;
class QVBoxLayout;
class ToneLabel;

// Lists every file the project names by absolute path, takes a source file
// for each and builds an installer package that puts them there. The build
// and the keychain query run off the GUI thread; closing the sheet does not
// stop a build, it only forgets its outcome.
class BrandingPackageSheet : public QDialog {
    Q_OBJECT
public:
    explicit BrandingPackageSheet(ProjectModel& model, QWidget* parent = nullptr);

    // Window-modal over `parent`, deleted once dismissed.
    static BrandingPackageSheet* present(ProjectModel& model, QWidget* parent);

    QList<LocalAssetReference> references() const;
    const QMap<QString, QString>& sources() const { return m_sources; }
    const QStringList& identities() const { return m_identities; }
    const std::optional<QString>& result() const { return m_result; }
    bool isError() const { return m_isError; }
    bool building() const { return m_building; }
    bool allResolved() const;
    QString proposedFileName() const;

    void choose(const LocalAssetReference& reference);
    void build();

    // Seams for tests: the file panels, the identity query and the build.
    // An empty function restores the real one.
    using SourceChooser = std::function<std::optional<QString>(QWidget* parent, const QString& title)>;
    using SaveChooser = std::function<std::optional<QString>(QWidget* parent, const QString& proposedName)>;
    using IdentityQuery = std::function<QStringList()>;
    using Builder = std::function<QString(const BrandingPackageBuilder::BuildRequest&)>;
    static void setSourceChooser(SourceChooser chooser);
    static void setSaveChooser(SaveChooser chooser);
    static void setIdentityQuery(IdentityQuery query);
    static void setBuilder(Builder builder);

signals:
    void buildFinished();

private:
    void showRows();
    void refresh();
    void setIdentities(const QStringList& identities);

    ProjectModel& m_model;
    QMap<QString, QString> m_sources;
    QString m_identity;
    QStringList m_identities;
    std::optional<QString> m_result;
    bool m_isError = false;
    bool m_building = false;

    QList<LocalAssetReference> m_shownReferences;
    QList<QWidget*> m_rowWidgets;
    QVBoxLayout* m_rows;
    QWidget* m_list;
    ToneLabel* m_empty;
    QComboBox* m_signing;
    ToneLabel* m_resultLabel;
    LookButton* m_buildButton;
};
