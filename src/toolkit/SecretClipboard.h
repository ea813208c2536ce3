#pragma once

#include <QString>

// Puts a secret (a password, a recovery key) on the clipboard marked as one, so
// clipboard history managers leave it out.
namespace SecretClipboard {

void copy(const QString& secret);

// Whether the clipboard's current contents carry that mark.
bool holdsSecret();

} // namespace SecretClipboard
