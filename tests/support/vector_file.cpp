#include "support/vector_file.h"

#include <fstream>
#include <stdexcept>

namespace qiv::test {
namespace {

std::string Trimmed(const std::string& text) {
  constexpr const char* kSpace = " \t\r";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::vector<VectorRecord> ReadVectors(const std::string& path) {
  std::ifstream file(path.starts_with('/') ? path : QIV_VECTORS_DIR "/" + path);
  std::vector<VectorRecord> records;
  std::string section;
  bool in_heading = false;
  bool in_record = false;

  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    line = Trimmed(line);
    if (line.starts_with('#')) continue;

    const size_t equals = line.find('=');
    if (line.starts_with('[')) {
      if (!in_heading) section = line.substr(1, line.size() - 2);
      in_heading = true;
      in_record = false;
    } else if (equals == std::string::npos) {
      in_record = false;
    } else {
      if (!in_record) records.push_back({path + ":" + std::to_string(number), section, {}});
      records.back().fields[Trimmed(line.substr(0, equals))] = Trimmed(line.substr(equals + 1));
      in_heading = false;
      in_record = true;
    }
  }

  if (records.empty()) throw std::runtime_error("no test vectors in " + path);
  return records;
}

}  // namespace qiv::test
