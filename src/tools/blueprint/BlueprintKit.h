#pragma once

#include "widgets/LookButton.h"

#include <QCoroTask>

#include <memory>

class QLayout;
class QWidget;

// Small pieces the blueprint cards share.
namespace BlueprintKit {

// Runs `operation` to its end without anyone awaiting it; the task holds a share
// of the state, so an answer that comes after the page closed writes into live state.
template <typename State> QCoro::Task<> keep(std::shared_ptr<State> state, QCoro::Task<> operation) {
    const std::shared_ptr<State> held = std::move(state);
    co_await std::move(operation);
}

// The glass button of earlier systems: bordered, or prominent in the accent colour.
LookButton* glassButton(const QString& title, const QString& tip, bool accent = false,
                        LookButton::Size size = LookButton::Size::regular);
// Takes a widget off the page at once and frees it later, so one handling its
// own click while a list is rebuilt is not freed under itself.
void discard(QWidget* widget);
// Discards every widget of the layout and removes its other items.
void clear(QLayout* layout);

} // namespace BlueprintKit
