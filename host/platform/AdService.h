#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The advertising service the game talks to. Every answer comes through a listener, on the main
// thread, from Poll() (which the game calls once a frame), never from inside the call that asked:
//  - Initialize: exactly one of initialisation complete or initialisation failed;
//  - Load: load succeeded (unit) or load failed (unit, kind, message);
//  - Show: show failed, or show started, then completed with completed, skipped or unknown
//    (a click may come in between);
//  - BannerLoad: one of its two callbacks; BannerShow: its callbacks may come;
//  - BannerHide keeps the banner: a later BannerShow shows it again without a new load.
// A listener that goes away calls Forget() first, so nothing reaches it afterwards.
enum class AdsInitializationError { Unknown, InternalError, InvalidArgument, Disabled };
enum class AdsLoadError { Unknown, Initialize, Internal, InvalidArgument, NoFill, Timeout };
enum class AdsShowError {
    Unknown,
    NotInitialized,
    NotReady,
    InvalidArgument,
    AlreadyShowing,
    Internal
};
enum class AdsShowCompletionState { Completed, Skipped, Unknown };
enum class BannerPosition { TopCenter, BottomCenter };

std::string_view Name(AdsInitializationError kind);
std::string_view Name(AdsLoadError kind);
std::string_view Name(AdsShowError kind);

class AdsInitializationListener {
  public:
    virtual ~AdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, std::string_view message) = 0;
};

class AdsLoadListener {
  public:
    virtual ~AdsLoadListener() = default;
    virtual void OnAdLoaded(std::string_view unit) = 0;
    virtual void OnAdFailedToLoad(std::string_view unit, AdsLoadError error,
                                  std::string_view message) = 0;
};

class AdsShowListener {
  public:
    virtual ~AdsShowListener() = default;
    virtual void OnShowFailure(std::string_view unit, AdsShowError error,
                               std::string_view message) = 0;
    virtual void OnShowStart(std::string_view unit) = 0;
    virtual void OnShowClick(std::string_view unit) = 0;
    virtual void OnShowComplete(std::string_view unit, AdsShowCompletionState state) = 0;
};

struct BannerLoadCallbacks {
    std::function<void()> loaded;
    std::function<void(std::string_view message)> error;
};
struct BannerShowCallbacks {
    std::function<void()> clicked;
    std::function<void()> shown;
    std::function<void()> hidden;
};

class AdService {
  public:
    virtual ~AdService() = default;

    virtual void Initialize(std::string_view gameId, bool testMode,
                            AdsInitializationListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(std::string_view unit, AdsLoadListener* listener) = 0;
    virtual void Show(std::string_view unit, AdsShowListener* listener) = 0;
    // An ad of the unit is loaded and can be shown now.
    virtual bool IsReady(std::string_view unit) const = 0;

    virtual void BannerSetPosition(BannerPosition position) = 0;
    virtual void BannerLoad(std::string_view unit, BannerLoadCallbacks callbacks) = 0;
    virtual void BannerShow(std::string_view unit, BannerShowCallbacks callbacks) = 0;
    virtual void BannerHide() = 0;

    // Delivers what is due. `realTime`: the engine's unscaled clock, in seconds.
    virtual void Poll(double realTime) = 0;
    // Drops every answer still owed to `listener`.
    virtual void Forget(const void* listener) = 0;
};

// The process's service. Until one is installed it is the "off" service: initialisation
// fails at once with Disabled, and nothing is ever loaded or shown.
AdService& Ads();
// Installs a service (none: back to off) and returns the previous one.
std::unique_ptr<AdService> InstallAdService(std::unique_ptr<AdService> service);
// Moves on at every install, so what was worked out about the installed service can tell it is
// stale (a new service may sit at the old one's address).
std::uint64_t AdServiceGeneration();
std::unique_ptr<AdService> MakeDisabledAdService();

// The platform the game runs on, for the unit and game identifier choice; the desktop is
// never iOS.
bool RunsOnIos();

}  // namespace platform
