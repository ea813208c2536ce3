#pragma once

#include "UserFacingError.h"

// Why a project could not be saved or opened.
class ProjectDocumentError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};
