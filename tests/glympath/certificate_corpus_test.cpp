// The parser against real certificates, with OpenSSL as the reference.
#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "glympath/x509/certificate.h"
#include "support/hex.h"

namespace qiv::test {
namespace {

struct Sample {
  std::string origin;
  Bytes der;
};

// Every block of a PEM file, or else the file as it is. Revocation lists and requests come along as bad
// input.
void AddSamples(const std::filesystem::path& path, std::vector<Sample>& samples) {
  std::ifstream file(path, std::ios::binary);
  const Bytes content(std::istreambuf_iterator<char>(file), {});
  const std::unique_ptr<BIO, decltype(&BIO_free)> pem(
      BIO_new_mem_buf(content.data(), static_cast<int>(content.size())), BIO_free);

  const size_t count_before = samples.size();
  char* name = nullptr;
  char* header = nullptr;
  uint8_t* der = nullptr;
  long length = 0;
  while (PEM_read_bio(pem.get(), &name, &header, &der, &length)) {
    samples.push_back({path, Bytes(der, der + length)});
    for (void* memory : std::initializer_list<void*>{name, header, der}) OPENSSL_free(memory);
  }
  if (samples.size() == count_before) samples.push_back({path, content});
}

std::vector<Sample> ReadCorpus() {
  std::vector<Sample> samples;
  for (const char* folder : {"/usr/share/ca-certificates", QIV_VECTORS_DIR "/x509"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.is_regular_file()) AddSamples(entry.path(), samples);
    }
  }
  return samples;
}

UniqueX509ParseResult Parse(const Bytes& der) {
  UniqueX509ParseResult result;
  X509ParseCertificate(der.data(), static_cast<uint32_t>(der.size()), &result);
  return result;
}

std::string RsaNumber(const EVP_PKEY* key, const char* name) {
  BIGNUM* number = nullptr;
  if (!EVP_PKEY_get_bn_param(key, name, &number)) return "not an RSA key";
  Bytes bytes(BN_num_bytes(number));
  BN_bn2bin(number, bytes.data());
  BN_free(number);
  return ToHex(bytes);
}

TEST(CertificateCorpus, AnAcceptedRsaKeyIsTheOneOpenSslReads) {
  int compared = 0;
  for (const Sample& sample : ReadCorpus()) {
    const UniqueX509ParseResult parsed = Parse(sample.der);
    const X509RsaPublicKey* const key = parsed ? parsed->certificate->RsaPublicKey() : nullptr;
    const uint8_t* cursor = sample.der.data();
    const std::unique_ptr<X509, decltype(&X509_free)> reference(
        key ? d2i_X509(nullptr, &cursor, static_cast<long>(sample.der.size())) : nullptr, X509_free);
    if (!reference) continue;

    const EVP_PKEY* const expected = X509_get0_pubkey(reference.get());
    EXPECT_EQ(ToHex(key->Modulus()), RsaNumber(expected, OSSL_PKEY_PARAM_RSA_N)) << sample.origin;
    EXPECT_EQ(ToHex(key->Exponent()), RsaNumber(expected, OSSL_PKEY_PARAM_RSA_E)) << sample.origin;
    ++compared;
  }
  EXPECT_GT(compared, 400) << "most of the corpus is plain RSA certificates";
}

// A certificate that is merely cut is refused at its first header. With that header corrected, the cut is met
// further in.
TEST(CertificateCorpus, EveryTruncationIsRefusedOrParsedWithinBounds) {
  constexpr size_t kHeaderSize = 4;
  constexpr size_t kSampleStride = 16;

  size_t accepted = 0;
  for (const Sample& sample : ReadCorpus()) {
    const UniqueX509ParseResult whole = Parse(sample.der);
    if (!whole || accepted++ % kSampleStride != 0) continue;

    for (size_t size = 1; size < whole->certificate_length; ++size) {
      Bytes cut(sample.der.begin(), sample.der.begin() + size);
      ASSERT_EQ(Parse(cut), nullptr) << sample.origin << " cut to " << size;
      if (size < kHeaderSize) continue;
      StoreBigEndian(&cut[2], static_cast<uint16_t>(size - kHeaderSize));
      ASSERT_TRUE(!Parse(cut) || size > kHeaderSize + whole->tbs.size())
          << sample.origin << " cut to " << size;
    }
  }
  EXPECT_GT(accepted, 0u);
}

}  // namespace
}  // namespace qiv::test
