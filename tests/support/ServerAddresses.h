#pragma once

#include <QString>

#include <optional>
#include <vector>

// Server texts as users type them, with the host every place that reads one must find:
// the form the requests take, so a text they refuse ("Invalid Jamf Pro URL.") has no host
// in any view, key or match either.
struct ServerAddress {
    const char* text;
    const char* host; // nullptr: no host, the place falls back to the normalised text
    QString typed() const { return QString::fromUtf8(text); }
    std::optional<QString> expected() const {
        return host ? std::optional<QString>(QString::fromUtf8(host)) : std::nullopt;
    }
};

inline const std::vector<ServerAddress>& serverAddresses() {
    static const std::vector<ServerAddress> table{
        {"jamf.example.com", "jamf.example.com"},
        {"https://jamf.example.com", "jamf.example.com"},
        {"HTTPS://JAMF.Example.com:8443/", "jamf.example.com"},
        {"  jamf.example.com//  ", "jamf.example.com"},
        {"http://127.0.0.1:9000", "127.0.0.1"},
        {"https://admin@jamf.example.com/jss", "jamf.example.com"},
        {"https://jamf.example.com/%41bc", "jamf.example.com"},
        {"https://jamf.example.com/jss/ü", "jamf.example.com"},
        {"https://[::1]:8443", "::1"},
        {"https://jamf.example.com/?site=1", "jamf.example.com"},
        {"https://jamf.example.com/my path", nullptr},
        {"jamf.example.com/my path", nullptr},
        {"https://jamf.example.com/100%", nullptr},
        {"https://jamf.example.com/%zz", nullptr},
        {"https://jamf.example.com/{site}", nullptr},
        {"https://jamf.example.com/a|b", nullptr},
        {"https://jamf.example.com/?q=a b", nullptr},
        {"https://jam f.example.com", nullptr},
        {"https:///icons", nullptr},
        {"", nullptr},
    };
    return table;
}
