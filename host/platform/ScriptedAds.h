#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/platform/AdMailbox.h"
#include "host/platform/AdService.h"

namespace platform {

// An ad service that answers as a test tells it to, and writes down what it was asked.
// Every answer comes on the next Poll; a show's completion `completionDelayPolls` polls after
// its start.
class ScriptedAds final : public AdService {
  public:
    enum class Outcome { Completed, Skipped, Unknown, ShowFails, CompletedForAnotherUnit, Never };

    bool initializationSucceeds = true;
    // Loads fill (banner too) unless the unit is in `noFill`.
    bool fill = true;
    std::set<std::string, std::less<>> noFill;
    Outcome outcome = Outcome::Completed;
    std::uint64_t completionDelayPolls = 1;
    // A show uses the loaded ad up.
    bool consumeOnShow = true;

    // What was asked, one line per call ("initialize <id> test", "load <unit>", "show <unit>",
    // "banner position bottom", "banner load <unit>", "banner show <unit>", "banner hide").
    std::vector<std::string> calls;
    bool bannerVisible = false;

    void Initialize(std::string_view gameId, bool testMode,
                    AdsInitializationListener* listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(std::string_view unit, AdsLoadListener* listener) override;
    void Show(std::string_view unit, AdsShowListener* listener) override;
    bool IsReady(std::string_view unit) const override;
    void BannerSetPosition(BannerPosition position) override;
    void BannerLoad(std::string_view unit, BannerLoadCallbacks callbacks) override;
    void BannerShow(std::string_view unit, BannerShowCallbacks callbacks) override;
    void BannerHide() override;
    void Poll(double realTime) override;
    void Forget(const void* listener) override { mail_.Forget(listener); }

    std::size_t Count(std::string_view call) const;

  private:
    bool Fills(std::string_view unit) const { return fill && !noFill.contains(unit); }

    AdMailbox mail_;
    bool initialized_ = false;
    std::set<std::string, std::less<>> loaded_;
};

}  // namespace platform
