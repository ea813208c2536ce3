#include "model/Domain.h"
#include "model/MDMTarget.h"
#include "model/ProductTab.h"

#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

TEST(Domain, RawTextsAreExact) {
    EXPECT_EQ(domainFromRaw("com.jamf.setup.welcome"), Domain::welcome);
    EXPECT_EQ(domainFromRaw("com.jamf.setupwelcome"), std::nullopt);
    EXPECT_EQ(domainFromRaw("Com.jamf.setupmanager"), std::nullopt);
    EXPECT_EQ(mdmTargetFromRaw(" Jamf Pro"), std::nullopt);
    EXPECT_EQ(mdmTargetFromRaw("Jamf School"), MDMTarget::jamfSchool);
    EXPECT_EQ(mdmTargetFromRaw("jamfSchool"), std::nullopt);
    EXPECT_EQ(productTabFromRaw("setupChecklist"), ProductTab::setupChecklist);
    EXPECT_EQ(allDomains(), (QList<Domain>{Domain::setupManager, Domain::setupChecklist, Domain::welcome}));
    for (Domain d : allDomains())
        EXPECT_EQ(domainFromRaw(rawValue(d)), d);
    EXPECT_EQ(rawValue(Domain::setupChecklist), "com.jamf.setupchecklist");
}
