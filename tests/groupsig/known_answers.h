// The files that data/generate.gp writes, and the verifiers and signatures in them. The benchmark and the
// fuzzer use them too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "groupsig/verifier.h"
#include "support/vector_file.h"

namespace qiv::test {

inline constexpr char kFullSizeAnswers[] = "groupsig.rsp";
inline constexpr char kSmallCurveAnswers[] = "small_curves.rsp";

// The arguments for making a verifier and for verifying one signature with it. An empty one is passed as
// null.
struct VerifyCase {
  ZovaStatus Create(OwnedVerifier& verifier);
  ZovaStatus Verify(const OwnedVerifier& verifier) const;

  // The status of Create where that fails, else that of Verify.
  ZovaStatus Run();

  Bytes params, cert, key_list, signature_list, group_list;
  bool precompute = false;
  Bytes precomp;
  Bytes message, base_name, signature;
};

class KnownAnswers {
 public:
  explicit KnownAnswers(const std::string& file);

  // Throws when there is no such record.
  std::vector<VectorRecord> Section(std::string_view name) const;
  VectorRecord Group() const { return Section("Group").front(); }

  // A record of the section "Verify", set up to read the file's pairing values.
  VerifyCase Case(const VectorRecord& record) const;
  VerifyCase Case(std::string_view name) const;

 private:
  std::vector<VectorRecord> m_records;
};

}  // namespace qiv::test
