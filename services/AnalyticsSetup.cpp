/*
 * Asks the sink for its check once and handles the three outcomes: available publishes the sink
 * through the shared handle, disabled stays silent, and anything else is logged as an error.
 */
#include "services/AnalyticsSetup.h"

#include <string>

#include "host/engine/Log.h"
#include "host/platform/AnalyticsSink.h"

namespace services {

void AnalyticsSetup::FirstFrame() {
    platform::AnalyticsSink& sink = platform::AnalyticsSink::Shared();
    // The callback takes this copy instead of the component, so it must not touch members: the
    // component may be gone when it runs.
    std::shared_ptr<App> handle = app;
    sink.CheckDependencies(
        [handle, &sink](platform::AnalyticsSink::Status status, std::string_view detail) {
            if (status == platform::AnalyticsSink::Status::Available) {
                handle->sink.store(&sink);
                return;
            }
            // Switched off on purpose: nothing to report.
            if (status == platform::AnalyticsSink::Status::Disabled) return;
            engine::LogError("Could not resolve all analytics dependencies: " +
                             std::string(platform::AnalyticsSink::Name(status)) +
                             (detail.empty() ? "" : " (" + std::string(detail) + ")"));
        });
}

}  // namespace services
