#include "layering.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace quorvel::layering {

namespace fs = std::filesystem;

namespace {

// Which project folders each checked layer may include.
const std::map<std::string, std::set<std::string>>& Allowed() {
  static const std::map<std::string, std::set<std::string>> allowed{
      {"core", {"core"}},
      {"entry", {"core", "entry"}},
      {"adjust", {"core", "adjust"}},
      {"coords", {"core", "coords"}},
      {"compute", {"core", "entry", "adjust", "coords", "compute"}},
      {"files", {"files"}},
      {"record", {"core", "files", "record"}},
      {"standard", {"standard"}},
      {"fieldbook", {"core", "entry", "standard", "fieldbook"}},
      {"report", {"core", "compute", "analysis", "standard", "fieldbook", "report"}},
      {"export", {"core", "compute", "analysis", "standard", "fieldbook", "report", "export"}},
      {"session",
       {"core", "entry", "coords", "compute", "analysis", "files", "record", "standard", "fieldbook", "report",
        "export", "session"}},
      {"layout", {"layout"}},
      {"analysis", {"core", "compute", "analysis"}},
  };
  return allowed;
}

// The project's folders, whether or not they exist yet: an include of
// record/ or report/ is a breach even before those folders are there.
const std::set<std::string>& KnownLayers() {
  static const std::set<std::string> layers{"core",   "entry",     "adjust", "coords",  "compute",
                                            "analysis", "files", "record", "standard", "fieldbook", "report",
                                            "export", "session", "layout", "console", "qt", "win32",  "web"};
  return layers;
}

bool IsSource(const fs::path& p) {
  static const std::set<std::string> extensions{".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp",
                                                ".c", ".cc", ".cpp", ".cxx"};
  return extensions.count(p.extension().string()) > 0;
}

std::string FirstComponent(const fs::path& p) { return p.empty() ? std::string() : p.begin()->string(); }

// <QWidget>, <QtCore/QString>, <qglobal.h>.
bool IsQtHeader(const std::string& name) {
  static const std::regex lower(R"(q[a-z0-9_]*\.h)");
  const std::string first = FirstComponent(fs::path(name));
  return (!first.empty() && first[0] == 'Q') || std::regex_match(name, lower);
}

// The folder under src that a project include lands in: "" for a system
// header, ".." for a path that leaves src.
std::string LandsIn(const fs::path& src, const fs::path& file, const std::string& name, bool quoted) {
  fs::path resolved;
  if (quoted && fs::exists(file.parent_path() / name)) {
    resolved = fs::weakly_canonical(file.parent_path() / name);
  } else if (KnownLayers().count(FirstComponent(fs::path(name))) > 0 || fs::exists(src / name)) {
    resolved = fs::weakly_canonical(src / name);
  } else if (quoted && name.find("..") != std::string::npos) {
    resolved = fs::weakly_canonical(file.parent_path() / name);
  } else {
    return {};
  }
  const fs::path relative = resolved.lexically_relative(fs::weakly_canonical(src));
  if (relative.empty() || FirstComponent(relative) == "..") return "..";
  return FirstComponent(relative);
}

}  // namespace

std::vector<std::string> Violations(const fs::path& src) {
  std::vector<std::string> found;
  static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& [layer, allowed] : Allowed()) {
    const fs::path folder = src / layer;
    if (!fs::is_directory(folder)) {
      found.push_back(layer + "/: the folder is missing");
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file);
      const std::string where = file.lexically_relative(src).generic_string();
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, include_line)) continue;
        const bool quoted = m[1] == "\"";
        const std::string name = m[2];
        const std::string at = where + ":" + std::to_string(number) + ": includes " + name;
        if (IsQtHeader(name)) {
          found.push_back(at + ", a Qt header");
          continue;
        }
        const std::string lands = LandsIn(src, file, name, quoted);
        if (lands.empty()) {
          if (quoted) found.push_back(at + ", which is no header of src/");
        } else if (lands == "..") {
          found.push_back(at + ", outside src/");
        } else if (allowed.count(lands) == 0) {
          found.push_back(at + ", of " + lands + "/, which " + layer + "/ may not include");
        }
      }
    }
  }
  return found;
}

}  // namespace quorvel::layering
