#pragma once

#include "BrandingPackaging.h"
#include "catalog_io/LocalAssetReference.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class FilePanels;
class LookButton;
class ProjectModel;
class QComboBox;
class QVBoxLayout;
class ToneLabel;

// Lists every file the project names by absolute path, takes a source file
// for each and builds an installer package that puts them there. The build
// and the keychain query run off the GUI thread; closing the sheet does not
// stop a build, it only forgets its outcome. `panels` ask for each source and
// where the package goes; `packaging` queries the identities and builds.
class BrandingPackageSheet : public QDialog {
    Q_OBJECT
public:
    BrandingPackageSheet(ProjectModel& model, FilePanels& panels, BrandingPackaging packaging,
                         QWidget* parent = nullptr);

    // Window-modal over `parent`, deleted once dismissed.
    static BrandingPackageSheet* present(ProjectModel& model, FilePanels& panels, BrandingPackaging packaging,
                                         QWidget* parent);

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

signals:
    void buildFinished();

private:
    void showRows();
    void refresh();
    void setIdentities(const QStringList& identities);

    ProjectModel& m_model;
    FilePanels& m_panels;
    BrandingPackaging m_packaging;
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
