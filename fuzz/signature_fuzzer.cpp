// Makes a verifier from revocation lists and checks a signature with it. An input is the fields of kFields,
// each behind a 16-bit length. Where it has no parameters or certificate of its own it gets those of the
// small curves, whose arithmetic is quick; under them, nothing may pass for a message that the known signer
// did not sign.

#include <cstdlib>
#include <fstream>
#include <string>

#include "groupsig/known_answers.h"
#include "groupsig/revocation_list.h"

namespace qiv::test {
namespace {

constexpr Bytes VerifyCase::*kFields[] = {
    &VerifyCase::signature,      &VerifyCase::message,    &VerifyCase::base_name, &VerifyCase::key_list,
    &VerifyCase::signature_list, &VerifyCase::group_list, &VerifyCase::params,    &VerifyCase::cert,
};

const VerifyCase& KnownGroup() {
  static const VerifyCase known = KnownAnswers(kSmallCurveAnswers).Case("random base");
  return known;
}

void WriteSeed(const std::string& name, const VerifyCase& c) {
  std::ofstream file(QIV_CORPUS_DIR "/" + name, std::ios::binary);
  for (const auto field : kFields) {
    Bytes bytes(sizeof(uint16_t) + (c.*field).size());
    ByteWriter writer(bytes);
    writer.U16(static_cast<uint16_t>((c.*field).size()));
    writer.Bytes(c.*field);
    file << std::string(bytes.begin(), bytes.end());
  }
}

void WriteSeeds() {
  const KnownAnswers small(kSmallCurveAnswers);
  for (const VectorRecord& record : small.Section("Verify")) {
    VerifyCase c = small.Case(record);
    c.params.clear();
    c.cert.clear();
    WriteSeed(record.Text("Name"), c);
  }
  WriteSeed("small parameters", small.Case("other signers revoked"));
  WriteSeed("full-size parameters", KnownAnswers(kFullSizeAnswers).Case("named base"));
}

// The verifier trusts a list to be as long as its count says. What lies beyond is cut off, for ASan to guard.
template <typename List>
bool FitToCount(Bytes& list) {
  if (list.empty()) return true;
  if (list.size() < List::kHeadSize) return false;
  const size_t size = List(list.data()).Size();
  if (size > list.size()) return false;
  list = Bytes(list.data(), list.data() + size);
  return true;
}

void Fuzz(ByteView input) {
  VerifyCase c;
  ByteReader reader(input);
  for (const auto field : kFields) {
    const ByteView bytes = reader.Bytes(reader.U16());
    (c.*field).assign(bytes.begin(), bytes.end());
  }
  if (!FitToCount<ZovaPrivRevList>(c.key_list) || !FitToCount<ZovaSigRevList>(c.signature_list) ||
      !FitToCount<ZovaGroupRevList>(c.group_list)) {
    return;
  }

  const VerifyCase& known = KnownGroup();
  c.precompute = c.params.size() == kZovaParamsBlobSize && c.cert.size() == kZovaGroupCertBlobSize;
  if (c.precompute) {
    c.Run();
    return;
  }
  c.params = known.params;
  c.cert = known.cert;
  c.precomp = known.precomp;
  if (c.Run() == ZOVA_OK && c.message != known.message) std::abort();
}

}  // namespace
}  // namespace qiv::test

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qiv::test::WriteSeeds();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qiv::test::Fuzz({data, size});
  return 0;
}
