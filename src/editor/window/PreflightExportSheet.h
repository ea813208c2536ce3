#pragma once

#include "BrandingPackaging.h"
#include "catalog_io/ExportFormat.h"
#include "catalog_io/PreflightIssue.h"
#include "model/Domain.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <optional>

class BrandingPackageSheet;
class FilePanels;
class EditorState;
class InstallomatorCatalog;
class LookButton;
class ProjectModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class ToneLabel;

// The sheet that checks a project and writes its files into a folder: the
// preflight issues (a click takes the user to the item), the domains and
// formats to write, the metadata the exporters use, Copy XML, and the
// branding package sheet. Its choices live only as long as it is shown; any
// way it finishes clears EditorState::showPreflight.
class PreflightExportSheet : public QDialog {
    Q_OBJECT
public:
    // `installomator`: the label catalogue the checks read; `panels` ask for the folder to
    // export into and, with `packaging`, serve the branding package sheet.
    PreflightExportSheet(ProjectModel& model, EditorState& editor, const InstallomatorCatalog& installomator,
                         FilePanels& panels, BrandingPackaging packaging, QWidget* parent = nullptr);

    struct SaveResult {
        bool failed = false;
        QStringList names; // written, in order (before the failure, for a failed one)
        QString folder;
        QString message; // of a failure
        QString text() const;
    };

    const QSet<Domain>& domains() const { return m_domains; }
    const QSet<ExportFormat>& formats() const { return m_formats; }
    void setDomain(Domain domain, bool on);
    void setFormat(ExportFormat format, bool on);
    const std::optional<SaveResult>& saveResult() const { return m_saveResult; }
    bool copied() const { return m_copied; }

    bool blockingErrors() const;
    bool canSave() const;
    Domain activeDomain() const;
    QList<Domain> localizedDomains() const;

    void jump(const PreflightIssue& issue);
    void copyXML();
    void save();
    void openBranding();
    BrandingPackageSheet* brandingSheet() const { return m_branding; }

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();
    void showIssues(const QList<PreflightIssue>& issues);
    QWidget* buildExportGroup();
    QWidget* buildFooter();

    ProjectModel& m_model;
    EditorState& m_editor;
    const InstallomatorCatalog& m_installomator;
    FilePanels& m_panels;
    BrandingPackaging m_packaging;
    QSet<Domain> m_domains;
    QSet<ExportFormat> m_formats{ExportFormat::plist, ExportFormat::mobileconfig};
    bool m_copied = false;
    quint64 m_copyGeneration = 0;
    std::optional<SaveResult> m_saveResult;
    QPointer<BrandingPackageSheet> m_branding;
    QList<std::tuple<PreflightIssue::Level, QString, Domain, std::optional<int>>> m_shownIssues;
    bool m_issuesShown = false;

    QLabel* m_summary;
    QVBoxLayout* m_issueColumn;
    QLineEdit* m_displayName;
    QLineEdit* m_organization;
    QLineEdit* m_identifierPrefix;
    ToneLabel* m_metadataError;
    QHash<Domain, QCheckBox*> m_domainBoxes;
    QHash<ExportFormat, QCheckBox*> m_formatBoxes;
    QWidget* m_localizedNote;
    ToneLabel* m_result;
    QLabel* m_blockingNote;
    LookButton* m_copyButton;
    LookButton* m_saveButton;
};
