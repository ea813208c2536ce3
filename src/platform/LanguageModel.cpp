#include "LanguageModel.h"

#include "UnavailableLanguageModel.h"

LanguageModel& LanguageModel::system() {
    static UnavailableLanguageModel model;
    return model;
}
