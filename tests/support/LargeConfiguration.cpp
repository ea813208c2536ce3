#include "LargeConfiguration.h"

#include <QDateTime>

namespace {

const QString texts[] = {
    QStringLiteral("Install <Application> & \"friends\""),
    QStringLiteral("Überprüfung der Einstellungen"),
    QStringLiteral("ようこそ、セットアップ"),
    QStringLiteral("Line one\r\nline two\rline three"),
    QStringLiteral("non\u00a0breaking and\u2028separated\u2029paragraphs"),
    QStringLiteral("emoji \U0001F680 and e\u0301 combined"),
    QStringLiteral("tabs\tand\\backslashes/"),
    QString(),
};

ConfigDict action(int i) {
    const QString n = QString::number(i);
    ConfigDict a{
        {"label", texts[i % 7] + QLatin1Char(' ') + n},
        {"icon",
         i % 3 ? ConfigValue("symbol:shippingbox") : ConfigValue("https://example.com/" + n + ".png")},
    };
    switch (i % 4) {
    case 0:
        a.insert("shell", "/usr/bin/true");
        a.insert("arguments", ConfigValue::strings({"--id", n, texts[(i + 1) % 8]}));
        a.insert("requiresRoot", i % 8 == 0);
        break;
    case 1:
        a.insert("installomator", "app" + n);
        break;
    case 2:
        // Keys out of the documented order, as an imported file may have them.
        a.insert("timeout", i);
        a.insert("watchPath", "/Library/Path " + n);
        a.insert("wait", 0.5 * i);
        break;
    default:
        a.insert("policy", "policy-" + n);
        break;
    }
    if (i % 5 == 0)
        a.insert("title", ConfigDict{{"en", texts[i % 7]}, {"de", texts[1]}, {"ja", texts[2]}});
    if (i % 9 == 0) {
        a.insert("created",
                 QDateTime(QDate(2024, 1 + i % 12, 1 + i % 28), QTime(i % 24, i % 60, 7), Qt::UTC));
        a.insert("token", QByteArray(17 + i % 13, char(i % 251)));
        a.insert("empty", ConfigDict{});
        a.insert("none", ConfigArray{});
        a.insert("ratio", i % 2 ? 1e-7 * i : -1.5e20 / (i + 1));
        a.insert("count", qint64(1) << (i % 63));
    }
    return a;
}

} // namespace

ConfigDict largeConfiguration(int actions) {
    ConfigArray list;
    list.reserve(actions);
    for (int i = 0; i < actions; ++i)
        list.append(ConfigValue(action(i)));
    return ConfigDict{
        {"title", texts[0]},
        {"message", texts[3]},
        {"enrollmentActions", ConfigValue(std::move(list))},
        {"finalCountdown", 60},
        {"unfilled", ""},
        {"help", ConfigDict{{"en", texts[4]}, {"ja", texts[2]}}},
    };
}
