#include "BenchInputs.h"

#include "model/ConfigDict.h"

namespace {

ConfigDict action(int i) {
    const QString n = QString::number(i);
    ConfigDict a{
        {"label", "Install Application " + n},
        {"icon",
         i % 3 ? ConfigValue("symbol:shippingbox") : ConfigValue("https://example.com/icons/" + n + ".png")},
        {"installomator", "application" + n},
        {"arguments", ConfigValue::strings({"NOTIFY=silent", "BLOCKING_PROCESS_ACTION=kill",
                                            "DEBUG=" + QString::number(i % 2)})},
        {"requiresRoot", i % 2 == 0},
        {"priority", i},
        {"weight", 0.25 * i},
        {"validation", ConfigDict{{"path", "/Applications/App " + n + ".app"}, {"minimumVersion", "1." + n}}},
    };
    if (i % 10 == 0)
        a.insert("title", ConfigDict{{"en", "Welcome " + n},
                                     {"de", "Willkommen, Überprüfung " + n},
                                     {"ja", QStringLiteral("ようこそ ") + n},
                                     {"fr", QStringLiteral("Bienvenue à l’équipe")}});
    if (i % 25 == 0)
        a.insert("userEntry",
                 ConfigDict{{"showForUserIDs", ConfigValue::strings({"admin", "helpdesk"})},
                            {"department", ConfigDict{{"placeholder", "Department"}, {"required", true}}}});
    if (i % 50 == 0) {
        a.insert("created", QDateTime(QDate(2024, 3, 5), QTime(14, 7, i % 60), Qt::UTC));
        a.insert("token", QByteArray(48, char('a' + i % 26)));
    }
    return a;
}

} // namespace

ConfigValue benchConfiguration(int actions) {
    ConfigArray list;
    list.reserve(actions);
    for (int i = 0; i < actions; ++i)
        list.append(ConfigValue(action(i)));
    ConfigDict d{
        {"title", "Welcome to Brisvale"},
        {"message", "Please wait while we set up your Mac.\nThis can take a while."},
        {"icon", "name:AppIcon"},
        {"banner", "/Library/Application Support/Brisvale/banner.png"},
        {"accentColor", "#0A84FF"},
        {"computerNameTemplate", "MAC-%SERIAL%"},
        {"showBothButtons", true},
        {"finalCountdown", 60},
        {"totalDownloadBytes", qint64(5000000000)},
        {"localizedHelp", ConfigDict{{"en", "Call the help desk."}, {"de", "Rufen Sie den Helpdesk an."}}},
        {"enrollmentActions", ConfigValue(std::move(list))},
        {"finalAction", "restart"},
    };
    return ConfigValue(std::move(d));
}
