/*
 * Wraps libgcrypt for the AES and RSA work of the simulated driver. Handles and expressions are
 * held in owning wrappers, so each is released on every path. An error in the symmetric functions
 * or in building an expression is reported as a violation, whereas a failed RSA operation gives an
 * empty optional, because bad input from a caller can cause it.
 */
#include "sim/driver/ciphers.h"

#include <windows.h>

#include <bcrypt.h>
#include <gcrypt.h>

#include <string>

#include "platform/handles.h"
#include "sim/base/simulator.h"

namespace sim::driver {
namespace {

using Cipher = qiv::Unique<gcry_cipher_hd_t, gcry_cipher_close>;
using Mac = qiv::Unique<gcry_mac_hd_t, gcry_mac_close>;
using Sexp = qiv::Unique<gcry_sexp_t, gcry_sexp_release>;

// libgcrypt requires this call before others. The static makes it happen once, even if several
// threads arrive together, so each entry point may call it freely.
void StartLibrary() {
  [[maybe_unused]] static const char* const version = gcry_check_version(nullptr);
}

void Check(gcry_error_t error) {
  if (error) ReportViolation(std::string("libgcrypt failed: ") + gcry_strerror(error));
}

// The %b format of gcry_sexp_build reads an int length followed by a pointer, and a size_t passed
// through the variable arguments would not match.
int SizeOf(std::span<const uint8_t> bytes) {
  return static_cast<int>(bytes.size());
}

Cipher OpenAes(const Block& key, int mode) {
  StartLibrary();
  Cipher cipher;
  Check(gcry_cipher_open(qiv::Out(cipher), GCRY_CIPHER_AES128, mode, 0));
  Check(gcry_cipher_setkey(cipher.get(), key.data(), key.size()));
  return cipher;
}

template <typename... Values>
Sexp Build(const char* format, Values... values) {
  Sexp expression;
  Check(gcry_sexp_build(qiv::Out(expression), nullptr, format, values...));
  return expression;
}

// Finds the list that starts with the token and copies the item after it, so "(a data)" gives the
// data. The pointer leads into the expression, hence the copy before `element` is released.
std::vector<uint8_t> ValueOf(const Sexp& expression, const char* token) {
  const Sexp element(gcry_sexp_find_token(expression.get(), token, 0));
  size_t size = 0;
  const char* const data = gcry_sexp_nth_data(element.get(), 1, &size);
  return {data, data + size};
}

}  // namespace

Block Cmac(const Block& key, std::span<const uint8_t> message) {
  StartLibrary();
  Mac mac;
  Check(gcry_mac_open(qiv::Out(mac), GCRY_MAC_CMAC_AES, 0, nullptr));
  Check(gcry_mac_setkey(mac.get(), key.data(), key.size()));
  // An empty message skips the write, and the tag is then that of zero bytes.
  if (!message.empty()) Check(gcry_mac_write(mac.get(), message.data(), message.size()));
  Block tag{};
  size_t size = tag.size();
  Check(gcry_mac_read(mac.get(), tag.data(), &size));
  return tag;
}

Block DecryptBlock(const Block& key, const Block& block) {
  Block plain{};
  const Cipher cipher = OpenAes(key, GCRY_CIPHER_MODE_ECB);
  Check(gcry_cipher_decrypt(cipher.get(), plain.data(), plain.size(), block.data(), block.size()));
  return plain;
}

// In counter mode encryption and decryption are the same XOR with the key stream, so this serves
// for both. `out` must be at least as long as `in`.
void ApplyCtr(const Block& key, const Block& counter, std::span<const uint8_t> in, std::span<uint8_t> out) {
  const Cipher cipher = OpenAes(key, GCRY_CIPHER_MODE_CTR);
  Check(gcry_cipher_setctr(cipher.get(), counter.data(), counter.size()));
  Check(gcry_cipher_decrypt(cipher.get(), out.data(), out.size(), in.data(), in.size()));
}

// The seed comes from Windows, and decryption is not blinded, because libgcrypt's own generator is slow to
// start.
std::optional<std::vector<uint8_t>> OaepEncrypt(const RsaKey& key, const char* hash,
                                                std::span<const uint8_t> message) {
  StartLibrary();
  // The seed is as long as the hash. An unknown hash name gives length 0, and the test for an
  // empty seed below then refuses it.
  std::vector<uint8_t> seed(gcry_md_get_algo_dlen(gcry_md_map_name(hash)));
  BCryptGenRandom(nullptr, seed.data(), SizeOf(seed), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  // OAEP needs two hash lengths and 2 bytes beside the message. With SHA-512 and a 256-byte
  // modulus, 256 - 128 - 2 leaves at most 126 bytes.
  if (seed.empty() || message.size() + 2 * seed.size() + 2 > key.modulus.size()) return std::nullopt;

  const Sexp public_key = Build("(public-key (rsa (n %b) (e %b)))", SizeOf(key.modulus), key.modulus.data(),
                                SizeOf(key.public_exponent), key.public_exponent.data());
  const Sexp data = Build("(data (flags oaep) (hash-algo %s) (value %b) (random-override %b))", hash,
                          SizeOf(message), message.data(), SizeOf(seed), seed.data());
  Sexp encrypted;
  if (gcry_pk_encrypt(qiv::Out(encrypted), data.get(), public_key.get())) return std::nullopt;
  // The ciphertext is in the element named "a", the same name under which OaepDecrypt passes it
  // in.
  return ValueOf(encrypted, "a");
}

std::optional<std::vector<uint8_t>> OaepDecrypt(const RsaKey& key, const char* hash,
                                                std::span<const uint8_t> ciphertext) {
  StartLibrary();
  const Sexp private_key = Build("(private-key (rsa (n %b) (e %b) (d %b)))", SizeOf(key.modulus),
                                 key.modulus.data(), SizeOf(key.public_exponent), key.public_exponent.data(),
                                 SizeOf(key.private_exponent), key.private_exponent.data());
  const Sexp data = Build("(enc-val (flags oaep no-blinding) (hash-algo %s) (rsa (a %b)))", hash,
                          SizeOf(ciphertext), ciphertext.data());
  Sexp decrypted;
  // Covers a ciphertext made for another key or hash as well as a damaged one; the caller cannot
  // tell which it was.
  if (gcry_pk_decrypt(qiv::Out(decrypted), data.get(), private_key.get())) return std::nullopt;
  return ValueOf(decrypted, "value");
}

}  // namespace sim::driver
