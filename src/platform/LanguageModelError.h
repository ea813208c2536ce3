#pragma once

#include "model/UserFacingError.h"

// The language model did not answer; the message is the system's own
// description of why.
class LanguageModelError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
