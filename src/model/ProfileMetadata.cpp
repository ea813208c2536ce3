#include "ProfileMetadata.h"

#include "Uuid.h"

ProfileMetadata::ProfileMetadata()
    : displayName(defaultDisplayName()), identifierPrefix(defaultIdentifierPrefix()),
      profileUUID(Uuid::make()) {}

QString ProfileMetadata::defaultDisplayName() {
    return QStringLiteral("Duriz Orurevu rud Uvaradera");
}

QString ProfileMetadata::defaultIdentifierPrefix() {
    return QStringLiteral("com.brisvale.plumora");
}
