/*
 * Runs the same tests against the file-based and the in-process WriteLock, so both kinds must keep
 * one contract. Each case carries a factory, and the fixture calls it to build a fresh lock beside
 * its own temp folder. Take answers with a Hold that keeps the folder locked until it is
 * destroyed, or with null and a reason in the string passed in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "host/storage/WriteLock.h"
#include "tests/storage/TempFolder.h"

using storage::WriteLock;

namespace {

struct LockCase {
    const char* name;
    std::function<std::shared_ptr<WriteLock>()> make;
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteLockTest : public testing::TestWithParam<LockCase> {
  protected:
    // Declared before lock_, so the fixture lets go of the lock before the folder is removed.
    testing_support::TempFolder temp_;
    std::shared_ptr<WriteLock> lock_ = GetParam().make();
};

INSTANTIATE_TEST_SUITE_P(
    Kinds, WriteLockTest,
    testing::Values(
        LockCase{"File", [] { return std::make_shared<storage::FileWriteLock>("test.lock"); }},
        LockCase{"InProcess", [] { return std::make_shared<storage::InProcessWriteLock>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr std::chrono::milliseconds kShort{20};

}  // namespace

// Two holders of one folder are kept apart, whatever spelling of the folder each uses; a
// second folder is another lock.
TEST_P(WriteLockTest, OneHolderAFolderUntilItLetsGo) {
    const auto folder = temp_ / "shared";
    std::string error;
    std::unique_ptr<WriteLock::Hold> first = lock_->Take(folder, kShort, error);
    ASSERT_TRUE(first) << error;

    std::string refused;
    EXPECT_FALSE(lock_->Take(temp_.path() / "." / "shared", kShort, refused));
    EXPECT_NE(refused.find("shared stayed locked"), std::string::npos) << refused;
    // This Hold is a temporary, so "other" is free again when the statement ends.
    EXPECT_TRUE(lock_->Take(temp_ / "other", kShort, error)) << error;

    first.reset();
    EXPECT_TRUE(lock_->Take(folder, kShort, error)) << error;
}

// The wait is a real wait: a holder that lets go during it hands the lock over.
TEST_P(WriteLockTest, AWaitingHolderGetsTheLockWhenTheFirstLetsGo) {
    const auto folder = temp_ / "shared";
    std::string error;
    std::unique_ptr<WriteLock::Hold> first = lock_->Take(folder, kShort, error);
    ASSERT_TRUE(first) << error;
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        first.reset();
    });
    std::string waited;
    // Not an ASSERT: returning before join() would destroy a running thread and end the whole
    // program. The 20 seconds are only a ceiling, as the release comes after about 30 ms.
    EXPECT_TRUE(lock_->Take(folder, std::chrono::seconds(20), waited)) << waited;
    release.join();
}
