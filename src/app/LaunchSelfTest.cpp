#include "LaunchSelfTest.h"

#include "PlumoraApp.h"
#include "WindowOrder.h"
#include "model/WholeFile.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace LaunchSelfTest {

void runIfAsked(PlumoraApp& app) {
    const QString path = qEnvironmentVariable("BRISVALE_LAUNCH_SELFTEST");
    if (path.isEmpty())
        return;
    QTimer::singleShot(400, &app, [path] {
        QJsonArray windows;
        for (QWidget* w : WindowOrder::shared().frontToBack()) {
            if (w->objectName().isEmpty())
                continue;
            windows.append(QJsonObject{{"identifier", w->objectName()},
                                       {"title", w->windowTitle()},
                                       {"width", w->width()},
                                       {"height", w->height()},
                                       {"visible", w->isVisible()}});
        }
        // What the placeholder and disabled texts draw in: the appearance's own roles.
        const QPalette palette = QApplication::palette();
        const QJsonObject roles{
            {"window", palette.color(QPalette::Window).name(QColor::HexArgb)},
            {"placeholder", palette.color(QPalette::PlaceholderText).name(QColor::HexArgb)},
            {"disabledText", palette.color(QPalette::Disabled, QPalette::Text).name(QColor::HexArgb)},
            {"mid", palette.color(QPalette::Mid).name(QColor::HexArgb)}};
        // A report that can't be written whole is not written: its reader sees none.
        static_cast<void>(WholeFile::save(
            path, QJsonDocument(QJsonObject{{"windows", windows}, {"palette", roles}}).toJson()));
        QCoreApplication::exit(0);
    });
}

} // namespace LaunchSelfTest
