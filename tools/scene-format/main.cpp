// Puts scene files in their one layout (see SceneFormat.h), in place.
//   zamborra-scene-format assets/scenes/*.json          rewrites the files
//   zamborra-scene-format --check assets/scenes/*.json  lists the files not in the layout, exit 1 if any
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "SceneFormat.h"

// Collects the arguments before touching a file, so a wrong option changes nothing and --check may
// stand after the names. A file that fails does not stop the rest; the exit status keeps the worst
// outcome, 2 for errors over 1 for files out of layout.
int main(int argc, char** argv) {
  bool check = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check")
      check = true;
    else if (arg == "--help" || arg.starts_with("-")) {
      std::cout << "Usage: zamborra-scene-format [--check] FILE...\n"
                   "  Rewrites scene files (assets/scenes/*.json) in their one layout; with --check only\n"
                   "  lists the files that are not in it (exit 1). From the build: make scene-format.\n";
      return arg == "--help" ? 0 : 2;
    } else {
      files.push_back(arg);
    }
  }
  int status = 0;
  for (const std::string& file : files) {
    std::ifstream in(file);
    if (!in) {
      std::cerr << file << ": cannot open the file\n";
      status = 2;
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string formatted;
    try {
      // The file is opened for writing only after this succeeds, so invalid JSON leaves it as it
      // was.
      formatted = zamborra::tools::FormatSceneText(text.str());
    } catch (const std::exception& e) {
      std::cerr << file << ": not valid JSON (" << e.what() << ")\n";
      status = 2;
      continue;
    }
    // A file already in the layout is not rewritten and keeps its modification time.
    if (formatted == text.str()) continue;
    if (check) {
      std::cout << file << "\n";
      // An earlier 2 stands, so a layout difference does not hide an error.
      if (status == 0) status = 1;
    } else if (!(std::ofstream(file, std::ios::trunc) << formatted)) {
      std::cerr << file << ": cannot write the file\n";
      status = 2;
    }
  }
  return status;
}
