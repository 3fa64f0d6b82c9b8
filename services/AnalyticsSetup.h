#pragma once

#include <atomic>
#include <memory>

#include "host/engine/Engine.h"

namespace platform {
class AnalyticsSink;
}

namespace services {

// Starts the analytics service: checks, before its first frame, that the events file can be
// written. Events never wait for the check; a failed check is logged and play goes on.
class AnalyticsSetup : public engine::ComponentOf<AnalyticsSetup> {
  public:
    // The service's handle, set when the check succeeds. The check answers on the service's
    // worker thread, hence the atomic, shared with the answer so a late one lands safely.
    struct App {
        std::atomic<platform::AnalyticsSink*> sink{nullptr};
    };
    std::shared_ptr<App> app = std::make_shared<App>();

  protected:
    void FirstFrame() override;
};

}  // namespace services
