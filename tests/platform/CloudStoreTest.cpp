#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "tests/storage/TempFolder.h"

using platform::CloudStore;

namespace {

class CloudStoreTest : public testing::Test {
  protected:
    CloudStoreTest() {
        store_.SetFolder(temp_ / "cloud");
        store_.OnSynchronizeComplete(
            [this](const CloudStore::SynchronizeResult& r) { syncs_.push_back(r.success); });
        store_.OnSavedDataChange(
            [this](const CloudStore::SavedDataChange& c) { changes_.push_back(c.changedKeys); });
        store_.OnUserChange([this](const CloudStore::UserChange& u, const std::string&) {
            users_.push_back(u.user);
        });
    }

    void WriteFromOutside(const std::string& file, const std::string& text) {
        std::ofstream(temp_ / "cloud" / file, std::ios::binary) << text;
    }

    testing_support::TempFolder temp_;
    CloudStore store_;
    std::vector<bool> syncs_;
    std::vector<std::vector<std::string>> changes_;
    std::vector<std::string> users_;
};

}  // namespace

TEST_F(CloudStoreTest, SynchronizingCompletesOnTheNextPoll) {
    store_.Synchronize();
    EXPECT_TRUE(syncs_.empty());
    store_.Poll(0.0);
    EXPECT_EQ(syncs_, std::vector<bool>{true});
    EXPECT_TRUE(std::filesystem::is_directory(temp_ / "cloud"));
    store_.Poll(0.1);
    EXPECT_EQ(syncs_.size(), 1u);
}

TEST_F(CloudStoreTest, AFolderThatCannotBeUsedCompletesUnsuccessfully) {
    std::ofstream(temp_ / "file") << "x";
    store_.SetFolder(temp_ / "file");
    engine::LogCapture log;
    store_.Synchronize();
    store_.Poll(0.0);
    EXPECT_EQ(syncs_, std::vector<bool>{false});
    EXPECT_FALSE(store_.SetString("k", "v"));
    EXPECT_TRUE(log.Contains("Could not store the cloud value k")) << log.text();
}

TEST_F(CloudStoreTest, AnUnavailableStoreDoesNothing) {
    store_.SetAvailable(false);
    store_.Synchronize();
    store_.Poll(0.0);
    EXPECT_TRUE(syncs_.empty());
    EXPECT_FALSE(store_.SetString("k", "v"));
    EXPECT_FALSE(store_.GetString("k"));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "cloud"));
}

TEST_F(CloudStoreTest, KeysAreFilesThatStayInTheFolder) {
    for (const std::string key :
         {"playerData", "../escape", "a/b", "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "."}) {
        ASSERT_TRUE(store_.SetString(key, "value of " + key)) << key;
        EXPECT_EQ(store_.GetString(key), "value of " + key) << key;
    }
    EXPECT_TRUE(std::filesystem::exists(temp_ / "cloud" / "playerData"));
    EXPECT_TRUE(std::filesystem::exists(temp_ / "cloud" / "%2E%2E%2Fescape"));
    EXPECT_FALSE(std::filesystem::exists(temp_ / "escape"));
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(temp_ / "cloud")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 5u);
    EXPECT_EQ(CloudStore::KeyOf("%41"), std::nullopt);
    EXPECT_EQ(CloudStore::KeyOf(".playerData.tmp.abc123"), std::nullopt);
}

TEST_F(CloudStoreTest, ChangesFromOutsideAreNoticedOncePerInterval) {
    store_.SetString("playerData", "ours");
    store_.Synchronize();
    store_.Poll(10.0);
    store_.SetString("playerData", "ours again");  // our own write is no news
    store_.Poll(11.5);
    EXPECT_TRUE(changes_.empty());

    WriteFromOutside("playerData", "theirs, and longer");
    WriteFromOutside("other", "new");
    store_.Poll(12.0);  // too soon after the last look
    EXPECT_TRUE(changes_.empty());
    store_.Poll(12.6);
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0], (std::vector<std::string>{"other", "playerData"}));

    std::filesystem::remove(temp_ / "cloud" / "other");
    store_.Synchronize();
    store_.Poll(12.7);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_EQ(changes_[1], std::vector<std::string>{"other"});
}

TEST_F(CloudStoreTest, CloudAndLocalValues) {
    EXPECT_EQ(store_.ReadCloudAndLocal("k", "default"),
              std::make_pair(std::string("default"), std::string("default")));
    store_.SetString("k", "mine");
    store_.Synchronize();
    store_.Poll(0.0);
    WriteFromOutside("k", "theirs");
    EXPECT_EQ(store_.ReadCloudAndLocal("k", "default"),
              std::make_pair(std::string("theirs"), std::string("mine")));
}

TEST_F(CloudStoreTest, AnotherFolderIsAnotherUser) {
    store_.Synchronize();
    store_.Poll(0.0);
    EXPECT_TRUE(users_.empty());
    store_.SetFolder(temp_ / "elsewhere");
    store_.Poll(0.5);  // noticed at the next look, a second after the last
    EXPECT_TRUE(users_.empty());
    store_.Poll(1.1);
    ASSERT_EQ(users_.size(), 1u);
    EXPECT_NE(users_[0].find("elsewhere"), std::string::npos);
}

TEST_F(CloudStoreTest, UnsubscribedHandlersAreNotCalled) {
    int calls = 0;
    const auto id = store_.OnSynchronizeComplete([&](const auto&) { ++calls; });
    store_.Unsubscribe(id);
    store_.Synchronize();
    store_.Poll(0.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(syncs_.size(), 1u);
}
