#include "progress/QuestManager.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "services/Analytics.h"
#include "services/RewardedAdsManager.h"
#include "ui/WidgetManager.h"

namespace progress {

namespace {

constexpr std::size_t kQuestsPerSet = 5;

// The whole seconds of a set's length, truncated towards zero and held in range.
std::int32_t WholeSeconds(float seconds) {
    // NaN and infinity go first, as converting them to an integer is undefined. The literal
    // 2147483647.f becomes 2147483648 as a float, so the test below catches every float too large
    // for the cast.
    if (!std::isfinite(seconds) || seconds <= 0.f) return 0;
    if (seconds >= 2147483647.f) return 2147483647;
    return static_cast<std::int32_t>(seconds);
}

}  // namespace

void QuestManager::UseCatalogue(QuestCatalogue catalogue) {
    quests = std::move(catalogue.quests);
    timeForChalange = catalogue.timeForChalange;
    // Emptied first because emplace does not replace: an entry of an earlier catalogue with the
    // same id would otherwise stay.
    mappedQuests.clear();
    for (const QuestDetails& d : quests) mappedQuests.emplace(d.id, d);  // the first id wins
}

MainManager* QuestManager::Main() {
    if (!mainManager.alive()) mainManager = engine().Find<MainManager>();
    return mainManager.Get();
}

ui::WidgetManager* QuestManager::Widgets() {
    // The screens belong to the open scene: looked up again after each load.
    if (!widgetManager.alive()) widgetManager = engine().Find<ui::WidgetManager>();
    return widgetManager.Get();
}

std::int32_t QuestManager::Now() const {
    const MainManager* m = mainManager.Get();
    if (!m) m = engine().Find<MainManager>();
    return m ? m->Now() : core::Utils::CurrentTime();
}

std::vector<Quest>& QuestManager::Set() {
    static std::vector<Quest> none;
    MainManager* m = Main();
    if (!m) {
        none.clear();
        return none;
    }
    // The returned reference points into the current questsProgress object. GetDailyQuests puts a
    // new object in its place, so callers must fetch the set again after a draw.
    if (!m->questsProgress) m->questsProgress = std::make_shared<Quests>();
    return m->questsProgress->quests;
}

const QuestDetails* QuestManager::Details(std::int32_t id) const {
    auto it = mappedQuests.find(id);
    return it == mappedQuests.end() ? nullptr : &it->second;
}

std::int32_t QuestManager::Deadline() {
    MainManager* m = Main();
    return core::Utils::AddSaturated(m ? m->lastTimeQuestsTime : 0, WholeSeconds(timeForChalange));
}

void QuestManager::FirstFrame() {
    Main();
    if (!subscribed_) {
        core::EventManager::AddListener(this, &QuestManager::OnQuestCompleteEvent);
        subscribed_ = true;
    }
}

void QuestManager::Destroyed() {
    if (subscribed_) core::EventManager::RemoveListener(this, &QuestManager::OnQuestCompleteEvent);
    subscribed_ = false;
}

void QuestManager::OnQuestCompleteEvent(core::QuestCompletedEvent&) {
    engine::Log("QuestCompleted");
}

void QuestManager::InitQuests() {
    MainManager* m = Main();
    lvl = 1;
    reward = 300;
    if (m && m->bestScore >= 15) {
        lvl = 2;
        reward = 400;
        if (m->bestScore >= 35) {
            lvl = 3;
            reward = 500;
        }
    }
    for (const QuestDetails& d : quests) mappedQuests.emplace(d.id, d);

    // A record from before quests were drawn holds none: give it a set of its own.
    if (m && Set().empty() && !quests.empty()) {
        engine::Log("quests: the saved record holds no quests; a new set is drawn");
        StartNewSet();
        m->SaveData();
    }
    // A set passed in full before the game was closed is paid by the next end of a run. (The
    // draw above gives the state a new list: taken only now.)
    const std::vector<Quest>& set = Set();
    isFinished = !set.empty() &&
                 std::all_of(set.begin(), set.end(), [](const Quest& q) { return q.isPassed; });

    std::int32_t left = core::Utils::AddSaturated(Deadline(), -Now());
    // A deadline further off than a whole set was drawn on a clock that has since gone back:
    // waiting for it could take years, so the set is out of time.
    if (left > WholeSeconds(timeForChalange)) {
        engine::Log("quests: the set was drawn " +
                    std::to_string(left - WholeSeconds(timeForChalange)) +
                    " s in the future (the clock went back); it is out of time");
        left = 0;
    }
    timeLeft = static_cast<float>(left);
    if (left <= 0) OnTimeEnd();
    isLoaded = true;
}

void QuestManager::GetDailyQuests() {
    MainManager* m = Main();
    if (!m) return;
    m->questsProgress = std::make_shared<Quests>();
    std::vector<const QuestDetails*> level;
    for (const QuestDetails& d : quests)
        if (d.lvl == lvl) level.push_back(&d);
    core::Utils::Shuffle(level, engine().random());
    if (level.size() < kQuestsPerSet)
        engine::LogError("quests: the catalogue holds " + std::to_string(level.size()) +
                         " quests of level " + std::to_string(lvl) + "; the set is short");
    // Only the first open quest of a type counts a report, so a second one of that type would
    // sit idle: one of each type first, in the shuffled order, and repeats only to fill a set
    // the level has too few types for.
    std::vector<const QuestDetails*> picked;
    for (const QuestDetails* d : level) {
        if (picked.size() == kQuestsPerSet) break;
        if (std::none_of(picked.begin(), picked.end(),
                         [d](const QuestDetails* p) { return p->type == d->type; }))
            picked.push_back(d);
    }
    if (picked.size() < kQuestsPerSet && picked.size() < level.size()) {
        engine::Log("quests: level " + std::to_string(lvl) +
                    " has too few kinds of quest for a set; some kinds come twice");
        for (const QuestDetails* d : level) {
            if (picked.size() == kQuestsPerSet) break;
            if (std::find(picked.begin(), picked.end(), d) == picked.end()) picked.push_back(d);
        }
    }
    for (const QuestDetails* entry : picked) {
        const QuestDetails& d = *entry;
        Quest q;
        q.id = d.id;
        q.description = d.description;
        q.lvl = d.lvl;
        q.goal = d.goal;
        q.type = d.type;
        q.reward = d.reward;
        q.saveProgress = d.saveProgress;
        m->questsProgress->quests.push_back(std::move(q));
    }
    core::EventManager::Broadcast(core::DailyUpdatedEvent{});
}

void QuestManager::StartNewSet() {
    isFinished = false;
    GetDailyQuests();
    if (MainManager* m = Main()) {
        m->isDailyResultShowed = false;
        // Deadline counts from this time. With the old value left in place, the next InitQuests
        // would measure the new set from the previous draw.
        m->lastTimeQuestsTime = Now();
    }
    timeLeft = timeForChalange;
}

void QuestManager::Frame() {
    // While time remains, the frame ends here. Once it is used up, OnTimeEnd runs on each frame
    // outside the Game scene, and it leaves a fully passed set alone.
    if (timeLeft > 0.f) {
        timeLeft -= engine().time().frameDelta();
        if (timeLeft > 0.f) return;
    } else {
        timeLeft = 0.f;
    }
    // A set that runs out during a run is dealt with back in the menu.
    if (engine().scenes().activeName() != "Game" && isLoaded) OnTimeEnd();
}

void QuestManager::OnTimeEnd() {
    const std::vector<Quest>& set = Set();
    // One unpassed quest costs the whole set. A fully passed set stays, so that
    // OnCompleteDailyQuests can still pay for it.
    if (std::any_of(set.begin(), set.end(), [](const Quest& q) { return !q.isPassed; }))
        OnFailedDailyQuests();
}

void QuestManager::OnFailedDailyQuests() {
    StartNewSet();
    if (MainManager* m = Main()) m->SaveData();
}

void QuestManager::CheckIsCompleted(QuestType type, std::int32_t count) {
    std::vector<Quest>& set = Set();
    auto open = std::find_if(set.begin(), set.end(),
                             [type](const Quest& q) { return q.type == type && !q.isPassed; });
    if (open == set.end()) return;
    Quest& quest = *open;
    // A quest the catalogue no longer holds goes on from its own saved fields.
    const QuestDetails* details = Details(quest.id);
    std::int32_t reached = count;
    if (quest.saveProgress) {
        quest.progress = core::Utils::AddSaturated(quest.progress, count);
        reached = quest.progress;
    }
    if (reached >= quest.goal) {
        const std::string kind = details ? details->description : quest.description.value_or("");
        services::analytics::QuestCompleted(lvl, core::Utils::SecondsToHM(timeLeft), kind);
        quest.progress = details ? details->goal : quest.goal;
        quest.isPassed = true;
        quest.isRewardReceived = false;
        core::QuestCompletedEvent evt;
        evt.quest = &quest;
        core::EventManager::Broadcast(evt);
    }
    if (std::none_of(set.begin(), set.end(), [](const Quest& q) { return !q.isPassed; }))
        isFinished = true;
}

void QuestManager::CompleteQuest(const Quest& quest) {
    MainManager* m = Main();
    if (!m) return;
    const std::int32_t id = quest.id;
    const std::int32_t paid = quest.reward;
    for (Quest& q : Set())
        if (q.id == id) {
            q.isRewardReceived = true;
            break;
        }
    m->stars = core::Utils::AddSaturated(m->stars, paid);
    m->SaveData();
}

void QuestManager::OnCompleteDailyQuests() {
    MainManager* m = Main();
    if (!m) return;
    services::analytics::AllQuestsCompleted(lvl, core::Utils::SecondsToHM(timeLeft));
    // Summed before StartNewSet replaces the set. At level 2 with unpaid rewards of 50 and 70, 400
    // + 120 = 520 stars are added here, and the second bonus below makes it 920.
    std::int32_t allRewards = 0;
    for (const Quest& q : Set())
        if (q.isPassed && !q.isRewardReceived)
            allRewards = core::Utils::AddSaturated(allRewards, q.reward);
    m->stars = core::Utils::AddSaturated(m->stars, core::Utils::AddSaturated(reward, allRewards));
    StartNewSet();
    // The bonus is paid a second time on purpose: a finished set is worth twice its bonus.
    m->stars = core::Utils::AddSaturated(m->stars, reward);
    m->SaveData();
}

void QuestManager::AddHour() {
    services::RewardedAdsManager* ads = rewardedAdsManager.Get();
    if (!ads) ads = engine().Find<services::RewardedAdsManager>();
    rewardedAdsManager = ads;
    if (!ads) {
        engine::Log("quests: no rewarded ads here; the extra hour is not offered");
        return;
    }
    // The callback may run after this component is gone, so it captures a handle and checks it
    // instead of using a plain this.
    engine::Handle<QuestManager> self = this;
    ads->ShowAd([self] {
        if (QuestManager* q = self.Get()) q->AddHourCallback();
    });
}

void QuestManager::AddHourCallback() {
    MainManager* m = Main();
    if (!m) return;
    m->isOneHourTaken = true;
    // One hour from now, also after a restart: the deadline is the draw time plus the length.
    m->lastTimeQuestsTime = core::Utils::AddSaturated(core::Utils::AddSaturated(Now(), 3600),
                                                      -WholeSeconds(timeForChalange));
    m->SaveData();
    timeLeft = 3600.f;
    if (ui::WidgetManager* w = Widgets()) w->SetDailyFailed(false);
}

void QuestManager::GoToNewQuests() {
    // The new set gets its own time, or it would be out of time at once.
    StartNewSet();
    if (MainManager* m = Main()) m->SaveData();
    if (ui::WidgetManager* w = Widgets()) {
        w->SetDailyFailed(false);
        w->SetQuestMenu(true);
    }
}

}  // namespace progress
