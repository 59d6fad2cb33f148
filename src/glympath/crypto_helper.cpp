#include "glympath/crypto_helper.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace qiv {
namespace {

constexpr DWORD kSessionKeyBits = 128;
constexpr DWORD kKeyBitsShift = 16;  // CryptGenKey takes the length in the upper half of its flags

// A final encryption appends a block of padding.
constexpr DWORD kPaddedBlockSize = 2 * CryptoHelper::kBlockSize;

constexpr uint8_t kCmacPolynomial = 0x87;
constexpr uint8_t kCmacPaddingStart = 0x80;

// What CryptExportKey puts before the bytes of a PLAINTEXTKEYBLOB.
struct PlaintextKeyHeader {
  BLOBHEADER blob;
  DWORD key_length;
};
static_assert(sizeof(PlaintextKeyHeader) == 12);

HRESULT CryptoApiFailure(const char* call_name) {
  const DWORD error = CryptoHelper::LogError(call_name);
  return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

HRESULT CngFailure(const char* call_name) {
  CryptoHelper::LogError(call_name);
  return E_FAIL;
}

std::vector<uint8_t> Concatenate(std::initializer_list<ByteView> parts) {
  std::vector<uint8_t> whole;
  for (const ByteView part : parts) whole.insert(whole.end(), part.begin(), part.end());
  return whole;
}

DWORD SizeOf(ByteView bytes) {
  return static_cast<DWORD>(bytes.size());
}

// Multiplies by x in GF(2^128), which leads from one CMAC subkey to the next.
SecretArray<CryptoHelper::kBlockSize> Double(const SecretArray<CryptoHelper::kBlockSize>& block) {
  SecretArray<CryptoHelper::kBlockSize> doubled;
  for (size_t i = 0; i + 1 < block.size(); ++i) {
    doubled[i] = static_cast<uint8_t>(block[i] << 1 | block[i + 1] >> 7);
  }
  doubled.back() = static_cast<uint8_t>(block.back() << 1 ^ (block.front() >> 7) * kCmacPolynomial);
  return doubled;
}

HRESULT ReleaseProviderContext(HCRYPTPROV provider) {
  return CryptReleaseContext(provider, 0) ? S_OK : CryptoApiFailure("CrytpReleaseContext");
}

}  // namespace

void CryptoHelper::CloseCngAlgorithm(BCRYPT_ALG_HANDLE algorithm) {
  BCryptCloseAlgorithmProvider(algorithm, 0);
}

void CryptoHelper::DestroyCngKey(BCRYPT_KEY_HANDLE key) {
  if (!BCRYPT_SUCCESS(BCryptDestroyKey(key))) LogError("BCryptDestroyKey");
}

void CryptoHelper::ReleaseContext(HCRYPTPROV provider) {
  ReleaseProviderContext(provider);
}

void CryptoHelper::DestroyKey(HCRYPTKEY key) {
  if (!CryptDestroyKey(key)) LogError("CryptDestroyKey");
}

// The owners release the rest, as Cleanup does. A provider that has refused to be released stays acquired:
// its failure has been reported, and asking again would report it twice.
CryptoHelper::~CryptoHelper() {
  if (m_providerRefused) m_provider.release();
}

HRESULT CryptoHelper::Initialize(const uint8_t* modulus, uint32_t modulus_length, const uint8_t* exponent,
                                 uint32_t exponent_length) {
  if (!modulus || modulus_length == 0 || exponent_length == 0) return E_INVALIDARG;
  if (m_mode == CryptoMode::Cng && !exponent) return E_INVALIDARG;

  m_providerRefused = false;  // a provider kept from before is asked again as the new one takes its place
  if (!CryptAcquireContextA(Out(m_provider), nullptr, nullptr, PROV_RSA_AES,
                            CRYPT_VERIFYCONTEXT | CRYPT_SILENT | CRYPT_NEWKEYSET)) {
    return CryptoApiFailure("CryptAcquireContext");
  }
  const HRESULT hr = ImportPublicKey({modulus, modulus_length}, exponent, exponent_length);
  if (FAILED(hr)) return hr;

  if (!CryptGenKey(m_provider.get(), CALG_AES_128, kSessionKeyBits << kKeyBitsShift | CRYPT_EXPORTABLE,
                   Out(m_sessionKey))) {
    return CryptoApiFailure("CryptGenKey");
  }
  return S_OK;
}

HRESULT CryptoHelper::ImportPublicKey(ByteView modulus, const uint8_t* exponent, uint32_t exponent_length) {
  if (m_mode == CryptoMode::Cng) return ImportCngKey(modulus, {exponent, exponent_length});
  return ImportCryptoApiKey(modulus, exponent_length);
}

HRESULT CryptoHelper::ImportCngKey(ByteView modulus, ByteView exponent) {
  const BCRYPT_RSAKEY_BLOB header = {.Magic = BCRYPT_RSAPUBLIC_MAGIC,
                                     .BitLength = 8 * SizeOf(modulus),
                                     .cbPublicExp = SizeOf(exponent),
                                     .cbModulus = SizeOf(modulus),
                                     .cbPrime1 = 0,
                                     .cbPrime2 = 0};
  std::vector<uint8_t> blob = Concatenate({BytesOf(header), exponent, modulus});

  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(Out(m_cngAlgorithm), BCRYPT_RSA_ALGORITHM, nullptr, 0))) {
    return CngFailure("BCryptOpenAlgorithmProvider");
  }
  if (!BCRYPT_SUCCESS(BCryptImportKeyPair(m_cngAlgorithm.get(), nullptr, BCRYPT_RSAPUBLIC_BLOB,
                                          Out(m_cngPublicKey), blob.data(), SizeOf(blob), 0))) {
    return CngFailure("BCryptImportKeyPair");
  }
  return S_OK;
}

HRESULT CryptoHelper::ImportCryptoApiKey(ByteView modulus, uint32_t exponent) {
  const BLOBHEADER header = {
      .bType = PUBLICKEYBLOB, .bVersion = CUR_BLOB_VERSION, .reserved = 0, .aiKeyAlg = CALG_RSA_KEYX};
  const RSAPUBKEY key = {.magic = BCRYPT_RSAPUBLIC_MAGIC, .bitlen = 8 * SizeOf(modulus), .pubexp = exponent};
  const std::vector<uint8_t> blob = Concatenate({BytesOf(header), BytesOf(key), modulus});

  if (!CryptImportKey(m_provider.get(), blob.data(), SizeOf(blob), 0, 0, Out(m_publicKey))) {
    return CryptoApiFailure("CryptImportKey");
  }
  return S_OK;
}

HRESULT CryptoHelper::Cleanup() {
  m_sessionKey.reset();
  m_publicKey.reset();
  m_cngPublicKey.reset();
  const HRESULT hr = ReleaseProvider();
  m_cngAlgorithm.reset();
  return hr;
}

// Only a release that succeeds lets go of the provider.
HRESULT CryptoHelper::ReleaseProvider() {
  if (!m_provider) return S_OK;
  const HRESULT hr = ReleaseProviderContext(m_provider.get());
  m_providerRefused = FAILED(hr);
  if (SUCCEEDED(hr)) m_provider.release();  // released just now
  return hr;
}

HRESULT CryptoHelper::ExportSessionKey(SecretBytes* key) {
  if (!key) return E_INVALIDARG;
  if (!m_provider || !m_sessionKey) return E_FAIL;

  DWORD size = 0;
  if (!CryptExportKey(m_sessionKey.get(), 0, PLAINTEXTKEYBLOB, 0, nullptr, &size)) {
    return CryptoApiFailure("CryptExportKey");
  }
  SecretBytes blob(size);
  if (!CryptExportKey(m_sessionKey.get(), 0, PLAINTEXTKEYBLOB, 0, blob.data(), &size)) {
    return CryptoApiFailure("CryptExportKey");
  }

  ByteReader reader(blob);
  PlaintextKeyHeader header{};
  reader.CopyTo(MutableBytesOf(header));
  const ByteView key_bytes = reader.Bytes(header.key_length);
  if (!reader.Ok()) return E_FAIL;
  key->assign(key_bytes.begin(), key_bytes.end());
  return S_OK;
}

HRESULT CryptoHelper::RsaOaepEncrypt(ByteView data, std::vector<uint8_t>* ciphertext) {
  if (!ciphertext) return E_INVALIDARG;

  BCRYPT_OAEP_PADDING_INFO padding = {.pszAlgId = BCRYPT_SHA512_ALGORITHM, .pbLabel = nullptr, .cbLabel = 0};
  ULONG size = 0;
  const auto encrypt_into = [&](MutableBytes output) {
    return BCRYPT_SUCCESS(BCryptEncrypt(m_cngPublicKey.get(), const_cast<PUCHAR>(data.data()), SizeOf(data),
                                        &padding, nullptr, 0, output.data(), SizeOf(output), &size,
                                        BCRYPT_PAD_OAEP));
  };

  if (!encrypt_into({})) return CngFailure("BCryptEncrypt");
  std::vector<uint8_t> output(size);
  if (!encrypt_into(output)) return CngFailure("BCryptEncrypt");
  *ciphertext = std::move(output);
  return S_OK;
}

HRESULT CryptoHelper::ComputeOMAC(const uint8_t* data, uint32_t length, uint8_t tag[kBlockSize]) {
  if (!data || !tag) return E_INVALIDARG;
  if (!m_sessionKey) return E_FAIL;

  Block encrypted_zeros;
  const HRESULT hr = CBCProcessData(encrypted_zeros.data());
  if (FAILED(hr)) {
    LogError("CryptoAPI: CBCProcessData", hr);
    return hr;
  }
  const Block k1 = Double(encrypted_zeros);
  return OMACProcessMessage({data, length}, k1, Double(k1), tag);
}

HRESULT CryptoHelper::CBCProcessData(uint8_t block[kBlockSize]) {
  if (!block) return E_INVALIDARG;
  if (!m_sessionKey) return E_FAIL;

  // What a failed tag left in the key would falsify this block.
  if (m_chainOpen) {
    const HRESULT hr = EndChain(Block().data(), kPaddedBlockSize);
    if (FAILED(hr)) return hr;
  }

  DWORD buffer_size = kBlockSize;
  if (!CryptEncrypt(m_sessionKey.get(), 0, TRUE, 0, nullptr, &buffer_size, 0)) {
    return CryptoApiFailure("CryptEncrypt");
  }
  return EndChain(block, std::max<DWORD>(buffer_size, kBlockSize));
}

HRESULT CryptoHelper::OMACProcessMessage(ByteView message, const Block& k1, const Block& k2,
                                         uint8_t tag[kBlockSize]) {
  for (; message.size() > kBlockSize; message = message.subspan(kBlockSize)) {
    const HRESULT hr = ContinueChain(message.first(kBlockSize));
    if (FAILED(hr)) return hr;
  }

  Block last;
  std::ranges::copy(message, last.begin());
  const bool is_whole = message.size() == kBlockSize;
  if (!is_whole) last[message.size()] = kCmacPaddingStart;
  std::ranges::transform(last, is_whole ? k1 : k2, last.begin(), std::bit_xor<uint8_t>());

  const HRESULT hr = EndChain(last.data(), kPaddedBlockSize);
  if (SUCCEEDED(hr)) std::ranges::copy(last, tag);
  return hr;
}

// The cipher block is not needed: the key keeps it as its chaining value.
HRESULT CryptoHelper::ContinueChain(ByteView block) {
  Block buffer;
  std::ranges::copy(block, buffer.begin());
  DWORD size = kBlockSize;
  m_chainOpen = true;
  if (!CryptEncrypt(m_sessionKey.get(), 0, FALSE, 0, buffer.data(), &size, kBlockSize)) {
    return CryptoApiFailure("CryptEncrypt");
  }
  return S_OK;
}

// Encrypts the last block of a chain in place, which takes the key back to its zero IV.
HRESULT CryptoHelper::EndChain(uint8_t block[kBlockSize], DWORD buffer_size) {
  SecretBytes buffer(buffer_size);
  std::copy_n(block, kBlockSize, buffer.begin());
  DWORD size = kBlockSize;
  if (!CryptEncrypt(m_sessionKey.get(), 0, TRUE, 0, buffer.data(), &size, buffer_size)) {
    return CryptoApiFailure("CryptEncrypt");
  }
  m_chainOpen = false;
  std::copy_n(buffer.begin(), kBlockSize, block);
  return S_OK;
}

}  // namespace qiv
