// The key-value store on real files: values survive a reopen without flush, corrupt files read as
// defaults and are replaced (an out-of-range number only loses its own entry), an unreadable file
// is left alone, a batch of sets is one save, a save killed after its temporary file leaves the
// old file whole, and an unwritable folder keeps values in memory.
#include "engine/storage/key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/trace/trace.h"

namespace {

namespace fs = std::filesystem;
using lv::KeyValueStore;
using ::testing::ElementsAre;

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lv_store_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        lv::trace::clear();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file() const { return (dir_ / KeyValueStore::kFileName).string(); }
    void write(const std::string& contents) const {
        std::ofstream(file(), std::ios::binary) << contents;
    }
    nlohmann::json onDisk(const std::string& path) const {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
    static size_t logLines() { return lv::trace::details("log").size(); }

    fs::path dir_;
};

TEST_F(StoreTest, ValuesSurviveAReopenWithoutFlush) {
    {
        KeyValueStore store(dir_.string());
        EXPECT_FALSE(store.getBoolForKey("FirstTime", false));
        EXPECT_EQ(store.getIntegerForKey("LevelNo", 0), 0);
        store.setBoolForKey("FirstTime", true);
        store.setIntegerForKey("LevelNo", -1);
        store.flush();
        store.setBoolForKey("FirstInstall", true);  // no flush after this one: as if killed now
    }
    KeyValueStore reopened(dir_.string());
    EXPECT_TRUE(reopened.getBoolForKey("FirstTime", false));
    EXPECT_EQ(reopened.getIntegerForKey("LevelNo", 0), -1);
    EXPECT_TRUE(reopened.getBoolForKey("FirstInstall", false));
    EXPECT_EQ(reopened.getIntegerForKey("FirstTime", 7), 7) << "a bool key read as int";
    EXPECT_FALSE(reopened.getBoolForKey("LevelNo", false)) << "an int key read as bool";
    EXPECT_EQ(onDisk(file()),
              nlohmann::json::parse(R"({"FirstInstall": true, "FirstTime": true, "LevelNo": -1})"));
    EXPECT_THAT(lv::trace::details("store"),
                ElementsAre("set FirstTime bool true", "set LevelNo int -1", "flush",
                            "set FirstInstall bool true"));
    EXPECT_EQ(logLines(), 2u) << "one line for each key read as the other type";
}

TEST_F(StoreTest, ProcessWideStoreReopensOnAFolder) {
    lv::openStore(dir_.string()).setIntegerForKey("LevelNo", -1);
    EXPECT_EQ(&lv::store(), &lv::store());
    const fs::path other = dir_ / "other";
    EXPECT_EQ(lv::openStore(other.string()).getIntegerForKey("LevelNo", 0), 0);
    EXPECT_EQ(lv::openStore(dir_.string()).getIntegerForKey("LevelNo", 0), -1);
}

TEST_F(StoreTest, CorruptFilesReadAsDefaultsAndAreReplaced) {
    struct Case {
        const char* what;
        std::string contents;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", R"({"FirstTime": true, "LevelNo": -)"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\xff", 10)},
        {"not an object", R"([true, -1])"},
        {"wrong types", R"({"FirstTime": "true", "LevelNo": 1.5, "FirstInstall": null})"},
        {"int out of range", R"({"LevelNo": 4294967295, "FirstTime": [true]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.contents);
        lv::trace::clear();
        KeyValueStore store(dir_.string());
        EXPECT_FALSE(store.getBoolForKey("FirstTime", false));
        EXPECT_EQ(store.getIntegerForKey("LevelNo", 42), 42);
        EXPECT_FALSE(store.getBoolForKey("FirstInstall", false));
        EXPECT_EQ(logLines(), 1u);
        store.setBoolForKey("FirstTime", true);
        EXPECT_EQ(onDisk(file()), nlohmann::json::parse(R"({"FirstTime": true})"));
        EXPECT_EQ(logLines(), 1u);
    }
}

TEST_F(StoreTest, FlushAloneReplacesACorruptFileAndGoodEntriesAreKept) {
    write(R"({"FirstTime": true, "LevelNo": "minus one"})");
    KeyValueStore store(dir_.string());
    EXPECT_TRUE(store.getBoolForKey("FirstTime", false));
    EXPECT_EQ(store.getIntegerForKey("LevelNo", 0), 0);
    EXPECT_FALSE(store.saved());
    store.flush();
    EXPECT_TRUE(store.saved());
    EXPECT_EQ(onDisk(file()), nlohmann::json::parse(R"({"FirstTime": true})"));
}

TEST_F(StoreTest, ANumberBeyondAnyRangeDropsOnlyItsOwnEntry) {
    const std::string cases[] = {
        R"({"FirstTime": true, "LevelNo": -1, "Score": 1e400})",
        R"({"Score": -1E+400, "FirstTime": true, "LevelNo": -1})",
        R"({"FirstTime": true, "Scores": [1, 2e999], "LevelNo": -1})",
        // 400 digits: too long for any integer, and beyond double range too.
        R"({"FirstTime": true, "LevelNo": -1, "Score": 1)" + std::string(400, '0') + "}",
        // Inside a string it is text, quote marks and all, and the scan must not lose its place.
        R"({"FirstTime": true, "Name": "1e400 \" 1e400", "LevelNo": -1})",
    };
    for (const std::string& contents : cases) {
        SCOPED_TRACE(contents.substr(0, 80));
        write(contents);
        lv::trace::clear();
        KeyValueStore store(dir_.string());
        EXPECT_TRUE(store.getBoolForKey("FirstTime", false));
        EXPECT_EQ(store.getIntegerForKey("LevelNo", 0), -1);
        EXPECT_EQ(logLines(), 1u);
        store.flush();
        EXPECT_EQ(onDisk(file()), nlohmann::json::parse(R"({"FirstTime": true, "LevelNo": -1})"));
    }
}

// Runs `body` in a child process that cannot read what root could: as root the child becomes
// the unprivileged "nobody" first. The child's exit status is the number of its failed checks.
int inChildWithoutPrivileges(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(100);
        std::_Exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(StoreTest, AnUnreadableFileIsLeftAloneAndTheGameRunsOnDefaults) {
    const std::string saved = R"({"FirstInstall": true, "FirstTime": true, "LevelNo": 7})";
    ::chmod(dir_.c_str(), 0777);  // the child may write beside the file, so a save would succeed
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no read permission",
         [&] {
             write(saved);
             ::chmod(file().c_str(), 0);
         }},
        {"a folder in its place", [&] { fs::create_directory(file()); }},
        // Opened for reading, a pipe nobody writes to would hold the launch for ever.
        {"a named pipe in its place", [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0666), 0); }},
        {"a link to a device in its place", [&] { fs::create_symlink("/dev/zero", file()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file());
        c.make();
        const int failed = inChildWithoutPrivileges([&] {
            lv::trace::clear();
            KeyValueStore store(dir_.string());
            int bad = store.getBoolForKey("FirstTime", false) ? 1 : 0;  // defaults, in memory
            KeyValueStore::Batch firstRun(store);
            store.setBoolForKey("FirstTime", true);
            store.setIntegerForKey("LevelNo", -1);
            store.flush();
            bad += store.getIntegerForKey("LevelNo", 0) == -1 ? 0 : 1;
            bad += store.writable() ? 1 : 0;
            bad += logLines() == 1 ? 0 : 1;  // said once, not again at each save
            return bad;
        });
        EXPECT_EQ(failed, 0);
        if (fs::is_symlink(file()) || fs::is_fifo(file())) {
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(file()))) << "left in place";
        } else if (fs::is_regular_file(file())) {
            ::chmod(file().c_str(), 0600);
            std::ifstream in(file());
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(text.str(), saved) << "the saved values were overwritten";
        } else {
            EXPECT_TRUE(fs::is_directory(file()));
        }
    }
}

TEST_F(StoreTest, ANumberBeyondAnyRangeCostsWorkInProportionToTheFile) {
    // Each out-of-range number is written as null; the work counts every character looked at
    // and written, so a text rewritten in place at each number would count its tail each time.
    for (const char* number : {"1e999", "1e99", "-2E+400"}) {
        SCOPED_TRACE(number);
        std::string text = R"({"FirstTime": true, "LevelNo": -1, "Scores": [)";
        for (int i = 0; i < 400000; ++i) text.append(i ? ", " : "").append(number);
        text += "]}";
        size_t work = 0;
        const std::string out = lv::storage::nullOutOverflowingNumbers(text, &work);
        EXPECT_LE(work, 3 * text.size());
        EXPECT_GE(work, text.size());
        EXPECT_EQ(out.find(number) == std::string::npos, std::string(number) != "1e99");
        write(text);
        lv::trace::clear();
        KeyValueStore store(dir_.string());
        EXPECT_TRUE(store.getBoolForKey("FirstTime", false));
        EXPECT_EQ(store.getIntegerForKey("LevelNo", 0), -1);
        EXPECT_EQ(logLines(), 1u) << "the array is dropped, in one line";
    }
}

TEST_F(StoreTest, AValueOfAnotherTypeLogsOneLineNamingItsKeyAndType) {
    // A bool where an int is read (or the other way) is said when it is read; a value of
    // neither type when the file is read, with the first few of its kind.
    const std::string path = (dir_ / KeyValueStore::kFileName).string();
    struct Case {
        const char* file;
        bool asBool;  // "Key" read with getBoolForKey, else with getIntegerForKey
        std::string line;
    };
    const Case cases[] = {
        {R"({"Key": 1})", true, "\"Key\" holds an int where a bool is read; it reads as false"},
        {R"({"Key": true})", false, "\"Key\" holds a bool where an int is read; it reads as 0"},
        {R"({"Key": "yes", "Other": true})", true,
         path + " has 1 entries that are neither bool nor int (\"Key\": a string); they read as "
                "defaults"},
        {R"({"A": 1.5, "B": 4294967296, "C": [true], "Key": null})", false,
         path + " has 4 entries that are neither bool nor int (\"A\": a fraction, \"B\": a "
                "number beyond 32 bits, \"C\": an array, ...); they read as defaults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(c.file);
        lv::trace::clear();
        KeyValueStore store(dir_.string());
        for (int again = 0; again < 2; ++again) {
            if (c.asBool) {
                EXPECT_FALSE(store.getBoolForKey("Key", false));
            } else {
                EXPECT_EQ(store.getIntegerForKey("Key", 0), 0);
            }
            EXPECT_FALSE(store.getBoolForKey("Absent", false));
        }
        EXPECT_THAT(lv::trace::details("log"), ElementsAre(lv::trace::quote("store: " + c.line)));
    }
}

TEST_F(StoreTest, TheSaveNeverWritesThroughWhatIsAtItsTemporaryName) {
    const fs::path precious = dir_ / "precious.txt";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to another file", [&] { fs::create_symlink(precious, file() + ".tmp"); }},
        {"a link to nowhere", [&] { fs::create_symlink(dir_ / "nowhere", file() + ".tmp"); }},
        {"what a killed save left", [&] { std::ofstream(file() + ".tmp") << "{\"Level"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file());
        std::ofstream(precious) << "keep me";
        c.make();
        lv::trace::clear();
        KeyValueStore store(dir_.string());
        store.setIntegerForKey("LevelNo", -1);
        EXPECT_TRUE(store.saved());
        EXPECT_EQ(logLines(), 0u);
        EXPECT_EQ(onDisk(file()), nlohmann::json::parse(R"({"LevelNo": -1})"));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
        EXPECT_FALSE(fs::exists(fs::symlink_status(file() + ".tmp")));
        EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
        std::ifstream in(precious);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    }
}

TEST_F(StoreTest, SetsInABatchReachTheDiskInOneSave) {
    KeyValueStore store(dir_.string());
    std::vector<nlohmann::json> saves;  // what each save was about to put in place
    store.setAfterTempWrittenHook([&] { saves.push_back(onDisk(file() + ".tmp")); });
    {
        KeyValueStore::Batch outer(store);
        store.setBoolForKey("FirstTime", true);
        {
            KeyValueStore::Batch inner(store);
            store.setIntegerForKey("LevelNo", -1);
        }
        EXPECT_TRUE(saves.empty()) << "saved before the outer batch ended";
        EXPECT_FALSE(store.saved());
    }
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], nlohmann::json::parse(R"({"FirstTime": true, "LevelNo": -1})"));
    EXPECT_TRUE(store.saved());
    store.setBoolForKey("FirstInstall", true);  // outside a batch: written through at once
    EXPECT_EQ(saves.size(), 2u);
}

TEST_F(StoreTest, SaveKilledAfterTheTemporaryFileLeavesTheOldValues) {
    {
        KeyValueStore store(dir_.string());
        store.setBoolForKey("FirstTime", true);
        store.setIntegerForKey("LevelNo", -1);
    }
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this test's folder
    EXPECT_EXIT(
        {
            KeyValueStore store(dir_.string());
            store.setAfterTempWrittenHook([] { std::raise(SIGKILL); });
            store.setIntegerForKey("LevelNo", 5);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    // The child died with the new values complete in the temporary file, not yet renamed.
    EXPECT_EQ(onDisk(file() + ".tmp")["LevelNo"], 5);
    KeyValueStore reopened(dir_.string());
    EXPECT_TRUE(reopened.getBoolForKey("FirstTime", false));
    EXPECT_EQ(reopened.getIntegerForKey("LevelNo", 0), -1);
    EXPECT_EQ(logLines(), 0u);

    reopened.setIntegerForKey("LevelNo", 3);  // the leftover temporary file is no obstacle
    EXPECT_EQ(KeyValueStore(dir_.string()).getIntegerForKey("LevelNo", 0), 3);
    EXPECT_FALSE(fs::exists(file() + ".tmp"));
}

TEST_F(StoreTest, UnwritableFolderKeepsValuesInMemory) {
    std::ofstream(dir_ / "plain_file") << "x";  // a folder below a file cannot exist, even for root
    KeyValueStore store((dir_ / "plain_file" / "data").string());
    store.setBoolForKey("FirstTime", true);
    store.setIntegerForKey("LevelNo", -1);
    store.flush();
    EXPECT_TRUE(store.getBoolForKey("FirstTime", false));
    EXPECT_EQ(store.getIntegerForKey("LevelNo", 0), -1);
    EXPECT_FALSE(store.saved());
    EXPECT_EQ(logLines(), 1u);
    EXPECT_THAT(lv::trace::details("store"),
                ElementsAre("set FirstTime bool true", "set LevelNo int -1", "flush"));
}

}  // namespace
