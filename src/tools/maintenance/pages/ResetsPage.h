#pragma once

#include "toolkit/ToolPage.h"

#include <QCoro/QCoroTask>

#include <memory>

class OutputBox;
class Resets;

// The Resets tool: five repairs as action rows, disabled while one runs, and the
// last one's result in the output box.
class ResetsPage : public ToolPage {
    Q_OBJECT
public:
    explicit ResetsPage(const ToolContext& context, QWidget* parent = nullptr);
    ~ResetsPage() override;

    Resets& resets() const { return *m_resets; }

private:
    void start(QCoro::Task<void> (Resets::*action)());

    std::shared_ptr<Resets> m_resets;
    QWidget* m_rows;
    OutputBox* m_output;
};
