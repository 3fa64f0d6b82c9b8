/*
 * Holds the game state and moves it between memory and the saved record. InitialSetup takes the
 * local record, else the cloud copy, else a new player's values, then starts the quests, maps and
 * music, checks the daily streak and saves. SaveData builds one PlayerData from the state and
 * hands it to both the local save and the cloud; LoadData does the reverse. Other components wait
 * for isGameLoaded before they trust the values.
 */
#include "progress/MainManager.h"

#include <algorithm>

#include "core/Utils.h"
#include "host/anim/Animator.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/Reachability.h"
#include "progress/CloudSaving.h"
#include "progress/DaysInRow.h"
#include "progress/QuestManager.h"
#include "progress/SaveSystem.h"
#include "shop/MapsManager.h"
#include "ui/AudioManager.h"
#include "ui/WidgetManager.h"

namespace progress {

namespace {

// The component a handle names, looked up again when it was not there yet at creation
// (the scene may add it after the game state).
template <typename T>
T* Use(const engine::Component& self, engine::Handle<T>& handle) {
    if (!handle.alive()) handle = self.engine().Find<T>();
    return handle.Get();
}

}  // namespace

// Lent energy is kept out of the record: energy 7 with lentEnergy 2 is stored as 5, and the result
// never goes below 0. The quest, map and skin lists are shared with the state, not copied, so a
// record kept for later would change along with the game.
PlayerData::PlayerData(const MainManager& state)
    : score(state.score),
      stars(state.stars),
      bestScore(state.bestScore),
      diamonds(state.diamonds),
      isFirstRun(state.isFirstRun),
      tutorialCompleted(state.tutorialCompleted),
      energy(std::max(0, core::Utils::AddSaturated(state.energy, -state.lentEnergy))),
      lastEnergyTime(state.lastEnergyTime),
      lastTimeInGame(state.lastTimeInGame),
      lastTimeDaysInRow(state.lastTimeDaysInRow),
      lastTimeFreeDiamonds(state.lastTimeFreeDiamonds),
      lastTimeQuestsTime(state.lastTimeQuestsTime),
      hasEndlessEnergy(state.hasEndlessEnergy),
      lastSaveTime(state.lastSaveTime),
      rateUsStatus(state.rateUsStatus),
      questsDay(state.questsDay),
      isOneHourTaken(state.isOneHourTaken),
      isDailyResultShowed(state.isDailyResultShowed),
      questsProgress(state.questsProgress),
      availableMaps(state.availableMaps),
      availableSkins(std::make_shared<AvailableSkins>()),
      isFreeCoinsGiven(state.isFreeCoinsGiven),
      currentSkin(state.currentSkin),
      currentGoal(state.currentGoal),
      noAds(state.noAds),
      daysInRow(state.daysInRow),
      currentMap(state.currentMap),
      isSoundOn(state.isSoundOn) {
    availableSkins->skins = state.availableSkins;
}

std::unique_ptr<engine::Component> MainManager::Clone() const {
    // A copy owns its lists, as a copied template's state would.
    auto copy = std::make_unique<MainManager>(*this);
    // The copy constructor copied only the pointers, so until these lines both states share their
    // lists. A missing list becomes an empty one in the copy.
    copy->availableSkins =
        std::make_shared<StringList>(availableSkins ? *availableSkins : StringList{});
    copy->questsProgress = std::make_shared<Quests>(questsProgress ? *questsProgress : Quests{});
    copy->availableMaps =
        std::make_shared<AvailableMaps>(availableMaps ? *availableMaps : AvailableMaps{});
    return copy;
}

std::int32_t MainManager::Now() const {
    // A set `clock` replaces the system time. The result is held to 0 and above and to kMaxTime
    // before it is narrowed, so a clock set before 1970 reads as 0.
    const std::int64_t seconds = clock ? clock() : core::Utils::CurrentTime();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, 0, kMaxTime));
}

RecordLimits MainManager::Limits() const {
    // The energy ceiling comes from the live state and replaces the one in recordLimits, so a
    // loaded record is checked against the ceiling in force.
    RecordLimits limits = recordLimits;
    limits.maxEnergy = maxEnergy;
    return limits;
}

void MainManager::Created() {
    Instance = this;
    engine().time().targetFrameRate = 60;
    // Any of these may still be missing here; Use looks them up again at the point of need, and
    // its callers handle null.
    audioManager = engine().Find<ui::AudioManager>();
    widgetManager = engine().Find<ui::WidgetManager>();
    cloudSaving = engine().Find<CloudSaving>();
    questManager = engine().Find<QuestManager>();
    mapsManager = engine().Find<shop::MapsManager>();
}

void MainManager::Destroyed() {
    // Clears the pointer only if it still names this object, so a late destruction can't wipe out
    // a newer instance.
    if (Instance.Get() == this) Instance.Reset();
}

void MainManager::InitialSetup() {
    gameStatus = GameStatus::DEFAULT;

    std::optional<PlayerData> record =
        SaveSystem::LoadData(Limits(), engine().Service<SaveSession>());
    CloudSaving* cloud = Use(*this, cloudSaving);
    // The cloud is asked only when there is no local record; an existing local record wins even if
    // the cloud copy is newer.
    if (!record && cloud != nullptr) record = cloud->GetCloudData(cloud->cloudKey);

    if (record) {
        // Set here because LoadData does not take isFirstRun from the record.
        isFirstRun = true;
        isFirstLaunch = false;
        LoadData(*record);
        runsCount = 1;
        wasReviewAsked = rateUsStatus > 2;
        // Paid once per record: a record with 500 stars goes to 1500, and the flag is stored by
        // the SaveData at the end of set-up, so the next start skips this.
        if (!isFreeCoinsGiven) {
            isFreeCoinsGiven = true;
            stars = core::Utils::AddSaturated(stars, 1000);
            freeCoinsToShow = 1000;
        }
    } else {
        isFirstLaunch = true;
        runsCount = 1;
        score = 0;
        bestScore = kFirstBestScore;
        isFirstRun = true;

        currentSkin = "skin1";
        stars = 0;
        noAds = false;
        maxEnergy = 20;
        diamonds = 0;
        energy = 20;
        rateUsStatus = 0;

        lastEnergyTime = Now();
        lastTimeQuestsTime = Now();
        tutorialCompleted = false;
        hasEndlessEnergy = true;

        // 25 hours ago: free diamonds at once (held at 1970, where the record's times start).
        lastTimeFreeDiamonds = std::max(0, core::Utils::AddSaturated(Now(), -90000));
        currentGoal = 0;

        availableSkins = std::make_shared<StringList>(StringList{"skin1"});
        questsProgress = std::make_shared<Quests>();
        availableMaps = std::make_shared<AvailableMaps>();
        availableMaps->maps.push_back("map1");

        isSoundOn = true;
        currentMap = "map1";
        daysInRow = 1;

        // The quest and map lists above must exist before other managers are called, since those
        // work on this state.
        if (QuestManager* quests = Use(*this, questManager)) quests->GetDailyQuests();
        lastTimeQuestsTime = Now();

        lastTimeDaysInRow = 0;  // so the first start shows the days-in-a-row reward
        isGameLoaded = true;
    }

    lastTimeInGame = Now();
    if (QuestManager* quests = Use(*this, questManager)) quests->InitQuests();
    // With a loaded record the flag goes up only here, after the values and quests are in place.
    // EnergyTimer counts nothing before it.
    isGameLoaded = true;
    if (shop::MapsManager* maps = Use(*this, mapsManager)) maps->Initialize();
    if (engine::SceneObject* transition = levelTransition.Get()) {
        if (auto* leaves = transition->GetComponent<anim::Animator>())
            leaves->SetBool("Appearing", false);
    }
    if (ui::AudioManager* audio = Use(*this, audioManager)) audio->Play("MenuMusic");
    if (!platform::IsNetworkReachable()) {
        if (ui::WidgetManager* widgets = Use(*this, widgetManager)) widgets->SetLostInternet(true);
    }
    // Needs the loaded date and streak, and runs before the save so that a streak set back to 1 is
    // stored too.
    CheckDaysInRow();
    SaveData();
}

void MainManager::SaveData() {
    ++savesMade_;
    // Set before the record is built, so the record carries the time of this very save.
    lastSaveTime = Now();
    const PlayerData record(*this);
    SaveSystem::SaveData(record, engine().Service<SaveSession>());
    if (CloudSaving* cloud = Use(*this, cloudSaving)) cloud->SaveCloudData(cloud->cloudKey, record);
}

// Copies the record into the state and also fills missing lists in `data` itself, which is why it
// takes a non-const reference. Afterwards state and record point to the same lists.
PlayerData& MainManager::LoadData(PlayerData& data) {
    score = data.score;
    stars = data.stars;
    bestScore = data.bestScore;
    diamonds = data.diamonds;
    tutorialCompleted = data.tutorialCompleted;
    energy = data.energy;
    lastEnergyTime = data.lastEnergyTime;
    lastTimeInGame = data.lastTimeInGame;
    lastTimeDaysInRow = data.lastTimeDaysInRow;
    lastTimeFreeDiamonds = data.lastTimeFreeDiamonds;
    lastTimeQuestsTime = data.lastTimeQuestsTime;
    hasEndlessEnergy = data.hasEndlessEnergy;
    lastSaveTime = data.lastSaveTime;
    rateUsStatus = data.rateUsStatus;
    questsDay = data.questsDay;
    isOneHourTaken = data.isOneHourTaken;
    isDailyResultShowed = data.isDailyResultShowed;
    // A record without a list leaves an empty one rather than none.
    if (!data.questsProgress) data.questsProgress = std::make_shared<Quests>();
    if (!data.availableMaps) data.availableMaps = std::make_shared<AvailableMaps>();
    // The outer object must be made first, because the next line looks inside it.
    if (!data.availableSkins) data.availableSkins = std::make_shared<AvailableSkins>();
    if (!data.availableSkins->skins) data.availableSkins->skins = std::make_shared<StringList>();
    questsProgress = data.questsProgress;
    availableMaps = data.availableMaps;
    availableSkins = data.availableSkins->skins;
    isFreeCoinsGiven = data.isFreeCoinsGiven;
    currentSkin = data.currentSkin;
    currentGoal = data.currentGoal;
    noAds = data.noAds;
    daysInRow = data.daysInRow;
    currentMap = data.currentMap;
    isSoundOn = data.isSoundOn;
    return data;
}

void MainManager::CheckDaysInRow() {
    // Whole days apart: 0 on the day of the last collection offers nothing, 86400 the day after
    // offers the next reward, and 172800 or more starts again at day 1. A new player's date of 0
    // lands in the last case.
    const double d = static_cast<double>(DayStamp(Now())) - static_cast<double>(lastTimeDaysInRow);
    // Reached the sixth day: the streak starts again, whatever the date.
    if (d >= 172800.0 || daysInRow > 5) {
        daysInRow = 1;
        isDaysInRowOffered = true;
    } else if (d >= 86400.0) {
        isDaysInRowOffered = true;
    }
    // The main menu opens the popup: set-up runs behind the loading screen.
}

MainManager& CreateGameStateObject(engine::Engine& engine, platform::CloudStore* cloudStore) {
    engine::SceneObject& object = engine.CreateObject("MainManager");
    object.KeepAcrossScenes();
    // Added before MainManager, so the cloud component is already on the object when the state
    // looks for it.
    object.AddComponent<CloudSaving>(cloudStore);
    return object.AddComponent<MainManager>();
}

}  // namespace progress
