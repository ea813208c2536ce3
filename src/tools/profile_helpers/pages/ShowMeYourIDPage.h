#pragma once

#include "toolkit/ToolPage.h"

#include <QCoro/QCoroTask>
#include <QImage>

#include <optional>

class AppDropZone;
class CommandRunner;
class LookButton;
class OutputBox;
class QLabel;

// The Show Me Your ID tool: an application dropped on the page (or picked in a
// panel) shows its name, version, bundle identifier, Team ID, icon and the
// codesign report, for writing profiles and Jamf rules about it.
class ShowMeYourIDPage : public ToolPage {
    Q_OBJECT
public:
    struct Info {
        QString name;
        QString bundleID;
        QString version;
        QString teamID;
        QString path;
        QString signature;
        QImage icon;
    };

    explicit ShowMeYourIDPage(const ToolContext& context, QWidget* parent = nullptr);

    // Reads one app bundle: Info.plist values with their fallbacks, then the two
    // codesign queries, strictly one after the other.
    static QCoro::Task<Info> read(QString path, CommandRunner& runner);
    // The Team ID shown for a `codesign -dvv` report.
    static QString teamIDText(const QString& output);
    // The app's name as one file-name component: separators and NUL replaced,
    // leading dots and blanks stripped, cut to a safe length; `fallback` when
    // nothing is left.
    static QString fileNameComponent(const QString& name, const QString& fallback);
    // The image as a square PNG of `pixels` on each side, or none.
    static std::optional<QByteArray> pngData(const QImage& image, int pixels);

    // Takes the first path ending in ".app" and reads it; false when there is none.
    bool drop(const QStringList& paths);
    void load(const QString& path);
    void saveIcon();
    const std::optional<Info>& info() const { return m_info; }
    std::optional<QString> message() const { return m_message; }
    // Tests only: the Desktop icons are saved to.
    void setDesktopForTesting(const QString& folder) { m_desktop = folder; }

signals:
    void loaded();

private:
    QCoro::Task<void> loadTask(QString path);
    void showInfo(Info info);
    void setMessage(std::optional<QString> message);
    QString safeName() const;

    CommandRunner& m_runner;
    std::optional<Info> m_info;
    std::optional<QString> m_message;
    std::optional<QString> m_desktop;
    AppDropZone* m_zone;
    QWidget* m_result;
    QLabel* m_icon;
    QLabel* m_name;
    QLabel* m_version;
    QLabel* m_bundleID;
    QLabel* m_teamID;
    QLabel* m_messageLabel;
    OutputBox* m_output;
};
