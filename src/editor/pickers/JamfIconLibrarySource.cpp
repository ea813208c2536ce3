#include "JamfIconLibrarySource.h"

namespace JamfIconLibrarySources {

QString title(JamfIconLibrarySource source) {
    switch (source) {
    case JamfIconLibrarySource::uploaded:
        return QStringLiteral("Jamf Pro icons");
    case JamfIconLibrarySource::appInstallers:
        return QStringLiteral("App Installers");
    }
    return {};
}

const QList<JamfIconLibrarySource>& allCases() {
    static const QList<JamfIconLibrarySource> sources{JamfIconLibrarySource::uploaded,
                                                      JamfIconLibrarySource::appInstallers};
    return sources;
}

} // namespace JamfIconLibrarySources
