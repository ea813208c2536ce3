#pragma once

#include "toolkit/FilePanels.h"

#include <QList>

// File panels that answer from queues, recording what was asked.
class ScriptedPanels : public FilePanels {
public:
    QList<std::optional<QStringList>> openAnswers;
    QList<std::optional<QString>> saveAnswers;
    QList<OpenRequest> opened;
    QList<SaveRequest> saved;

    std::optional<QStringList> open(QWidget*, const OpenRequest& request) override {
        opened.append(request);
        return openAnswers.isEmpty() ? std::nullopt : openAnswers.takeFirst();
    }
    std::optional<QString> save(QWidget*, const SaveRequest& request) override {
        saved.append(request);
        return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst();
    }
};
