#pragma once

#include "model/UserFacingError.h"

// A test run that could not write the tools' preferences; the message is the
// status line shown to the user.
class DebugRunError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
