// The primitives beside the portable C code of Mbed TLS and BearSSL, on the same inputs.

#include <bearssl/bearssl.h>
#include <benchmark/benchmark.h>
#include <mbedtls/ecdsa.h>
#include <mbedtls/sha256.h>

#include <array>
#include <string>
#include <vector>

#include "comparison.h"
#include "crypto/aes_modes.h"
#include "crypto/ecdsa.h"
#include "crypto/sha256.h"

namespace qiv::bench {
namespace {

constexpr int kMessageSize = 16 * 1024;
constexpr std::array<uint8_t, 16> kAesKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Times `process` on one buffer that is changed in place, so that each iteration works on what the
// one before left there. The byte count adds a rate to the time in the report.
template <typename Process>
void MeasureThroughput(benchmark::State& state, Process process) {
  std::vector<uint8_t> message(kMessageSize, 'm');
  for (auto _ : state) {
    process(message.data());
    // The barrier makes the compiler finish its writes to memory in each iteration, although
    // nothing reads the last result.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kMessageSize);
}

void Sha256(benchmark::State& state) {
  // The digest overwrites the first 32 bytes of the message, so the next iteration hashes
  // different data.
  MeasureThroughput(state, [](uint8_t* message) { Sha256Digest(message, kMessageSize, message); });
}

void MbedTlsSha256(benchmark::State& state) {
  // The final 0 selects SHA-256; 1 would select SHA-224.
  MeasureThroughput(state, [](uint8_t* message) { mbedtls_sha256_ret(message, kMessageSize, message, 0); });
}

void Aes128Ctr(benchmark::State& state) {
  AesContext aes;
  // The key is set up before the timed loop, here and in the BearSSL counterpart, so only the
  // encryption is measured.
  AesInit(kAesKey.data(), 128, &aes);
  uint8_t counter[kAesBlockSize] = {};
  MeasureThroughput(state,
                    [&](uint8_t* data) { AesEncryptCtr(data, data, kMessageSize, &aes, counter, 32); });
}

void BearSslAes128Ctr(benchmark::State& state) {
  br_aes_big_ctr_keys aes;
  br_aes_big_ctr_init(&aes, kAesKey.data(), kAesKey.size());
  const uint8_t nonce[12] = {};
  // Each iteration starts at block 0 under the same nonce and so has the same key stream: one
  // iteration encrypts the buffer and the next restores it.
  MeasureThroughput(state, [&](uint8_t* data) { br_aes_big_ctr_run(&aes, nonce, 0, data, kMessageSize); });
}

// RFC 6979, appendix A.2.5: the message "sample" under P-256 and SHA-256.
constexpr int kCurveBits = 256;
// An array of characters rather than a string literal, so that sizeof gives the 6 signed bytes
// without a terminating zero.
constexpr uint8_t kSignedMessage[] = {'s', 'a', 'm', 'p', 'l', 'e'};
constexpr char kPublicX[] = "60FED4BA255A9D31C961EB74C6356D68C049B8923B61FA6CE669622E60F29FB6";
constexpr char kPublicY[] = "7903FE1008B8BC99A41AE9E95628BC64F2F1B20C2D7E9F5177A3C294D4462299";
constexpr char kSignatureR[] = "EFD48B2AACB6A8FD1140DD9CD45E81D69D2C877B56AAF991C34D0EA84EAF3716";
constexpr char kSignatureS[] = "F7CB1C942D657C41D436C7A1B6E29F65F3E900DBB9AFF4064DC4AB2F843ACDA8";

using Octets = std::array<uint8_t, kCurveBits / 8>;

Octets SignedDigest() {
  Octets digest;
  Sha256Digest(kSignedMessage, sizeof kSignedMessage, digest.data());
  return digest;
}

// Reads two digits for each octet, so the string must hold 64 of them: "60FE..." gives 0x60 and
// then 0xFE.
Octets FromHex(const std::string& hex) {
  Octets octets;
  for (size_t i = 0; i < octets.size(); ++i) {
    octets[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  }
  return octets;
}

// Digest, coordinates and signature halves all pass through here and get the same width, that of
// the curve. The number lives in a byte buffer, which must be sized and initialised before the
// octets are loaded.
std::vector<uint8_t> MakeNumber(const Octets& octets) {
  std::vector<uint8_t> number(BigNumBytes(WordsForBits(kCurveBits)));
  BigNumInit(WordsForBits(kCurveBits), number.data());
  BigNumFromOctets(octets.data(), static_cast<int>(octets.size()), number.data());
  return number;
}

// Asks for the size of the context first, then initialises it, gives it the constants of P-256 and
// only then adds the public key, because setting the point takes the curve as well.
std::vector<uint8_t> MakeCurveWithPublicKey() {
  uint32_t size = 0;
  EcCurveContextSize(kCurveBits, &size);
  std::vector<uint8_t> curve(size);
  EcCurveInit(kCurveBits, curve.data());
  EcCurveSetStandard(EC_CURVE_SECP256R1, curve.data());

  std::vector<uint8_t> key(EcPointBytes(kCurveBits));
  EcPointInit(kCurveBits, key.data());
  // Both temporary numbers live until the end of this statement, so their pointers hold for the
  // whole call.
  EcPointSet(MakeNumber(FromHex(kPublicX)).data(), MakeNumber(FromHex(kPublicY)).data(), key.data(),
             curve.data());
  // There is no private key, as verifying needs only the public point.
  EcKeyPairSet(nullptr, key.data(), true, curve.data());
  return curve;
}

void P256Verify(benchmark::State& state) {
  std::vector<uint8_t> curve = MakeCurveWithPublicKey();
  const std::vector<uint8_t> digest = MakeNumber(SignedDigest());
  const std::vector<uint8_t> r = MakeNumber(FromHex(kSignatureR));
  const std::vector<uint8_t> s = MakeNumber(FromHex(kSignatureS));

  // Starts as a refusal, so that a verification which leaves the result untouched is reported as
  // an error. The check after the loop sees the result of the last iteration.
  EcResult result = EC_INVALID_SIGNATURE;
  for (auto _ : state) EcdsaVerify(digest.data(), r.data(), s.data(), &result, curve.data());
  if (result != EC_VALID) state.SkipWithError("the signature was refused");
}

// Ties a C struct of Mbed TLS to a scope: its init function runs on construction and its free
// function on every way out. Because it derives from the struct, its address can go straight to
// the library. Copying is barred, since two copies would free the same memory.
template <typename T, void (*kInit)(T*), void (*kFree)(T*)>
struct MbedTlsObject : T {
  MbedTlsObject() { kInit(this); }
  MbedTlsObject(const MbedTlsObject&) = delete;
  ~MbedTlsObject() { kFree(this); }
};

void MbedTlsP256Verify(benchmark::State& state) {
  MbedTlsObject<mbedtls_ecp_keypair, mbedtls_ecp_keypair_init, mbedtls_ecp_keypair_free> key;
  MbedTlsObject<mbedtls_mpi, mbedtls_mpi_init, mbedtls_mpi_free> r, s;
  mbedtls_ecp_group_load(&key.grp, MBEDTLS_ECP_DP_SECP256R1);
  mbedtls_ecp_point_read_string(&key.Q, 16, kPublicX, kPublicY);
  mbedtls_mpi_read_string(&r, 16, kSignatureR);
  mbedtls_mpi_read_string(&s, 16, kSignatureS);
  const Octets digest = SignedDigest();

  // Mbed TLS answers 0 for a valid signature, so any other starting value stands for failure until
  // a call has succeeded.
  int error = -1;
  for (auto _ : state) error = mbedtls_ecdsa_verify(&key.grp, digest.data(), digest.size(), &key.Q, &r, &s);
  if (error != 0) state.SkipWithError("the signature was refused");
}

BENCHMARK(Sha256)->Unit(benchmark::kMicrosecond);
BENCHMARK(MbedTlsSha256)->Unit(benchmark::kMicrosecond);
BENCHMARK(Aes128Ctr)->Unit(benchmark::kMicrosecond);
BENCHMARK(BearSslAes128Ctr)->Unit(benchmark::kMicrosecond);
BENCHMARK(P256Verify)->Unit(benchmark::kMicrosecond);
BENCHMARK(MbedTlsP256Verify)->Unit(benchmark::kMicrosecond);

const Comparison kComparisons[] = {
    {"Sha256", "MbedTlsSha256", 0.9},
    {"Aes128Ctr", "BearSslAes128Ctr", 0.9},
    {"P256Verify", "MbedTlsP256Verify", 1.0},
};

}  // namespace
}  // namespace qiv::bench
