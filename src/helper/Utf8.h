#pragma once

#include <string>
#include <string_view>

namespace Utf8 {

// `bytes` as well-formed UTF-8: every ill-formed sequence (maximal subpart) becomes
// U+FFFD, everything else is kept.
std::string sanitize(std::string_view bytes);

} // namespace Utf8
