#include "model/UserFacingError.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {
struct DerivedError : UserFacingError {
    using UserFacingError::UserFacingError;
};

QString textOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return userFacingText(e);
    }
    return {};
}
} // namespace

TEST(UserFacingText, ShowsTheMessageOfOursAndTheUtf8WhatOfAnythingElse) {
    // A lone surrogate does not survive UTF-8: the message is shown as it stands, not what().
    const QString unpaired = QStringLiteral("Bad name ") + QChar(0xD800);
    const struct {
        std::exception_ptr failure;
        QString text;
    } cases[] = {
        {std::make_exception_ptr(UserFacingError(QStringLiteral("The file is locked."))),
         QStringLiteral("The file is locked.")},
        {std::make_exception_ptr(DerivedError(unpaired)), unpaired},
        {std::make_exception_ptr(std::runtime_error("Zürich unreachable")),
         QStringLiteral("Zürich unreachable")},
        {std::make_exception_ptr(std::bad_alloc()), QString::fromUtf8(std::bad_alloc().what())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(c.failure), c.text);
}
