#include "PlistFile.h"

#include "model/PlistCodec.h"
#include "platform/BinaryPlist.h"

#include <QFile>

std::optional<ConfigDict> PlistFile::readDictionary(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    std::optional<ConfigValue> root;
    if (BinaryPlist::isBinary(bytes)) {
        root = BinaryPlist::decode(bytes);
    } else {
        try {
            root = PlistCodec::decode(bytes);
        } catch (const PlistCodec::DecodeError&) {
            return std::nullopt;
        }
    }
    if (!root || !root->isDict())
        return std::nullopt;
    return root->dict();
}
