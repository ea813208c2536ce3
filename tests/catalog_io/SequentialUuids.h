#pragma once

#include "model/ProjectModel.h"
#include "model/Uuid.h"

#include <QString>

// Predictable UUID texts for the life of one test, so golden files hold fixed
// UUIDs; random ones come back afterwards.
class SequentialUuids {
public:
    SequentialUuids() {
        Uuid::setSource([this] {
            return QStringLiteral("00000000-0000-4000-8000-%1")
                .arg(++m_next, 12, 16, QLatin1Char('0'))
                .toUpper();
        });
    }
    ~SequentialUuids() { Uuid::setSource({}); }
    SequentialUuids(const SequentialUuids&) = delete;
    SequentialUuids& operator=(const SequentialUuids&) = delete;

private:
    int m_next = 0;
};
