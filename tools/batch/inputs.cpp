// inputs.cpp — the walk of the paths named on the command line.
//
// Directories are read whole and their names sorted before anything in them is looked at, so
// the walk (and with it which of two links to one directory is walked, and which is reported)
// does not depend on the order the file system lists entries in.
#include "inputs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace batch {

namespace {

struct DirectoryId {
  dev_t dev;
  ino_t ino;
  bool operator<(const DirectoryId &other) const {
    return dev != other.dev ? dev < other.dev : ino < other.ino;
  }
  bool operator==(const DirectoryId &other) const { return dev == other.dev && ino == other.ino; }
};

std::string Join(const std::string &directory, const char *name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string SystemReason(int error) { return std::strerror(error); }

class Walker {
 public:
  Walker(std::vector<Input> &inputs, bool standalone) : inputs_(inputs), standalone_(standalone) {}

  // One path as the command line or the list names it.
  void Named(const std::string &path) {
    if (path.find('\0') != std::string::npos) {
      inputs_.push_back({path, InputKind::unreadable, "the name holds a NUL byte"});
      return;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
      // A name that cannot be looked at may still be found by the checker's own name rules
      // (".ibs" appended, other cases tried); if not, it says why in the program's words.
      inputs_.push_back({path, InputKind::file, ""});
      return;
    }
    if (S_ISDIR(info.st_mode)) {
      const DirectoryId id{info.st_dev, info.st_ino};
      if (auto seen = walked_.find(id); seen != walked_.end()) {
        inputs_.push_back({path, InputKind::skipped, "already walked as " + seen->second});
        return;
      }
      walked_.emplace(id, path);
      std::vector<Input> found;
      Directory(path, id, found);
      if (found.empty()) {
        inputs_.push_back({path, InputKind::skipped, "no file named .ibs in this directory"});
        return;
      }
      std::sort(found.begin(), found.end(),
                [](const Input &a, const Input &b) { return a.path < b.path; });
      for (Input &input : found) inputs_.push_back(std::move(input));
      return;
    }
    if (!S_ISREG(info.st_mode) && Wanted(path)) {
      inputs_.push_back({path, InputKind::unreadable, "not a regular file"});
      return;
    }
    inputs_.push_back({path, InputKind::file, ""});
  }

 private:
  // Adds what the directory holds, at any depth, to `found`.
  void Directory(const std::string &path, const DirectoryId &id, std::vector<Input> &found) {
    std::vector<std::pair<std::string, unsigned char>> names;  // with the entry's type
    DIR *directory = opendir(path.c_str());
    if (directory == nullptr) {
      found.push_back(
          {path, InputKind::unreadable, "cannot read directory: " + SystemReason(errno)});
      return;
    }
    for (;;) {
      errno = 0;
      const dirent *entry = readdir(directory);
      if (entry == nullptr) {
        if (errno != 0) {
          found.push_back(
              {path, InputKind::unreadable, "cannot read directory: " + SystemReason(errno)});
        }
        break;
      }
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      names.emplace_back(entry->d_name, entry->d_type);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());

    chain_.emplace_back(id, path);
    for (const auto &[name, type] : names) {
      const std::string child = Join(path, name.c_str());
      // A regular file (not a link) named otherwise is passed over, and one named .ibs taken,
      // without asking the file system again: in a large library most entries are such files.
      if (type == DT_REG) {
        if (Wanted(name)) found.push_back({child, InputKind::file, ""});
        continue;
      }
      struct stat info;
      if (stat(child.c_str(), &info) != 0) {
        // A dangling link is passed over unless its name says it was meant to be checked; a
        // link that leads round in a circle is reported whatever its name.
        const int error = errno;
        if (Wanted(name)) {
          found.push_back({child, InputKind::unreadable, "cannot read: " + SystemReason(error)});
        } else if (error == ELOOP) {
          found.push_back(
              {child, InputKind::skipped, "symbolic link loop: " + SystemReason(error)});
        }
        continue;
      }
      if (S_ISDIR(info.st_mode)) {
        const DirectoryId childId{info.st_dev, info.st_ino};
        auto ancestor = std::find_if(chain_.begin(), chain_.end(),
                                     [&](const auto &link) { return link.first == childId; });
        if (ancestor != chain_.end()) {
          found.push_back(
              {child, InputKind::skipped, "symbolic link loop: leads back to " + ancestor->second});
        } else if (auto seen = walked_.find(childId); seen != walked_.end()) {
          found.push_back({child, InputKind::skipped, "already walked as " + seen->second});
        } else {
          walked_.emplace(childId, child);
          Directory(child, childId, found);
        }
      } else if (Wanted(name)) {
        if (S_ISREG(info.st_mode)) {
          found.push_back({child, InputKind::file, ""});
        } else {
          found.push_back({child, InputKind::unreadable, "not a regular file"});
        }
      }
    }
    chain_.pop_back();
  }

  // A file the walk takes: an .ibs file, and with checks of later versions also a board
  // description or interconnect model set file, which such a check takes alone.
  bool Wanted(const std::string &name) const {
    return HasIbsSuffix(name) || (standalone_ && HasStandaloneSuffix(name));
  }

  std::vector<Input> &inputs_;
  const bool standalone_;
  std::map<DirectoryId, std::string> walked_;               // with the path first walked
  std::vector<std::pair<DirectoryId, std::string>> chain_;  // the directories being walked
};

}  // namespace

bool HasIbsSuffix(const std::string &name) {
  if (name.size() < 4) return false;
  const char *tail = name.c_str() + name.size() - 4;
  return tail[0] == '.' && (tail[1] | 0x20) == 'i' && (tail[2] | 0x20) == 'b' &&
         (tail[3] | 0x20) == 's';
}

bool HasStandaloneSuffix(const std::string &name) {
  if (name.size() < 4) return false;
  const char *tail = name.c_str() + name.size() - 4;
  if (tail[0] != '.') return false;
  const char a = static_cast<char>(tail[1] | 0x20), b = static_cast<char>(tail[2] | 0x20),
             c = static_cast<char>(tail[3] | 0x20);
  return (a == 'e' && b == 'b' && c == 'd') || (a == 'i' && b == 'm' && c == 's');
}

std::vector<Input> CollectInputs(const std::vector<std::string> &paths, std::FILE *list,
                                 bool standalone) {
  std::vector<Input> inputs;
  Walker walker(inputs, standalone);
  for (const std::string &path : paths) {
    if (path != "-") {
      walker.Named(path);
      continue;
    }
    char *line = nullptr;
    size_t room = 0;
    ssize_t length;
    while ((length = getline(&line, &room, list)) >= 0) {
      if (length > 0 && line[length - 1] == '\n') length--;
      if (length > 0) walker.Named(std::string(line, static_cast<size_t>(length)));
    }
    std::free(line);
  }
  return inputs;
}

}  // namespace batch
