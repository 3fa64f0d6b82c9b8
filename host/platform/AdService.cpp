/*
 * Turns ad error kinds into text, queues answers for later delivery, and holds the one service the
 * process uses. The switched-off service never answers inside a request: it posts a closure to its
 * mailbox, and Poll runs the closures that have come due. Installing another service hands the old
 * one to the caller and raises a counter, by which cached conclusions about the service can be
 * recognised as stale.
 */
#include "host/platform/AdService.h"

#include <utility>

#include "host/platform/AdMailbox.h"

namespace platform {

std::string_view Name(AdsInitializationError kind) {
    switch (kind) {
        case AdsInitializationError::InternalError:
            return "INTERNAL_ERROR";
        case AdsInitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsInitializationError::Disabled:
            return "DISABLED";
        case AdsInitializationError::Unknown:
            break;
    }
    return "UNKNOWN";
}

std::string_view Name(AdsLoadError kind) {
    switch (kind) {
        case AdsLoadError::Initialize:
            return "INITIALIZE_FAILED";
        case AdsLoadError::Internal:
            return "INTERNAL_ERROR";
        case AdsLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsLoadError::NoFill:
            return "NO_FILL";
        case AdsLoadError::Timeout:
            return "TIMEOUT";
        case AdsLoadError::Unknown:
            break;
    }
    return "UNKNOWN";
}

std::string_view Name(AdsShowError kind) {
    switch (kind) {
        case AdsShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdsShowError::NotReady:
            return "NOT_READY";
        case AdsShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case AdsShowError::Internal:
            return "INTERNAL_ERROR";
        case AdsShowError::Unknown:
            break;
    }
    return "UNKNOWN";
}

void AdMailbox::Post(const void* listener, std::function<void()> call, std::uint64_t afterPolls) {
    // A delay of zero is raised to one. With polls_ at 5 the letter is due at 6, which the next
    // Deliver reaches because it counts up before it looks.
    pending_.push_back({listener, std::move(call), polls_ + (afterPolls == 0 ? 1 : afterPolls)});
}

void AdMailbox::Deliver() {
    ++polls_;
    due_.clear();
    // Due letters leave pending_ before any call runs, because a call may Post and so invalidate
    // an iterator into pending_. Scanning from the front keeps letters that fall due together in
    // the order they were posted.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= polls_) {
            due_.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // One by one, so a listener forgotten by an earlier answer of this poll hears nothing more.
    while (!due_.empty()) {
        // Taken out of due_ before the call, since the call may use Forget, which erases from
        // due_. The local letter also keeps the closure alive while it runs.
        Letter letter = std::move(due_.front());
        due_.erase(due_.begin());
        letter.call();
    }
}

void AdMailbox::Forget(const void* listener) {
    std::erase_if(pending_, [listener](const Letter& l) { return l.listener == listener; });
    // A listener may be forgotten from inside a delivery, when its remaining letters have already
    // moved from pending_ to due_.
    std::erase_if(due_, [listener](const Letter& l) { return l.listener == listener; });
}

namespace {

// Ads switched off on this device: initialisation fails, nothing else ever answers.
class DisabledAds final : public AdService {
  public:
    void Initialize(std::string_view, bool, AdsInitializationListener* listener) override {
        if (listener == nullptr) return;
        mail_.Post(listener, [listener] {
            listener->OnInitializationFailed(AdsInitializationError::Disabled,
                                             "ads are switched off on this device");
        });
    }
    bool IsInitialized() const override { return false; }
    void Load(std::string_view unit, AdsLoadListener* listener) override {
        if (listener == nullptr) return;
        // The unit is copied into a string because the answer runs at a later poll, when the text
        // behind the view may be gone.
        mail_.Post(listener, [listener, u = std::string(unit)] {
            listener->OnAdFailedToLoad(u, AdsLoadError::Initialize, "ads are switched off");
        });
    }
    void Show(std::string_view unit, AdsShowListener* listener) override {
        if (listener == nullptr) return;
        mail_.Post(listener, [listener, u = std::string(unit)] {
            listener->OnShowFailure(u, AdsShowError::NotInitialized, "ads are switched off");
        });
    }
    bool IsReady(std::string_view) const override { return false; }
    void BannerSetPosition(BannerPosition) override {}
    void BannerLoad(std::string_view, BannerLoadCallbacks callbacks) override {
        // Banner callbacks come without a listener, so the letter is filed under the service's own
        // address. The loaded callback is not used here, as a switched-off service has nothing to
        // load.
        if (callbacks.error)
            mail_.Post(this,
                       [error = std::move(callbacks.error)] { error("ads are switched off"); });
    }
    void BannerShow(std::string_view, BannerShowCallbacks) override {}
    void BannerHide() override {}
    void Poll(double) override { mail_.Deliver(); }
    void Forget(const void* listener) override { mail_.Forget(listener); }

  private:
    AdMailbox mail_;
};

std::uint64_t& Generation() {
    static std::uint64_t generation = 1;
    return generation;
}

std::unique_ptr<AdService>& Installed() {
    static std::unique_ptr<AdService> service = MakeDisabledAdService();
    return service;
}

}  // namespace

std::unique_ptr<AdService> MakeDisabledAdService() {
    return std::make_unique<DisabledAds>();
}

AdService& Ads() {
    return *Installed();
}

std::unique_ptr<AdService> InstallAdService(std::unique_ptr<AdService> service) {
    // Moving out leaves the holder null until the next line fills it. References obtained earlier
    // from Ads() still mean the old service, so they stay valid only while the returned pointer is
    // kept.
    std::unique_ptr<AdService> old = std::move(Installed());
    // Null becomes a fresh disabled service, so Ads() has an object to dereference.
    Installed() = service ? std::move(service) : MakeDisabledAdService();
    ++Generation();
    return old;
}

std::uint64_t AdServiceGeneration() {
    return Generation();
}

bool RunsOnIos() {
#if defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    return true;
#else
    return false;
#endif
}

}  // namespace platform
