/*
 * Fills the sheet's three hooks with calls to BrandingPackageBuilder, which makes the sheet use
 * the real macOS tools.
 */
#include "BrandingPackaging.h"

BrandingPackaging BrandingPackaging::real() {
    return {[] { return BrandingPackageBuilder::installerIdentities(); },
            [](const BrandingPackageBuilder::BuildRequest& request) {
                return BrandingPackageBuilder::build(request);
            },
            [](bool sign) { return BrandingPackageBuilder::missingTool(sign); }};
}
