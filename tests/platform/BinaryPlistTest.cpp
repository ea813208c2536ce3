#include "platform/BinaryPlist.h"
#include "model/ConfigDict.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

namespace {
// Writes a libplist tree in the binary form, as macOS would store it.
QByteArray toBinary(plist_t root) {
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bin, &length);
    QByteArray bytes(bin, qsizetype(length));
    plist_to_bin_free(bin);
    plist_free(root);
    return bytes;
}
} // namespace

TEST(BinaryPlist, ReadsEveryCaseAndKeepsKeyOrder) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleName", plist_new_string("Fixture"));
    plist_dict_set_item(root, "CFBundleIdentifier", plist_new_string("com.example.Fixtüre"));
    plist_dict_set_item(root, "Enabled", plist_new_bool(1));
    plist_dict_set_item(root, "Count", plist_new_uint(uint64_t(-5)));
    plist_dict_set_item(root, "Ratio", plist_new_real(0.25));
    plist_dict_set_item(root, "Blob", plist_new_data("\x00\x01\xff", 3));
    plist_dict_set_item(root, "When", plist_new_date(86400, 0));
    plist_t array = plist_new_array();
    plist_array_append_item(array, plist_new_string("a"));
    plist_t inner = plist_new_dict();
    plist_dict_set_item(inner, "z", plist_new_bool(0));
    plist_array_append_item(array, inner);
    plist_dict_set_item(root, "List", array);

    const QByteArray bytes = toBinary(root);
    ASSERT_TRUE(BinaryPlist::isBinary(bytes));
    const auto value = BinaryPlist::decode(bytes);
    ASSERT_TRUE(value && value->isDict());
    const ConfigDict& d = value->dict();
    EXPECT_EQ(d.value("CFBundleIdentifier"), ConfigValue(QString::fromUtf8("com.example.Fixtüre")));
    EXPECT_EQ(d.value("Enabled"), ConfigValue(true));
    EXPECT_EQ(d.value("Count"), ConfigValue(qint64(-5)));
    EXPECT_EQ(d.value("Ratio"), ConfigValue(0.25));
    EXPECT_EQ(d.value("Blob"), ConfigValue(QByteArray("\x00\x01\xff", 3)));
    EXPECT_EQ(d.value("When"), ConfigValue(QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC)));
    EXPECT_EQ(d.value("List"),
              ConfigValue(ConfigArray{ConfigValue("a"), ConfigValue(ConfigDict{{"z", false}})}));
    EXPECT_EQ(d.keys(), (QStringList{"CFBundleName", "CFBundleIdentifier", "Enabled", "Count", "Ratio",
                                     "Blob", "When", "List"}));
}

TEST(BinaryPlist, RefusesWhatIsNotABinaryPlist) {
    const QByteArray xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>";
    EXPECT_FALSE(BinaryPlist::isBinary(xml));
    EXPECT_EQ(BinaryPlist::decode(xml), std::nullopt);
    EXPECT_EQ(BinaryPlist::decode(QByteArray()), std::nullopt);
    EXPECT_EQ(BinaryPlist::decode("bplist00"), std::nullopt);
    // A real document cut short loses its trailer and must not be read.
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "k", plist_new_string("value"));
    const QByteArray bytes = toBinary(root);
    EXPECT_TRUE(BinaryPlist::decode(bytes));
    EXPECT_EQ(BinaryPlist::decode(bytes.left(bytes.size() - 10)), std::nullopt);
    QByteArray garbage = "bplist00";
    garbage.append(QByteArray(64, '\xff'));
    EXPECT_EQ(BinaryPlist::decode(garbage), std::nullopt);
}
