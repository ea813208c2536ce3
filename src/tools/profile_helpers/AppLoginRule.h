#pragma once

#include "LoginRuleKind.h"

// The login-item rule of one app; the defaults are those of an app never touched.
struct AppLoginRule {
    bool enabled = true;
    LoginRuleKind kind = LoginRuleKind::bundleID;
    bool constrainToTeam = false;
    friend bool operator==(const AppLoginRule&, const AppLoginRule&) = default;
};
