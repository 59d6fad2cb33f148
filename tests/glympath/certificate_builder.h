// Certificates put together by hand. DER is written as hexadecimal text, so that its pieces join with +.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/hex.h"

namespace qiv::test {

inline std::string Der(uint8_t tag, const std::string& content) {
  const size_t size = FromHex(content).size();
  const auto high = static_cast<uint8_t>(size >> 8);
  const auto low = static_cast<uint8_t>(size);
  if (size < 0x80) return ToHex(Bytes{tag, low}) + content;
  if (size < 0x100) return ToHex(Bytes{tag, 0x81, low}) + content;
  return ToHex(Bytes{tag, 0x82, high, low}) + content;
}

inline std::string Sequence(const std::string& content) {
  return Der(0x30, content);
}
inline std::string Integer(const std::string& content) {
  return Der(0x02, content);
}
inline std::string Octets(const std::string& content) {
  return Der(0x04, content);
}
inline std::string Oid(const std::string& content) {
  return Der(0x06, content);
}

inline std::string Text(uint8_t tag, std::string_view text) {
  return Der(tag, ToHex(Bytes(text.begin(), text.end())));
}
inline std::string UtcTime(std::string_view text) {
  return Text(0x17, text);
}
inline std::string GeneralizedTime(std::string_view text) {
  return Text(0x18, text);
}

inline std::string Repeat(uint8_t byte, size_t count) {
  return ToHex(Bytes(count, byte));
}

inline std::string KeyInfo(const std::string& algorithm, const std::string& key) {
  return Sequence(Sequence(algorithm) + Der(0x03, "00" + key));
}

inline const std::string kRsaAlgorithm = Oid("2a864886f70d010101") + "0500";
inline const std::string kP256Algorithm = Oid("2a8648ce3d0201") + Oid("2a8648ce3d030107");

inline std::string RsaKeyInfo(const std::string& modulus, const std::string& exponent = "010001") {
  return KeyInfo(kRsaAlgorithm, Sequence(Integer(modulus) + Integer(exponent)));
}

// A sound certificate, of which a test replaces the parts it cares about.
struct CertificateParts {
  std::string version = Der(0xA0, Integer("02"));
  std::string serial = Integer("01");
  std::string tbs_algorithm = Sequence(Oid("2a864886f70d01010b") + "0500");  // SHA-256 with RSA
  std::string issuer = Sequence("");
  std::string not_before = UtcTime("200101000000Z");
  std::string not_after = UtcTime("300101000000Z");
  std::string subject = Sequence("");
  std::string key = RsaKeyInfo("00c1c2c3");
  std::string optional_fields = "";
  std::string algorithm = Sequence(Oid("2a8648ce3d040303"));  // ECDSA with SHA-384

  std::string Tbs() const {
    return Sequence(version + serial + tbs_algorithm + issuer + Sequence(not_before + not_after) + subject +
                    key + optional_fields);
  }
  Bytes Encode() const { return FromHex(Sequence(Tbs() + algorithm + Der(0x03, "00"))); }
};

}  // namespace qiv::test
