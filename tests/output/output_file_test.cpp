/*
 * Checks that output reaches its target only at commit: until then the bytes sit in a temporary
 * beside it. The fixture gives its tests an empty folder, so counting the entries there shows
 * whether a temporary was left behind. Where the destructor's work matters, the OutputFile lives
 * in an inner block and the folder is looked at after it. Unusable places are checked by their
 * exact message, both as outputPathProblem returns it and as the constructor throws it.
 */
#include "output/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vex {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A fresh folder per test, gone afterwards.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so tests of this fixture running side by side do
    // not clear each other's files.
    folder_ =
        fs::temp_directory_path() /
        ("vexshard-output-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before TearDown may have left files here, which would upset the entry
    // counts. Removing a folder that does not exist is no error.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string at(const std::string& name) const { return (folder_ / name).string(); }
  std::size_t entries() const {
    // The empty braces are the end iterator. Only direct entries count, subfolders are not
    // entered.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), {}));
  }

  fs::path folder_;
};

TEST_F(OutputFileTest, TheTargetChangesOnlyWhenTheFileIsCommitted) {
  // The unnamed stream is destroyed at the end of the statement, so "old" is on disk before the
  // next line runs.
  std::ofstream(at("out.txt")) << "old";
  {
    OutputFile file(at("out.txt"));
    file.write("new text");
    EXPECT_EQ(contents(at("out.txt")), "old");
    EXPECT_EQ(entries(), 2u);  // the target and the temporary beside it
    file.commit();
  }
  EXPECT_EQ(contents(at("out.txt")), "new text");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, AnUncommittedFileLeavesTheTargetAsItWasAndNoTemporary) {
  std::ofstream(at("out.txt")) << "old";
  {
    OutputFile file(at("out.txt"));
    // No commit follows: leaving the block has to discard the temporary.
    file.write("half");
  }
  EXPECT_EQ(contents(at("out.txt")), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, RewriteChangesBytesAlreadyWritten) {
  OutputFile file(at("out.bin"));
  file.write(std::string(100000, 'a'));  // more than one buffer
  // Four bytes are overwritten in place at offset 0, so the size stays 100000 and byte 4 onwards
  // is still 'a'.
  EXPECT_TRUE(file.rewrite(0, "HEAD"));
  EXPECT_EQ(file.size(), 100000u);
  file.commit();
  const std::string written = contents(at("out.bin"));
  EXPECT_EQ(written.size(), 100000u);
  EXPECT_EQ(written.substr(0, 6), "HEADaa");
}

TEST_F(OutputFileTest, AFileThatMustNotReplaceLosesToOneMadeMeanwhile) {
  OutputFile file(at("new.txt"), OutputFile::Existing::keep);
  file.write("mine");
  // The rival file appears after the constructor has run, so only commit can notice it.
  std::ofstream(at("new.txt")) << "theirs";
  try {
    file.commit();
    FAIL() << "replaced";
  } catch (const OutputError& error) {
    EXPECT_EQ(std::string(error.what()),
              at("new.txt") + ": already exists; move it away or name another file");
  }
  EXPECT_EQ(contents(at("new.txt")), "theirs");
  // The OutputFile is still alive here, so the temporary has to be gone without its destructor's
  // help.
  EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, ALinkKeepsPointingAtTheReplacedFile) {
  std::ofstream(at("real.txt")) << "old";
  fs::create_symlink(at("real.txt"), at("link.txt"));
  // Renaming a temporary over the link's own name would turn the link into a plain file and leave
  // real.txt old. The two checks together rule that out.
  writeOutputFile(at("link.txt"), "new");
  EXPECT_TRUE(fs::is_symlink(at("link.txt")));
  EXPECT_EQ(contents(at("real.txt")), "new");
}

TEST_F(OutputFileTest, BadPlacesAreNamedInOneLine) {
  struct Case {
    std::string path;
    std::string message;
  };
  std::ofstream(at("plain")) << "x";
  const Case cases[] = {
      {at("missing/out.txt"),
       at("missing/out.txt") + ": folder " + at("missing") + " does not exist"},
      {at("plain/out.txt"), at("plain/out.txt") + ": " + at("plain") + " is not a folder"},
      {folder_.string(), folder_.string() + ": is a folder"},
      // The folder's part of the message is printable too.
      {at("\x1b[2J/out.txt"), folder_.string() + "/\\x1b[2J/out.txt: folder " + folder_.string() +
                                  "/\\x1b[2J does not exist"},
  };
  // Asking beforehand and opening must give the same words for the same path.
  for (const Case& c : cases) {
    EXPECT_EQ(outputPathProblem(c.path), c.message);
    try {
      OutputFile file(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const OutputError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // An empty string means no problem: a name not yet taken in an existing folder, the dash and a
  // device all pass.
  EXPECT_EQ(outputPathProblem(at("new.txt")), "");
  EXPECT_EQ(outputPathProblem("-"), "");
  EXPECT_EQ(outputPathProblem("/dev/null"), "");
}

TEST(OutputFile, AFullDeviceFailsAtCommitNamingTheReason) {
  OutputFile file("/dev/full");
  // The device opens normally and refuses the bytes when they are written. This line stands
  // outside the try block, so the error may come from commit only.
  file.write("bytes");
  try {
    file.commit();
    ADD_FAILURE() << "/dev/full took the bytes";
  } catch (const OutputError& error) {
    EXPECT_EQ(std::string(error.what()), "/dev/full: cannot be written (No space left on device)");
  }
}

}  // namespace
}  // namespace vex
