// inputs_test.cpp — the walk of files and directories: order, names, links, loops and what
// cannot be read.
#include "inputs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using batch::InputKind;

// A fresh directory tree, removed at the end of the test.
class Tree : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vortanik_walk_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Path(const std::string &relative) const { return root_ + "/" + relative; }
  void File(const std::string &relative) {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    std::ofstream(Path(relative)) << "[IBIS Ver] 2.1\n";
  }
  void Dir(const std::string &relative) { fs::create_directories(Path(relative)); }
  void Link(const std::string &target, const std::string &relative) {
    fs::create_symlink(target, Path(relative));
  }

  // The inputs as "kind path [note]" lines, paths relative to the tree.
  std::vector<std::string> Walk(const std::vector<std::string> &paths, std::FILE *list = nullptr,
                                bool standalone = false) {
    std::vector<std::string> out;
    for (const batch::Input &input : batch::CollectInputs(paths, list, standalone)) {
      std::string path = input.path;
      if (path.rfind(root_ + "/", 0) == 0) path = path.substr(root_.size() + 1);
      const char *kind = input.kind == InputKind::file         ? "file"
                         : input.kind == InputKind::unreadable ? "unreadable"
                                                               : "skipped";
      std::string note = input.note;
      for (size_t at; (at = note.find(root_ + "/")) != std::string::npos;) {
        note.erase(at, root_.size() + 1);
      }
      out.push_back(std::string(kind) + " " + path + (note.empty() ? "" : " [" + note + "]"));
    }
    return out;
  }

  std::string root_;
};

TEST_F(Tree, DirectoryGivesItsIbsFilesAtAnyDepthInByteOrderOfTheirPaths) {
  // By path, "a-b.ibs" < "a.ibs" < "a/x.ibs" ('-' '.' '/'), and upper case before lower case;
  // a walk that sorted names level by level would put a/x.ibs first.
  for (const char *name : {"a.ibs", "a-b.ibs", "B.IBS", "x.Ibs", "a/x.ibs", "a/deep/er/y.iBs",
                           "notes.txt", "x.ibsx", "y.ibs.bak", "ibs", ".ibs"}) {
    File(std::string("lib/") + name);
  }
  Dir("lib/empty_inside");
  EXPECT_EQ(Walk({Path("lib")}),
            (std::vector<std::string>{"file lib/.ibs", "file lib/B.IBS", "file lib/a-b.ibs",
                                      "file lib/a.ibs", "file lib/a/deep/er/y.iBs",
                                      "file lib/a/x.ibs", "file lib/x.Ibs"}));
  // A trailing separator is not doubled.
  EXPECT_EQ(Walk({Path("lib/a/")}),
            (std::vector<std::string>{"file lib/a/deep/er/y.iBs", "file lib/a/x.ibs"}));
}

TEST_F(Tree, ChecksOfLaterVersionsAlsoTakeBoardAndSetFilesFromADirectory) {
  for (const char *name : {"a.ibs", "b.ebd", "c.IMS", "sets/d.ims", "e.Ebd", "f.ami", "g.ebdx",
                           "ebd", "h.pkg"}) {
    File(std::string("lib/") + name);
  }
  Link("b.ebd", "lib/link.ebd");
  EXPECT_EQ(Walk({Path("lib")}, nullptr, true),
            (std::vector<std::string>{"file lib/a.ibs", "file lib/b.ebd", "file lib/c.IMS",
                                      "file lib/e.Ebd", "file lib/link.ebd",
                                      "file lib/sets/d.ims"}));
  // Checked as the program checks, a walk takes .ibs files only.
  EXPECT_EQ(Walk({Path("lib")}), (std::vector<std::string>{"file lib/a.ibs"}));
}

TEST_F(Tree, LinksAreFollowedAndEachDirectoryWalkedOnce) {
  File("lib/sub/s.ibs");
  Link("..", "lib/sub/up");  // back to lib: a loop
  Link("sub", "lib/link");   // a second way into sub, walked first ("link" < "sub")
  Link("sub/s.ibs", "lib/t.ibs");
  Link("none.ibs", "lib/dangling.ibs");
  Link("none", "lib/dangling");  // no .ibs name: passed over
  Link("loop2.ibs", "lib/loop1.ibs");
  Link("loop1.ibs", "lib/loop2.ibs");
  Link("dirloop2", "lib/dirloop1");
  Link("dirloop1", "lib/dirloop2");
  EXPECT_EQ(Walk({Path("lib"), Path("lib/sub")}),
            (std::vector<std::string>{
                "unreadable lib/dangling.ibs [cannot read: No such file or directory]",
                "skipped lib/dirloop1 [symbolic link loop: Too many levels of symbolic links]",
                "skipped lib/dirloop2 [symbolic link loop: Too many levels of symbolic links]",
                "file lib/link/s.ibs",
                "skipped lib/link/up [symbolic link loop: leads back to lib]",
                "unreadable lib/loop1.ibs [cannot read: Too many levels of symbolic links]",
                "unreadable lib/loop2.ibs [cannot read: Too many levels of symbolic links]",
                "skipped lib/sub [already walked as lib/link]",
                "file lib/t.ibs",
                "skipped lib/sub [already walked as lib/link]",
            }));
}

TEST_F(Tree, NamedPathsAreLeftToTheCheckerUnlessTheyCannotBeOpenedSafely) {
  Dir("empty");
  File("notes.txt");
  ASSERT_EQ(mkfifo(Path("pipe.ibs").c_str(), 0600), 0);
  Dir("lib");
  ASSERT_EQ(mkfifo(Path("lib/p.IBS").c_str(), 0600), 0);
  File("lib/x.ibs");
  EXPECT_EQ(Walk({Path("missing"), Path("notes.txt"), Path("empty"), Path("pipe.ibs"), Path("lib"),
                  Path("notes.txt/x.ibs")}),
            (std::vector<std::string>{
                "file missing",  // the checker may find missing.ibs, or say it cannot
                "file notes.txt",
                "skipped empty [no file named .ibs in this directory]",
                "unreadable pipe.ibs [not a regular file]",
                "unreadable lib/p.IBS [not a regular file]",
                "file lib/x.ibs",
                "file notes.txt/x.ibs",
            }));
}

TEST_F(Tree, DashReadsPathsFromTheListInItsPlace) {
  File("a.ibs");
  File("d/b.ibs");
  const std::string list = Path("a.ibs") + "\n\n" + Path("d") + "\n" + Path("a.ibs");  // no last \n
  std::FILE *file = fmemopen(const_cast<char *>(list.data()), list.size(), "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Walk({Path("d/b.ibs"), "-", Path("a.ibs")}, file),
            (std::vector<std::string>{"file d/b.ibs", "file a.ibs", "file d/b.ibs", "file a.ibs",
                                      "file a.ibs"}));
  std::fclose(file);
}

}  // namespace
