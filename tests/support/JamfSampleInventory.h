#pragma once

class JamfProStubServer;
class PlatformStubServer;

// A small sample inventory for the stand-ins, shaped as Jamf's servers answer: a
// few computers (inventory search and detail, LAPS accounts and passwords, a
// FileVault key on the v4 path, blank push and framework redeploy), departments,
// buildings, App Installers titles, policies with custom triggers and icons on
// the Jamf Pro side; computer and mobile device groups, Classic configuration
// profiles (read and unscoped through the gateway) and blueprints on the platform
// side. Used by the developer stand-in command and its test.
namespace JamfSampleInventory {

void fill(JamfProStubServer& server);
void fill(PlatformStubServer& server);

} // namespace JamfSampleInventory
