// Reads the published test vectors of python3-cryptography-vectors, which are in NIST's response-file format.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/hex.h"

namespace qiv::test {

// A run of "name = value" lines. Asking for a name that it lacks throws.
struct VectorRecord {
  std::string origin;   // file and line, for SCOPED_TRACE
  std::string section;  // the first of the latest run of "[...]" lines, without its brackets
  std::map<std::string, std::string, std::less<>> fields;

  bool Has(std::string_view name) const { return fields.contains(name); }
  const std::string& Text(const std::string& name) const { return fields.at(name); }
  Bytes Hex(const std::string& name) const { return FromHex(Text(name)); }
  int Number(const std::string& name) const { return std::stoi(Text(name)); }
};

// `path` is absolute, or relative to the package, such as "CMAC/nist-800-38b-aes128.txt". A file that is
// missing or holds no record throws, so a loop over the result always tests something.
std::vector<VectorRecord> ReadVectors(const std::string& path);

}  // namespace qiv::test
