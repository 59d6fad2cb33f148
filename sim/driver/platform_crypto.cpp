/*
 * Registers replacements for BCryptEncrypt and CryptGenKey. Each first lets an injected fault
 * decide the result, then takes over a single case, OAEP padding or an AES-128 key while a preset
 * is set, and passes the rest to the platform's function. The preset is shared under a lock and
 * cleared on reset.
 */
#include "sim/driver/platform_crypto.h"

#include <windows.h>

#include <bcrypt.h>
#include <wincrypt.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "sim/base/faults.h"
#include "sim/base/imports.h"
#include "sim/base/simulator.h"
#include "sim/base/state.h"
#include "sim/driver/requests.h"

namespace sim {
namespace {

using driver::Block;

constexpr auto kStatusUnsuccessful = static_cast<NTSTATUS>(0xC0000001);
constexpr auto kStatusInvalidParameter = static_cast<NTSTATUS>(0xC000000D);
constexpr auto kStatusBufferTooSmall = static_cast<NTSTATUS>(0xC0000023);

struct PresetKey : std::optional<Block> {};

// A BCRYPT_RSAKEY_BLOB, or nothing when the handle is not an RSA key's.
std::vector<uint8_t> ExportPublicKey(BCRYPT_KEY_HANDLE key) {
  // The first export has no buffer and only asks for the size; the second fills a blob of that
  // size.
  ULONG size = 0;
  if (!BCRYPT_SUCCESS(BCryptExportKey(key, nullptr, BCRYPT_RSAPUBLIC_BLOB, nullptr, 0, &size, 0))) return {};
  std::vector<uint8_t> blob(size);
  if (!BCRYPT_SUCCESS(BCryptExportKey(key, nullptr, BCRYPT_RSAPUBLIC_BLOB, blob.data(), size, &size, 0))) {
    return {};
  }
  return blob;
}

// The exponent follows the header and the modulus follows the exponent: with a 3-byte exponent and
// a 2048-bit key they take bytes 0 to 2 and 3 to 258 after it. The spans point into the blob,
// which must outlive the key.
driver::RsaKey KeyIn(driver::Input blob) {
  const auto header = driver::Load<BCRYPT_RSAKEY_BLOB>(blob, 0);
  const driver::Input numbers = blob.subspan(sizeof header);
  return {.modulus = numbers.subspan(header.cbPublicExp, header.cbModulus),
          .public_exponent = numbers.first(header.cbPublicExp)};
}

NTSTATUS EncryptWithOaep(BCRYPT_KEY_HANDLE handle, driver::Input message,
                         const BCRYPT_OAEP_PADDING_INFO* padding, driver::Output output, ULONG& written) {
  const std::vector<uint8_t> blob = ExportPublicKey(handle);
  if (blob.empty() || !padding || !padding->pszAlgId || padding->cbLabel != 0) return kStatusInvalidParameter;

  const driver::RsaKey key = KeyIn(blob);
  // Set before the output is looked at, so a size query without a buffer and a call with too small
  // a buffer both learn the size. A ciphertext is as long as the modulus, 256 bytes for 2048 bits.
  written = static_cast<ULONG>(key.modulus.size());
  if (!output.data()) return 0;
  if (output.size() < written) return kStatusBufferTooSmall;

  const std::wstring_view hash = padding->pszAlgId;
  // Narrowed character by character, which suits ASCII names such as "SHA256".
  const auto ciphertext = driver::OaepEncrypt(key, std::string(hash.begin(), hash.end()).c_str(), message);
  if (!ciphertext) return kStatusInvalidParameter;
  std::ranges::copy(*ciphertext, output.begin());
  return 0;
}

NTSTATUS Encrypt(BCRYPT_KEY_HANDLE key, PUCHAR input, ULONG input_size, void* padding, PUCHAR iv,
                 ULONG iv_size, PUCHAR output, ULONG output_size, ULONG* written, ULONG flags) {
  const Inside inside;
  if (const auto fault = InjectedFault("BCryptEncrypt", kStatusUnsuccessful)) {
    return static_cast<NTSTATUS>(*fault);
  }
  if (flags != BCRYPT_PAD_OAEP) {
    return BCryptEncrypt(key, input, input_size, padding, iv, iv_size, output, output_size, written, flags);
  }
  return EncryptWithOaep(key, driver::InputAt(input, input_size),
                         static_cast<BCRYPT_OAEP_PADDING_INFO*>(padding),
                         driver::OutputAt(output, output_size), *written);
}

BOOL GenerateKey(HCRYPTPROV provider, ALG_ID algorithm, DWORD flags, HCRYPTKEY* key) {
  if (InjectedFault("CryptGenKey", FALSE)) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  // Copied out, so the lock is released before the platform is called.
  const std::optional<Block> preset = *Locked<PresetKey>();
  if (!preset || algorithm != CALG_AES_128) return CryptGenKey(provider, algorithm, flags, key);

  // The layout of a plaintext key blob: an 8-byte header, the key's length in 4 bytes and the 16
  // bytes of the key, 28 in all without padding.
  const struct {
    BLOBHEADER header;
    DWORD size;
    Block key;
  } blob = {{PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, algorithm}, sizeof(Block), *preset};
  // Only the exportable flag is passed on. The key length that CryptGenKey takes in the upper half
  // of its flags is already fixed by the blob.
  return CryptImportKey(provider, reinterpret_cast<const BYTE*>(&blob), sizeof blob, 0,
                        flags & CRYPT_EXPORTABLE, key);
}

const Redirect kEncrypt("BCryptEncrypt", Encrypt);
const Redirect kGenerateKey("CryptGenKey", GenerateKey);
const OnReset kReset([] { Locked<PresetKey>()->reset(); });

}  // namespace

void PresetGeneratedKey(const Block& key) {
  Locked<PresetKey>()->emplace(key);
}

}  // namespace sim
