// Replays inputs through a fuzz target without libFuzzer, as an ordinary
// test: every file in the folders named on the command line, once each. A file
// ending in .hex holds its bytes as hexadecimal text ('#' starts a comment).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/d88_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::uint8_t> FromHex(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    // Two digits a byte, words of any length: "0a 1b" as `xxd -p` writes "0a1b".
    for (std::string word; words >> word;) {
      for (std::size_t at = 0; at + 1 < word.size(); at += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(word.substr(at, 2), nullptr, 16)));
      }
    }
  }
  return bytes;
}

std::vector<std::uint8_t> Load(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes = d88test::ReadFile(path);
  if (path.extension() == ".hex") return FromHex(std::string(bytes.begin(), bytes.end()));
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  std::set<std::filesystem::path> inputs;  // a fixed order, run after run
  for (int i = 1; i < argc; ++i) {
    // A missing folder is a broken checkout or build, not an empty corpus.
    if (!std::filesystem::is_directory(argv[i])) {
      std::fprintf(stderr, "no folder %s\n", argv[i]);
      return 1;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i])) {
      if (entry.is_regular_file() && entry.path().filename() != "README.md") inputs.insert(entry.path());
    }
  }
  for (const auto& path : inputs) {
    const std::vector<std::uint8_t> bytes = Load(path);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  }
  std::fprintf(stderr, "replayed %zu inputs\n", inputs.size());
  return inputs.empty() ? 1 : 0;
}
