#pragma once

// Installs the live previews in the editor window's preview column: the
// Setup Manager mock-up, the Setup Checklist mock-up and the Welcome card.
namespace PreviewPanels {
void install();
}
