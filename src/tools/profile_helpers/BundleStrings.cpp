#include "BundleStrings.h"

#include "platform/PlistFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace BundleStrings {

namespace {

QString decodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xEF\xBB\xBF")) {
        auto encoding = QStringConverter::encodingForData(bytes);
        QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8),
                               QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // Without a byte-order mark, a file of ASCII keys in UTF-16 shows its zero bytes.
    if (bytes.size() >= 2 && bytes.size() % 2 == 0 && (bytes.at(0) == 0 || bytes.at(1) == 0)) {
        QStringDecoder decoder(bytes.at(0) == 0 ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        return decoder(bytes);
    }
    return QString::fromUtf8(bytes);
}

// The old-style strings syntax: entries `key = value;` or `key;` (the key stands for
// its own value), keys and values quoted with backslash escapes or bare words, and
// C comments anywhere between them.
class Reader {
public:
    explicit Reader(const QString& text) : m_text(text) {}

    std::optional<Table> table() {
        Table result;
        while (true) {
            if (!skipSpace())
                return std::nullopt;
            if (atEnd())
                return result;
            const auto key = token();
            if (!key || !skipSpace())
                return std::nullopt;
            QString value = *key;
            if (peek() == u'=') {
                ++m_at;
                if (!skipSpace())
                    return std::nullopt;
                const auto given = token();
                if (!given || !skipSpace())
                    return std::nullopt;
                value = *given;
            }
            if (peek() != u';')
                return std::nullopt;
            ++m_at;
            result.insert(*key, value);
        }
    }

private:
    bool atEnd() const { return m_at >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_at); }

    // False on a comment that never ends.
    bool skipSpace() {
        while (!atEnd()) {
            const QChar c = m_text.at(m_at);
            if (c.isSpace()) {
                ++m_at;
            } else if (m_text.mid(m_at, 2) == QLatin1String("//")) {
                while (!atEnd() && m_text.at(m_at) != u'\n')
                    ++m_at;
            } else if (m_text.mid(m_at, 2) == QLatin1String("/*")) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_at + 2);
                if (end < 0)
                    return false;
                m_at = end + 2;
            } else {
                return true;
            }
        }
        return true;
    }

    std::optional<QString> token() {
        if (peek() == u'"')
            return quoted();
        QString word;
        while (!atEnd()) {
            const QChar c = m_text.at(m_at);
            if (!(c.isLetterOrNumber() || QStringLiteral("_$+/:.-").contains(c)))
                break;
            word += c;
            ++m_at;
        }
        if (word.isEmpty())
            return std::nullopt;
        return word;
    }

    std::optional<QString> quoted() {
        ++m_at;
        QString out;
        while (!atEnd()) {
            const QChar c = m_text.at(m_at++);
            if (c == u'"')
                return out;
            if (c != u'\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return std::nullopt;
            const QChar e = m_text.at(m_at++);
            switch (e.unicode()) {
            case 'n':
                out += u'\n';
                break;
            case 't':
                out += u'\t';
                break;
            case 'r':
                out += u'\r';
                break;
            case 'U':
            case 'u': {
                bool ok = false;
                const uint code = m_text.mid(m_at, 4).toUInt(&ok, 16);
                if (!ok || m_at + 4 > m_text.size())
                    return std::nullopt;
                out += QChar(char16_t(code));
                m_at += 4;
                break;
            }
            default:
                out += e; // \" \\ and any other character stand for themselves
            }
        }
        return std::nullopt;
    }

    const QString& m_text;
    qsizetype m_at = 0;
};

// Older bundles name their folders in English ("German.lproj").
QString languageCode(const QString& folderName) {
    static const QHash<QString, QString> legacy{
        {QStringLiteral("english"), QStringLiteral("en")},
        {QStringLiteral("german"), QStringLiteral("de")},
        {QStringLiteral("french"), QStringLiteral("fr")},
        {QStringLiteral("japanese"), QStringLiteral("ja")},
        {QStringLiteral("spanish"), QStringLiteral("es")},
        {QStringLiteral("italian"), QStringLiteral("it")},
        {QStringLiteral("dutch"), QStringLiteral("nl")},
        {QStringLiteral("swedish"), QStringLiteral("sv")},
        {QStringLiteral("danish"), QStringLiteral("da")},
        {QStringLiteral("norwegian"), QStringLiteral("nb")},
        {QStringLiteral("finnish"), QStringLiteral("fi")},
        {QStringLiteral("portuguese"), QStringLiteral("pt")},
        {QStringLiteral("korean"), QStringLiteral("ko")},
        {QStringLiteral("chinese"), QStringLiteral("zh")},
        {QStringLiteral("russian"), QStringLiteral("ru")},
        {QStringLiteral("polish"), QStringLiteral("pl")},
    };
    QString code = folderName.toLower();
    code.replace(u'_', u'-');
    return legacy.value(code, code);
}

} // namespace

std::optional<Table> parse(const QByteArray& bytes) {
    const QString text = decodeText(bytes);
    const QString start = text.trimmed().left(6);
    if (bytes.startsWith("bplist") || start.startsWith(QLatin1String("<?xml")) ||
        start.startsWith(QLatin1String("<plist"))) {
        const auto value = PlistFile::decode(bytes.startsWith("bplist") ? bytes : text.toUtf8());
        if (!value || !value->isDict())
            return std::nullopt;
        Table table;
        for (const auto& [key, entry] : value->dict())
            if (entry.asString())
                table.insert(key, *entry.asString());
        return table;
    }
    return Reader(text).table();
}

std::optional<QString> localizationFolder(const QString& bundlePath, const ConfigDict& info,
                                          const QStringList& languages) {
    const QDir resources(bundlePath + QStringLiteral("/Contents/Resources"));
    const QStringList folders = resources.entryList({QStringLiteral("*.lproj")}, QDir::Dirs);
    if (folders.isEmpty())
        return std::nullopt;
    QHash<QString, QString> byCode; // the first folder for each language code
    for (const QString& folder : folders) {
        const QString code = languageCode(folder.chopped(6));
        if (!byCode.contains(code))
            byCode.insert(code, folder);
    }
    QStringList wanted;
    for (const QString& language : languages) {
        const QString code = languageCode(language);
        wanted << code;
        // "de-CH" is served by "de" when the bundle has no Swiss German.
        if (const qsizetype dash = code.indexOf(u'-'); dash > 0)
            wanted << code.left(dash);
    }
    if (const ConfigValue* region = info.find(QStringLiteral("CFBundleDevelopmentRegion"));
        region && region->asString())
        wanted << languageCode(*region->asString());
    wanted << QStringLiteral("en");
    for (const QString& code : wanted)
        if (byCode.contains(code))
            return resources.filePath(byCode.value(code));
    return std::nullopt;
}

Table infoPlistStrings(const QString& bundlePath, const ConfigDict& info, const QStringList& languages) {
    const auto folder = localizationFolder(bundlePath, info, languages);
    if (!folder)
        return {};
    QFile file(*folder + QStringLiteral("/InfoPlist.strings"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll()).value_or(Table{});
}

std::optional<QString> text(const ConfigDict& info, const Table& localized, const QString& key) {
    if (const auto it = localized.constFind(key); it != localized.constEnd())
        return it.value();
    const ConfigValue* value = info.find(key);
    if (!value || !value->asString())
        return std::nullopt;
    return *value->asString();
}

} // namespace BundleStrings
