#pragma once

// The notification settings of one app; the defaults are those of an app never touched.
struct NotifSettings {
    bool enabled = true;
    bool center = true;
    bool lockScreen = true;
    int alertType = 1; // 0 none, 1 banner, 2 persistent
    bool badges = true;
    bool sounds = true;
    friend bool operator==(const NotifSettings&, const NotifSettings&) = default;
};
