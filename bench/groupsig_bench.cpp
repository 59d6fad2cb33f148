// The pairing and the group-signature verifier on 256-bit curves, measured in P-256 verifications of Mbed
// TLS.

#include <benchmark/benchmark.h>

#include "comparison.h"
#include "groupsig/factories.h"
#include "groupsig/known_answers.h"

namespace qiv::bench {
namespace {

test::VerifyCase SignatureWithoutLists() {
  return test::KnownAnswers(test::kFullSizeAnswers).Case("random base");
}

void TatePairing(benchmark::State& state) {
  OwnedVerifier verifier;
  if (SignatureWithoutLists().Create(verifier) != ZOVA_OK) {
    return state.SkipWithError("the group was refused");
  }
  const ZovaParamsContext& params = verifier->params;
  const Owned<PFXQElement> value = ZovaGtElementCreate(nullptr, 0, params.gt_field);

  // The verifier already holds the value of this pairing as e_h2_w, so the result can be compared
  // with it after the loop, outside the timing.
  for (auto _ : state) PairingCompute(verifier->key.h2, verifier->key.w, value, params.pairing);

  CompareResult result{};
  PFXQElementCompare(value, verifier->e_h2_w, &result, params.gt_field);
  if (result != CompareResult::Equal) state.SkipWithError("the value is not the known one");
}

void GroupSignatureVerify(benchmark::State& state) {
  test::VerifyCase signature = SignatureWithoutLists();
  OwnedVerifier verifier;
  if (signature.Create(verifier) != ZOVA_OK) return state.SkipWithError("the group was refused");

  // Starts as a failure, so that only a verification that succeeds can leave ZOVA_OK. The check
  // sees the status of the last iteration.
  ZovaStatus status = ZOVA_E_FAILED;
  for (auto _ : state) status = signature.Verify(verifier);
  if (status != ZOVA_OK) state.SkipWithError("the signature was refused");
}

BENCHMARK(TatePairing)->Unit(benchmark::kMicrosecond);
BENCHMARK(GroupSignatureVerify)->Unit(benchmark::kMicrosecond);

// The peer is registered in crypto_bench.cpp and is found by its name when the report is printed.
// A target of 1/10 lets a pairing take as long as ten P-256 verifications: if one takes 300 us, up
// to 3000 us. For the group signature it is sixty.
const Comparison kComparisons[] = {
    {"TatePairing", "MbedTlsP256Verify", 1.0 / 10},
    {"GroupSignatureVerify", "MbedTlsP256Verify", 1.0 / 60},
};

}  // namespace
}  // namespace qiv::bench
