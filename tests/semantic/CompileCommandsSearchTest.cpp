#include "CompileCommandsSearch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace kestrin::semantic {
namespace {

namespace fs = std::filesystem;

class CompileCommandsSearch : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kestrin-search-" + std::to_string(std::random_device{}()));
        fs::create_directories(root_ / "project/src/deep");
    }
    void TearDown() override { fs::remove_all(root_); }
    void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "[]";
    }
    fs::path root_;
};

TEST_F(CompileCommandsSearch, NearestFolderUpwardsWithBuildFoldersBeside) {
    const fs::path source = root_ / "project/src/deep/a.cpp";
    // Above the source, or a build/ folder of a folder above it, as clangd finds them.
    Touch(root_ / "project/build/compile_commands.json");
    EXPECT_EQ(FindCompileCommands(source), root_ / "project/build");
    Touch(root_ / "project/src/compile_commands.json");
    EXPECT_EQ(FindCompileCommands(source), root_ / "project/src");
    // A folder's own file comes before its build/ folder's.
    Touch(root_ / "project/src/deep/build/compile_commands.json");
    Touch(root_ / "project/src/deep/compile_commands.json");
    EXPECT_EQ(FindCompileCommands(source), root_ / "project/src/deep");
}

TEST_F(CompileCommandsSearch, NoneAboveOrAFolderOfThatNameIsNone) {
    fs::create_directories(root_ / "project/compile_commands.json");  // a folder, not the file
    const auto found = FindCompileCommands(root_ / "project/src/a.cpp");
    // Whatever lies above the scratch folder on this machine is not ours to judge,
    // but nothing inside it may be taken.
    if (found) {
        EXPECT_EQ(fs::relative(*found, root_).native().substr(0, 2), "..");
    }
}

}  // namespace
}  // namespace kestrin::semantic
