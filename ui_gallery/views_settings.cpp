// The settings window, the connection editor, the consent and helper sheets, the mascot.
#include "Gallery.h"

#include "app/AdminHelperSheet.h"
#include "exec/AdminHelper.h"
#include "platform/ServiceRegistrar.h"

namespace {

// A service manager that answers with a fixed status.
class FixedRegistrar : public ServiceRegistrar {
public:
    FixedRegistrar(Status status, std::optional<QString> failure) : m_status(status), m_failure(std::move(failure)) {}
    Status status() override { return m_status; }
    std::optional<QString> registerService() override { return m_failure; }
    void openApproval() override {}

private:
    Status m_status;
    std::optional<QString> m_failure;
};

QWidget* approvalSheet(ServiceRegistrar::Status status, std::optional<QString> failure)
{
    auto* helper = new AdminHelper(std::make_unique<FixedRegistrar>(status, failure), QString());
    if (failure)
        helper->registerHelper();
    helper->refresh();
    auto* sheet = new AdminHelperSheet(*helper);
    helper->setParent(sheet);
    return sheet;
}

const bool waiting = Gallery::add(QStringLiteral("admin-helper-sheet-waiting"),
                                  [] { return approvalSheet(ServiceRegistrar::Status::requiresApproval, std::nullopt); });
const bool failed = Gallery::add(QStringLiteral("admin-helper-sheet-failed"), [] {
    return approvalSheet(ServiceRegistrar::Status::notRegistered,
                         QStringLiteral("Could not register the helper: the service unit file is missing."));
});
const bool enabled = Gallery::add(QStringLiteral("admin-helper-sheet-enabled"),
                                  [] { return approvalSheet(ServiceRegistrar::Status::enabled, std::nullopt); });

} // namespace
