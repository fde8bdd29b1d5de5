/*
 * Checks WriteFileAtomically on a real folder. Each test works below root_, which SetUp clears and
 * TearDown deletes, and judges the outcome by reading bytes back through Contents and counting
 * directory entries with FilesIn. The count of entries is what shows up a forgotten temp file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/file_io.h"

namespace morva {
namespace {
namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("morva-file-io-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only clears the path; tests that need the folder create it themselves, and the first one
        // relies on it being absent.
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    static std::string Contents(const fs::path& file) {
        std::ifstream f(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    size_t FilesIn(const fs::path& folder) const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    fs::path root_;
};

TEST_F(FileIo, AnAtomicWriteMakesItsFolderReplacesTheFileAndLeavesNoTempBehind) {
    const fs::path file = root_ / "cache" / "house.navmesh";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "first", error)) << error;
    // The explicit length 12 (6 + 1 + 5) carries the zero byte in the middle; without it the
    // string would end at "second".
    ASSERT_TRUE(WriteFileAtomically(file, std::string("second\0bytes", 12), error)) << error;
    EXPECT_EQ(Contents(file), std::string("second\0bytes", 12));
    EXPECT_EQ(FilesIn(file.parent_path()), 1u);
}

TEST_F(FileIo, AFailedAtomicWriteNamesWhatFailedAndKeepsTheOldFile) {
    fs::create_directories(root_);
    {
        std::ofstream(root_ / "taken") << "a file where a folder should be";
    }
    std::string error;
    // The parent path is a regular file, so no folder can be made there and the write has to fail.
    EXPECT_FALSE(WriteFileAtomically(root_ / "taken" / "x.sound", "data", error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;

    // A folder standing where the file should go: the rename fails, the folder and nothing else remains.
    const fs::path file = root_ / "busy";
    // A folder with something in it cannot be replaced by renaming a file onto it.
    fs::create_directories(file / "inside");
    // Drops the first failure's message so the next check sees only the new one.
    error.clear();
    EXPECT_FALSE(WriteFileAtomically(file, "data", error));
    EXPECT_NE(error.find("busy"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(FilesIn(root_), 2u);  // "taken" and "busy": no temp file left
}

TEST_F(FileIo, AStaleTempFileOfADeadProcessIsRemovedByTheNextWrite) {
    fs::create_directories(root_);
    const fs::path file = root_ / "settings.txt";
    // Process ids above the kernel's limit never run.
    {
        std::ofstream(WithSuffix(file, ".tmp-999999999")) << "half a file";
    }
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "k=1\n", error)) << error;
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".tmp-999999999")));
    EXPECT_EQ(Contents(file), "k=1\n");
}

}  // namespace
}  // namespace morva
