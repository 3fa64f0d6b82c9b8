/*
 * Checks that a data folder can be held by one holder at a time and that the hold ends with its
 * owner. One test releases the lock by destroying it, another by killing the process that took it.
 * Failures are checked through the error text that Take fills in.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "host/storage/FolderLock.h"
#include "tests/storage/TempFolder.h"

using storage::FolderLock;

TEST(FolderLock, ASecondHolderIsRefusedByNameUntilTheFirstLetsGo) {
    testing_support::TempFolder temp;
    const auto folder = temp / "data";
    std::string error;
    std::optional<FolderLock> first = FolderLock::Take(folder, error);
    ASSERT_TRUE(first) << error;

    std::string refused;
    EXPECT_FALSE(FolderLock::Take(folder, refused));
    EXPECT_NE(refused.find(folder.string()), std::string::npos) << refused;
    EXPECT_NE(refused.find("in use"), std::string::npos) << refused;
    // Both attempts come from this process, so the holder named in the message is the test's own
    // pid.
    EXPECT_NE(refused.find(std::to_string(::getpid())), std::string::npos) << refused;

    first.reset();
    EXPECT_TRUE(FolderLock::Take(folder, error)) << error;
}

TEST(FolderLock, TheLockOfAKilledProcessNeverBlocks) {
    testing_support::TempFolder temp;
    const auto folder = temp / "data";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must not run on into the checks below, so it ends inside this block. SIGKILL skips
    // destructors, which leaves the lock file behind.
    if (child == 0) {
        std::string error;
        std::optional<FolderLock> held = FolderLock::Take(folder, error);
        ::raise(SIGKILL);  // no clean-up of any kind
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    // Waiting first ensures that the child is gone, and its lock with it, before the parent tries.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Shows that the child got as far as creating the file, and that a leftover file alone does
    // not count as a held lock.
    ASSERT_TRUE(std::filesystem::exists(folder / FolderLock::kFileName));

    std::string error;
    EXPECT_TRUE(FolderLock::Take(folder, error)) << error;
}

TEST(FolderLock, AFolderThatCannotBeMadeIsReported) {
    testing_support::TempFolder temp;
    std::ofstream(temp / "file") << "x";
    std::string error;
    EXPECT_FALSE(FolderLock::Take(temp / "file" / "data", error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
}
