#pragma once

#include "LoginRuleKind.h"

#include <QString>

// A login-item rule typed in by hand.
struct ManualLoginRule {
    QString id;
    LoginRuleKind kind = LoginRuleKind::label;
    QString value;
    QString comment;

    // What the login-items card adds: a fresh identifier, kind label, nothing typed.
    static ManualLoginRule fresh();
    friend bool operator==(const ManualLoginRule&, const ManualLoginRule&) = default;
};
