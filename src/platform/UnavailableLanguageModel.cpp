#include "UnavailableLanguageModel.h"

std::unique_ptr<LanguageModelSession> UnavailableLanguageModel::makeSession(const QString&) {
    return nullptr;
}
