/*
 * Exercises SavedKeys against a real temporary directory, where integers written through one
 * instance must be readable through another opened later on the same path. The fixture gives each
 * test its own directory and a quiet Log. A test then builds the store, writes and reads back. The
 * harsher cases kill the writing process, put garbage in the store's file beforehand, or pass no
 * directory.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "services/Log.h"
#include "services/SavedKeys.h"

namespace fs = std::filesystem;

namespace {
struct KeysFixture : ::testing::Test {
    TempDir tmp{"keys"};
    // Must stay below tmp: members initialise in declaration order, and this one reads tmp.
    fs::path dir = tmp.path();
    Log log;
    void SetUp() override { log.SetEcho(false); }
};
}  // namespace

TEST_F(KeysFixture, AbsentKeysReadZeroAndStoresSurviveARestart) {
    {
        // The inner block destroys this store before the next one opens, so the values have to
        // outlive the object.
        SavedKeys keys(dir, log);
        EXPECT_EQ(keys.GetInt("FirstTime"), 0);
        EXPECT_FALSE(keys.HasKey("FirstTime"));
        keys.SetInt("FirstTime", 2);
        keys.SetInt("Balls", -5);
        keys.SetInt("Balls", 7);  // replaces
    }
    SavedKeys again(dir, log);
    EXPECT_EQ(again.GetInt("FirstTime"), 2);
    EXPECT_EQ(again.GetInt("Balls"), 7);
    EXPECT_EQ(again.All(), (std::map<std::string, int>{{"Balls", 7}, {"FirstTime", 2}}));
}

TEST_F(KeysFixture, KeysAreDataNotSql) {
    SavedKeys keys(dir, log);
    const std::string nasty = "x'); DROP TABLE keys; --";
    keys.SetInt(nasty, 3);
    keys.SetInt("Rate", 1);
    EXPECT_EQ(keys.GetInt(nasty), 3);
    EXPECT_EQ(keys.GetInt("Rate"), 1);
    // The length 3 keeps the NUL byte in the key, where a plain literal would end at "a". Nothing
    // stored it, so it reads 0.
    EXPECT_EQ(keys.GetInt(std::string("a\0b", 3)), 0);
}

TEST_F(KeysFixture, AStoreSurvivesSigkillRightAfterIt) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Log childLog;
        childLog.SetEcho(false);
        SavedKeys keys(dir, childLog);
        keys.SetInt("Sparky_lvl", 12);
        // SIGKILL cannot be caught, so no destructor runs: whatever SetInt has not made durable by
        // its return is lost.
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    SavedKeys keys(dir, log);
    EXPECT_EQ(keys.GetInt("Sparky_lvl"), 12);
}

TEST_F(KeysFixture, ACorruptStoreIsMovedAsideAndTheGameGoesOn) {
    {
        std::ofstream bad(dir / "saved-keys.sqlite", std::ios::binary);
        bad << "this is not a database, just some bytes that a crash left behind ..........";
    }
    SavedKeys keys(dir, log);
    EXPECT_EQ(keys.GetInt("FirstTime"), 0);
    keys.SetInt("FirstTime", 1);
    EXPECT_EQ(keys.GetInt("FirstTime"), 1);
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("saved-keys.sqlite.bad-") == 0) ++aside;
    EXPECT_EQ(aside, 1);
    ASSERT_GE(log.ring().size(), 1u);
    EXPECT_NE(log.ring().back().find("kept as"), std::string::npos);
    // Opened while the first store is still alive, so this reads what the replacement file already
    // holds.
    SavedKeys reopened(dir, log);
    EXPECT_EQ(reopened.GetInt("FirstTime"), 1);
}

TEST_F(KeysFixture, EmptyDirectoryMeansMemoryOnly) {
    SavedKeys keys("", log);
    keys.SetInt("Rate", 4);
    EXPECT_EQ(keys.GetInt("Rate"), 4);
    EXPECT_TRUE(fs::is_empty(dir));
}
