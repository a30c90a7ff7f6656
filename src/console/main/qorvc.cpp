// qorvc: runs a saved method list over files from the command line.
#include <fmt/core.h>

#include <string_view>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    if (arg != "-h" && arg != "--help" && arg != "/?" && arg != "/h") {
      fmt::print(stderr, "Error: unknown option {}\n", arg);
      return 2;
    }
  }
  fmt::print("qorvc {}: batch file renamer (console)\n\nUsage: qorvc [options]\n  -h, --help  show this help\n",
             QORV_VERSION);
  return 0;
}
