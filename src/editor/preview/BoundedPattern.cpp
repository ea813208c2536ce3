#include "BoundedPattern.h"

#include <unicode/uregex.h>

#include <QHash>

#include <memory>

namespace {

struct RegexDeleter {
    void operator()(URegularExpression* r) const { uregex_close(r); }
};
using Regex = std::unique_ptr<URegularExpression, RegexDeleter>;

// Compiled patterns of the fields on screen, kept across keystrokes. Only the
// GUI thread validates; a few patterns are live at a time.
struct Compiled {
    Regex regex; // null: the pattern does not compile
};

Compiled& compiled(const QString& pattern) {
    static QHash<QString, std::shared_ptr<Compiled>> cache;
    if (auto it = cache.constFind(pattern); it != cache.constEnd())
        return **it;
    if (cache.size() > 64)
        cache.clear();
    auto entry = std::make_shared<Compiled>();
    const QString whole = QStringLiteral("^(?:") + pattern + QStringLiteral(")$");
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse{};
    URegularExpression* r =
        uregex_open(reinterpret_cast<const UChar*>(whole.utf16()), int32_t(whole.size()), 0, &parse, &status);
    if (U_SUCCESS(status) && r) {
        entry->regex.reset(r);
        status = U_ZERO_ERROR;
        uregex_setTimeLimit(r, BoundedPattern::timeLimit, &status);
        // A deep backtracking stack is refused too, as memory, not time.
        uregex_setStackLimit(r, 1 << 20, &status);
    } else if (r) {
        uregex_close(r);
    }
    cache.insert(pattern, entry);
    return *cache.value(pattern);
}

} // namespace

namespace BoundedPattern {

Result matchesWhole(const QString& pattern, const QString& text) {
    Compiled& c = compiled(pattern);
    if (!c.regex)
        return Result::unusable;
    URegularExpression* r = c.regex.get();
    UErrorCode status = U_ZERO_ERROR;
    uregex_setText(r, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return Result::unusable;
    const UBool found = uregex_find(r, 0, &status);
    // Let go of the text: the regex must not keep a pointer into it.
    UErrorCode reset = U_ZERO_ERROR;
    static const UChar empty[1] = {0};
    uregex_setText(r, empty, 0, &reset);
    if (U_FAILURE(status))
        return Result::unusable; // U_REGEX_TIME_OUT, U_REGEX_STACK_OVERFLOW, …
    return found ? Result::match : Result::noMatch;
}

} // namespace BoundedPattern
