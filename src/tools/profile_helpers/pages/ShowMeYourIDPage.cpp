#include "tools/profile_helpers/pages/ShowMeYourIDPage.h"

#include "tools/profile_helpers/AppInspector.h"
#include "tools/profile_helpers/BundleStrings.h"
#include "tools/profile_helpers/pages/AppDropZone.h"
#include "tools/profile_helpers/pages/BundleIcon.h"

#include "exec/CommandRunner.h"
#include "exec/Exporter.h"
#include "look/Card.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/WholeFile.h"
#include "platform/PlistFile.h"
#include "toolkit/FilePanels.h"
#include "toolkit/OutputBox.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace {

QString noTeam() {
    return QStringLiteral("None (unsigned or Apple-signed)");
}

std::optional<QString> textValue(const std::optional<ConfigDict>& info, const char* key) {
    if (!info)
        return std::nullopt;
    const ConfigValue* value = info->find(QString::fromLatin1(key));
    if (!value || !value->asString())
        return std::nullopt;
    return *value->asString();
}

QLabel* valueLabel(const QString& objectName) {
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

QString ShowMeYourIDPage::teamIDText(const QString& output) {
    const QString team = AppInspector::teamID(output);
    return team.isEmpty() ? noTeam() : team;
}

QString ShowMeYourIDPage::fileNameComponent(const QString& name, const QString& fallback) {
    QString safe = name;
    safe.replace(QLatin1Char('/'), QLatin1Char('-'));
    safe.replace(QLatin1Char(':'), QLatin1Char('-'));
    safe.replace(QChar(0), QLatin1Char('-'));
    qsizetype start = 0;
    while (start < safe.size() && (safe.at(start) == u'.' || safe.at(start).isSpace()))
        ++start;
    safe = safe.mid(start);
    // Leaves room for the longest suffix ("-signature.txt") within a 255-byte name.
    constexpr qsizetype limit = 200;
    while (safe.toUtf8().size() > limit)
        safe.chop(safe.size() > 1 && safe.at(safe.size() - 1).isLowSurrogate() ? 2 : 1);
    if (safe.isEmpty())
        return fallback.isEmpty() || fallback == QLatin1String(".") || fallback == QLatin1String("..")
                   ? QStringLiteral("App")
                   : fileNameComponent(fallback, QString());
    return safe;
}

std::optional<QByteArray> ShowMeYourIDPage::pngData(const QImage& image, int pixels) {
    if (image.isNull() || pixels <= 0)
        return std::nullopt;
    QImage bitmap(pixels, pixels, QImage::Format_ARGB32);
    if (bitmap.isNull())
        return std::nullopt;
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(0, 0, pixels, pixels), image);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.save(&buffer, "PNG"))
        return std::nullopt;
    return data;
}

QCoro::Task<ShowMeYourIDPage::Info> ShowMeYourIDPage::read(QString path, CommandRunner& runner) {
    const QFileInfo file(path);
    const auto plist = PlistFile::readDictionary(path + QStringLiteral("/Contents/Info.plist"));
    Info info;
    // The names as the bundle reports them: localised where it localises them.
    const BundleStrings::Table localized =
        plist ? BundleStrings::infoPlistStrings(path, *plist) : BundleStrings::Table();
    const ConfigDict noInfo;
    const ConfigDict& values = plist ? *plist : noInfo;
    info.name = BundleStrings::text(values, localized, QStringLiteral("CFBundleDisplayName"))
                    .value_or(BundleStrings::text(values, localized, QStringLiteral("CFBundleName"))
                                  .value_or(file.completeBaseName()));
    info.version = textValue(plist, "CFBundleShortVersionString").value_or(QStringLiteral("n/a"));
    info.bundleID = textValue(plist, "CFBundleIdentifier").value_or(QStringLiteral("n/a"));
    info.path = path;

    const QString codesign = QStringLiteral("/usr/bin/codesign");
    const QStringList detailsArgs{QStringLiteral("-dvv"), path};
    const ShellResult details = co_await runner.run(codesign, detailsArgs);
    const QStringList requirementArgs{QStringLiteral("-d"), QStringLiteral("-r-"), path};
    const ShellResult requirement = co_await runner.run(codesign, requirementArgs);
    info.teamID = teamIDText(details.combined());
    info.signature = details.combined() + QStringLiteral("\n\n") + requirement.combined();
    info.icon = BundleIcon::image(path, plist);
    co_return info;
}

ShowMeYourIDPage::ShowMeYourIDPage(const ToolContext& context, QWidget* parent)
    : ToolPage(context, nullptr, parent), m_runner(context.runner()) {
    m_zone = new AppDropZone(QStringLiteral("Drop an application here"));
    m_zone->setObjectName(QStringLiteral("showMeYourID.dropZone"));
    m_zone->setHandler([this](const QStringList& paths) { return drop(paths); });
    addContent(m_zone);

    auto* chooserRow = new QWidget;
    auto* chooser = new QHBoxLayout(chooserRow);
    chooser->setContentsMargins(0, 0, 0, 0);
    auto* choose = new LookButton(QStringLiteral("Choose App\u2026"), LookButton::Style::bordered);
    choose->setObjectName(QStringLiteral("showMeYourID.choose"));
    choose->setToolTip(QStringLiteral("Pick an application instead of dropping it here."));
    FilePanels* panels = &context.panels();
    connect(choose, &QPushButton::clicked, this, [this, panels] {
        QPointer<ShowMeYourIDPage> self(this);
        const std::optional<QStringList> paths =
            panels->open(this, FilePanels::applications(QStringLiteral("Choose App"), false));
        if (self && paths && !paths->isEmpty())
            load(paths->first());
    });
    chooser->addWidget(choose);
    chooser->addWidget(new ToneLabel(QStringLiteral("Or drop one on the box above."), Tokens::help(),
                                     ToneLabel::secondary()));
    chooser->addStretch(1);
    addContent(chooserRow);

    m_result = new QWidget;
    m_result->setObjectName(QStringLiteral("showMeYourID.result"));
    auto* result = new QVBoxLayout(m_result);
    result->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_icon = new QLabel;
    m_icon->setObjectName(QStringLiteral("showMeYourID.icon"));
    m_icon->setFixedSize(64, 64);
    top->addWidget(m_icon, 0, Qt::AlignTop);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    m_name = valueLabel(QStringLiteral("showMeYourID.name"));
    m_version = valueLabel(QStringLiteral("showMeYourID.version"));
    m_bundleID = valueLabel(QStringLiteral("showMeYourID.bundleID"));
    m_teamID = valueLabel(QStringLiteral("showMeYourID.teamID"));
    const std::pair<const char*, QLabel*> rows[] = {
        {"Name", m_name}, {"Version", m_version}, {"Bundle ID", m_bundleID}, {"Team ID", m_teamID}};
    int row = 0;
    for (const auto& [label, value] : rows) {
        grid->addWidget(new ToneLabel(QString::fromLatin1(label), Tokens::field(), ToneLabel::secondary()),
                        row, 0);
        grid->addWidget(value, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    top->addLayout(grid, 1);
    result->addLayout(top);

    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const QString& text, const QString& name, const QString& help) {
        auto* button = new LookButton(text, LookButton::Style::bordered);
        button->setObjectName(name);
        button->setToolTip(help);
        buttons->addWidget(button);
        return button;
    };
    auto copyValue = [this](QString Info::*field) {
        if (!m_info)
            return;
        QGuiApplication::clipboard()->clear();
        QGuiApplication::clipboard()->setText((*m_info).*field);
        setMessage(QStringLiteral("Copied."));
    };
    connect(addButton(QStringLiteral("Copy Bundle ID"), QStringLiteral("showMeYourID.copyBundleID"),
                      QStringLiteral("Copies the app's Bundle ID, for profiles and Jamf.")),
            &QPushButton::clicked, this, [copyValue] { copyValue(&Info::bundleID); });
    connect(addButton(
                QStringLiteral("Copy Team ID"), QStringLiteral("showMeYourID.copyTeamID"),
                QStringLiteral("Copies the developer's Team ID, for login item and system extension rules.")),
            &QPushButton::clicked, this, [copyValue] { copyValue(&Info::teamID); });
    connect(addButton(QStringLiteral("Save Icon to Desktop"), QStringLiteral("showMeYourID.saveIcon"),
                      QStringLiteral("Saves the app's icon as a 512 x 512 PNG, ready for Self Service.")),
            &QPushButton::clicked, this, [this] { saveIcon(); });
    m_messageLabel = new ToneLabel(QString(), Tokens::system(12), ToneLabel::secondary()); // callout
    m_messageLabel->setObjectName(QStringLiteral("showMeYourID.message"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    buttons->addWidget(m_messageLabel);
    buttons->addStretch(1);
    result->addLayout(buttons);

    m_output = new OutputBox(
        context, {QString(), QString(), QStringLiteral("Nothing yet."), QStringLiteral("Output"), false});
    m_output->setObjectName(QStringLiteral("showMeYourID.output"));
    result->addWidget(m_output);
    addContent(m_result);
    m_result->setVisible(false);
    contentLayout()->addStretch(1);
    setMessage(std::nullopt);
}

bool ShowMeYourIDPage::drop(const QStringList& paths) {
    for (const QString& path : paths) {
        if (QFileInfo(path).suffix() == QLatin1String("app")) {
            load(path);
            return true;
        }
    }
    setMessage(QStringLiteral("That isn't an .app bundle."));
    return false;
}

void ShowMeYourIDPage::load(const QString& path) {
    loadTask(path);
}

QCoro::Task<void> ShowMeYourIDPage::loadTask(QString path) {
    setMessage(std::nullopt);
    QPointer<ShowMeYourIDPage> self(this);
    CommandRunner& runner = m_runner;
    Info info = co_await read(path, runner);
    if (self)
        self->showInfo(std::move(info));
}

void ShowMeYourIDPage::showInfo(Info info) {
    m_info = std::move(info);
    m_name->setText(m_info->name);
    m_version->setText(m_info->version);
    m_bundleID->setText(m_info->bundleID);
    m_teamID->setText(m_info->teamID);
    m_icon->setPixmap(QPixmap::fromImage(m_info->icon.scaled(64 * devicePixelRatio(), 64 * devicePixelRatio(),
                                                             Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_icon->setScaledContents(true);
    m_output->setText(m_info->signature);
    m_output->setFileName(safeName() + QStringLiteral("-signature.txt"));
    m_result->setVisible(true);
    emit loaded();
}

QString ShowMeYourIDPage::safeName() const {
    return m_info ? fileNameComponent(m_info->name, QFileInfo(m_info->path).completeBaseName()) : QString();
}

void ShowMeYourIDPage::setMessage(std::optional<QString> message) {
    m_message = std::move(message);
    m_messageLabel->setText(m_message.value_or(QString()));
    m_messageLabel->setVisible(m_message.has_value());
}

void ShowMeYourIDPage::saveIcon() {
    if (!m_info)
        return;
    const std::optional<QByteArray> png = pngData(m_info->icon, 512);
    std::optional<QString> folder = m_desktop;
    if (!folder)
        if (const auto desktop = Exporter::desktop())
            folder = desktop->toLocalFile();
    if (!png || !folder) {
        setMessage(QStringLiteral("Could not render icon."));
        return;
    }
    const QString name = safeName() + QStringLiteral(".png");
    // Atomic, so a failed write never leaves half an icon in place of an earlier one.
    const std::optional<QString> failure = Exporter::isPlainFileName(name)
                                               ? WholeFile::save(QDir(*folder).filePath(name), *png)
                                               : QStringLiteral("“%1” is not a plain file name").arg(name);
    if (failure) {
        setMessage(QStringLiteral("Could not write to %1: %2.").arg(Exporter::placeName(*folder), *failure));
        return;
    }
    setMessage(QStringLiteral("Saved ") + name + QStringLiteral(" (512 x 512) to ") +
               Exporter::placeName(*folder) + QLatin1Char('.'));
}
