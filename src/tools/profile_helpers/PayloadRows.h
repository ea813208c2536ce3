#pragma once

class QLayout;

namespace PayloadRows {

// Takes every row out of `rows` at once and deletes it once control is back in the
// event loop, so the control whose signal rebuilt the rows is not deleted under it.
void clear(QLayout* rows);

} // namespace PayloadRows
