#pragma once

#include <QString>

// One icon of a Jamf Pro server's library as the server describes it.
struct IconReference {
    QString id;   // the icon's number as decimal text, or the server's text identifier
    QString url;  // where the image can be downloaded; never empty
    QString name; // the icon's file name on the server

    friend bool operator==(const IconReference&, const IconReference&) = default;
};
