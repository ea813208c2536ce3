#include "model/ImportProfileResult.h"

QList<Domain> ImportProfileResult::orderedDomains() const {
    QList<Domain> out;
    for (Domain d : allDomains())
        if (domains.contains(d))
            out.append(d);
    return out;
}

ImportProfileResult ImportProfileResult::failed(const QString& fileName, const QString& failure) {
    ImportProfileResult r;
    r.fileName = fileName;
    r.failure = failure;
    return r;
}
