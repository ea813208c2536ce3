#include "CatalogChecks.h"

#include "model/KeySpec.h"

using Kind = KeySpec::Kind;

TEST(KeySpec, UnsetFieldsTakeTheirDefaults) {
    const KeySpec k{.key = "k", .title = "K", .kind = Kind::string(), .description = "d"};
    EXPECT_EQ(k.id(), "k");
    EXPECT_FALSE(k.defaultValue || k.placeholder || k.introducedIn || k.docURL || k.designedSection);
    EXPECT_FALSE(k.required || k.jamfProOnly || k.supportsMarkdown || k.supportsSubstitutions);
    EXPECT_TRUE(k.deprecatedAliases.isEmpty());
}

TEST(KeySpec, KindPayloadsBelongToTheirOwnCase) {
    const KeySpecList inner{{.key = "a", .title = "A", .kind = Kind::boolean(), .description = "d"}};
    const Kind array = Kind::dictArray(inner);
    const Kind dict = Kind::dict(inner);
    const Kind keyed = Kind::keyedDict(inner);
    EXPECT_EQ(array.itemSpec(), inner);
    EXPECT_TRUE(array.children().isEmpty() && array.valueSpec().isEmpty());
    EXPECT_EQ(dict.children(), inner);
    EXPECT_TRUE(dict.itemSpec().isEmpty());
    EXPECT_EQ(keyed.valueSpec(), inner);
    EXPECT_EQ(keyed.nested(), inner);
    EXPECT_TRUE(Kind::string().nested().isEmpty());
    // Same payload, different case: not the same kind.
    EXPECT_NE(array, dict);
    EXPECT_NE(Kind::enumeration({"a"}, {"A"}), Kind::enumeration({"a"}, {"B"}));
    EXPECT_EQ(Kind::enumeration({"a"}, {"A"}), Kind::enumeration({"a"}, {"A"}));
    EXPECT_NE(Kind::string(), Kind::multilineString());
}
