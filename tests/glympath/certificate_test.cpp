#include "glympath/x509/certificate.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <stdexcept>

#include "certificate_builder.h"

namespace qiv::test {
namespace {

using Parts = CertificateParts;
using ::testing::Each;

uint32_t StatusOf(const Bytes& der) {
  UniqueX509ParseResult result;
  const X509Status status = X509ParseCertificate(der.data(), static_cast<uint32_t>(der.size()), &result);
  EXPECT_EQ(result != nullptr, status == X509Status::Ok);
  return static_cast<uint32_t>(status);
}

// The input is gone when this returns, so ASan sees a field that was not copied.
UniqueX509ParseResult Parse(const Parts& parts) {
  const Bytes der = parts.Encode();
  UniqueX509ParseResult result;
  const X509Status status = X509ParseCertificate(der.data(), static_cast<uint32_t>(der.size()), &result);
  if (!result) throw std::runtime_error("refused with " + std::to_string(static_cast<uint32_t>(status)));
  return result;
}

struct Case {
  const char* name;
  Parts parts;
  uint32_t status;
};

void ExpectStatuses(std::initializer_list<Case> cases) {
  for (const Case& test : cases) EXPECT_EQ(StatusOf(test.parts.Encode()), test.status) << test.name;
}

std::string Attribute(const std::string& oid, std::string_view text, uint8_t tag = 0x13) {
  return Sequence(Oid(oid) + Text(tag, text));
}
std::string Set(const std::string& content) {
  return Der(0x31, content);
}

std::string Extension(const std::string& oid, const std::string& value) {
  return Sequence(Oid(oid) + Octets(value));
}
Parts WithExtensions(const std::string& extensions) {
  return {.optional_fields = Der(0xA3, Sequence(extensions))};
}
Parts With(const std::string& oid, const std::string& value) {
  return WithExtensions(Extension(oid, value));
}

const std::string kMakerArc = "2b0601040181fd59";
const std::string kAuthorityKeyId = "551d23";
const std::string kKeyUsage = "551d0f";
const std::string kBasicConstraints = "551d13";
const std::string kCrlPoints = "551d1f";
const std::string kCertificateType = kMakerArc + "0204";
const std::string kKeyId = Repeat(0xAD, 20);

std::string FullName(const std::string& names) {
  return Der(0xA0, Der(0xA0, names));
}
Parts WithCrlPoint(const std::string& content) {
  return With(kCrlPoints, Sequence(Sequence(content)));
}

std::string GroupKeyInfo(const std::string& parts, const std::string& arc = "01") {
  return KeyInfo(Oid(kMakerArc + "01" + arc), Sequence(parts));
}
std::string Point(uint8_t byte, size_t size) {
  return Octets("04" + Repeat(byte, size));
}
const std::string kGroupPoints = Point(0x11, 64) + Point(0x22, 64) + Point(0x33, 192);

TEST(Certificate, DecodesTheFixedFields) {
  const auto result = Parse({
      .serial = Integer("00" + Repeat(0x80, 20)),
      .issuer = Sequence(Set(Attribute("550403", "replaced")) + Set(Attribute("550403", "cn", 0x0C)) +
                         Set(Attribute("550406", "c")) + Set(Attribute("550407", "l")) +
                         Set(Attribute("550408", "st")) + Set(Attribute("55040a", "o")) +
                         Set(Attribute("55040b", "ou")) + Set(Attribute("0992268993f22c640101", "uid")) +
                         Set(Attribute("550405", "unknown"))),
      .subject = Sequence(Set(Attribute("550403", "driver"))),
  });
  const X509Certificate& certificate = *result->certificate;

  EXPECT_EQ(certificate.version, 2u);
  EXPECT_EQ(ToHex(certificate.serial_number), Repeat(0x80, 20));
  EXPECT_EQ(static_cast<int>(certificate.tbs_signature_algorithm), 8);
  EXPECT_EQ(static_cast<int>(certificate.signature_algorithm), 15);
  const X509Name& issuer = certificate.issuer;
  EXPECT_THAT((std::vector{issuer.common_name, issuer.organization, issuer.country, issuer.locality,
                           issuer.state_or_province, issuer.organizational_unit, issuer.user_id}),
              ::testing::ElementsAre("cn", "o", "c", "l", "st", "ou", "uid"));
  EXPECT_STREQ(certificate.subject.common_name.data(), "driver");
  EXPECT_TRUE(certificate.subject.country.empty());
  EXPECT_EQ(certificate.certificate_type, 4u);
}

TEST(Certificate, WithoutAVersionIsVersionOne) {
  const auto result = Parse({.version = "", .serial = Integer("1234")});
  EXPECT_EQ(result->certificate->version, 1u);
  EXPECT_EQ(ToHex(result->certificate->serial_number), Repeat(0, 18) + "1234");
}

TEST(Certificate, LocatesTheSignedBytesAndIgnoresWhatFollows) {
  const Parts parts;
  Bytes der = parts.Encode();
  const size_t length = der.size();
  der.resize(length + 7, 0xFF);

  UniqueX509ParseResult result;
  ASSERT_EQ(X509ParseCertificate(der.data(), static_cast<uint32_t>(der.size()), &result), X509Status::Ok);
  EXPECT_EQ(ToHex(result->tbs), parts.Tbs());
  EXPECT_EQ(result->certificate_length, length);
  EXPECT_EQ(result->arena->next, nullptr) << "one block serves a typical certificate";
}

TEST(Certificate, DecodesTimes) {
  const std::pair<std::string, std::string> cases[] = {
      {UtcTime("491231235958Z"), "2049-12-31 23:59:58 Z0000"},
      {UtcTime("500101000000Z"), "1950-01-01 00:00:00 Z0000"},
      {UtcTime("4912312359Z"), "2049-12-31 23:59:00 Z0000"},
      {UtcTime("491231235958+0145"), "2049-12-31 23:59:58 +0145"},
      {UtcTime("9902030405-1130"), "1999-02-03 04:05:00 -1130"},
      {GeneralizedTime("20500607080910Z"), "2050-06-07 08:09:10 Z0000"},
      {GeneralizedTime("999906070809Z"), "9999-06-07 08:09:00 Z0000"},
      {GeneralizedTime("21000607080910-0230"), "2100-06-07 08:09:10 -0230"},
      {GeneralizedTime("210006070809+0230"), "2100-06-07 08:09:00 +0230"},
  };
  for (const auto& [der, expected] : cases) {
    const X509Time time = Parse({.not_after = der})->certificate->not_after;
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d %s%s%02d%02d", time.year, time.month,
                  time.day, time.hour, time.minute, time.second, time.utc ? "Z" : "",
                  time.ahead_of_utc ? "+" : (time.utc ? "" : "-"), time.offset_hours, time.offset_minutes);
    EXPECT_EQ(text, expected);
  }
}

TEST(Certificate, DecodesEveryKindOfKey) {
  const auto rsa = Parse({.key = RsaKeyInfo("00" + Repeat(0xC5, 1024), Repeat(0x03, 64))});
  EXPECT_EQ(rsa->certificate->public_key.size(), 8u + 1024 + 64);
  EXPECT_EQ(ToHex(rsa->certificate->RsaPublicKey()->Modulus()), Repeat(0xC5, 1024));
  EXPECT_EQ(ToHex(rsa->certificate->RsaPublicKey()->Exponent()), Repeat(0x03, 64));

  const std::string coordinates = Repeat(0x0A, 32) + Repeat(0x0B, 32);
  const auto ec = Parse({.key = KeyInfo(kP256Algorithm, "04" + coordinates)});
  EXPECT_EQ(ToHex(ec->certificate->public_key), coordinates);
  EXPECT_EQ(ec->certificate->RsaPublicKey(), nullptr);

  for (const uint8_t arc : Bytes{1, 2, 3}) {
    const auto group = Parse({.key = GroupKeyInfo(Integer("0789") + kGroupPoints, Repeat(arc, 1))});
    EXPECT_EQ(static_cast<int>(group->certificate->public_key_algorithm), 1 + arc);
    EXPECT_EQ(ToHex(group->certificate->public_key),
              "0001000c00000789" + Repeat(0x11, 64) + Repeat(0x22, 64) + Repeat(0x33, 192));
  }
}

TEST(Certificate, DecodesUniqueIdsAndExtensions) {
  const std::string extensions = Extension(kAuthorityKeyId, Sequence(Der(0x80, kKeyId))) +
                                 Extension("551d0e", Octets("5b5c")) +
                                 Sequence(Oid(kKeyUsage) + "0101ff" + Octets("030205a0")) +
                                 Extension(kBasicConstraints, Sequence("0101ff" + Integer("0102"))) +
                                 Extension(kCertificateType, "0a0103") + Extension("551d63", "ff") +
                                 Extension("551d20", "ff") + Extension(kMakerArc + "0205", "ff");
  const auto result =
      Parse({.optional_fields = Der(0x81, "001112") + Der(0x82, "0421") + Der(0xA3, Sequence(extensions))});
  const X509Certificate& certificate = *result->certificate;

  EXPECT_EQ(ToHex(certificate.issuer_unique_id), "1112");
  EXPECT_EQ(ToHex(certificate.subject_unique_id), "21");
  EXPECT_EQ(ToHex(certificate.authority_key_id), kKeyId);
  EXPECT_EQ(ToHex(certificate.subject_key_id), "04025b5c");
  EXPECT_EQ(certificate.key_usage, 5);
  EXPECT_TRUE(certificate.basic_constraints.is_ca);
  EXPECT_EQ(certificate.basic_constraints.path_length, 0x102u);
  EXPECT_EQ(certificate.certificate_type, 3u);

  EXPECT_EQ(Parse(With(kKeyUsage, "030307a580"))->certificate->key_usage, 0x14B);
  EXPECT_FALSE(Parse(With(kBasicConstraints, Sequence(Integer("01"))))->certificate->basic_constraints.is_ca);
  const auto wrapped = Parse(With(kAuthorityKeyId, Sequence(Der(0xA0, Octets(kKeyId)) + "8100 8200")));
  EXPECT_EQ(ToHex(wrapped->certificate->authority_key_id), kKeyId);
}

TEST(Certificate, DecodesDistributionPoints) {
  const std::string names = Text(0x81, "a@example.org") + Text(0x82, "example.org") + Der(0x87, "0a000001") +
                            Der(0x88, "2a8648 ffffffffffffffff7f") + Der(0x83, "010203");
  const auto result = Parse(With(kCrlPoints, Sequence(Sequence(FullName(names)) +
                                                      Sequence(FullName(Text(0x86, "http://example.org"))))));

  std::vector<std::string> found;
  for (const X509DistributionPoint& point : result->certificate->crl_distribution_points) {
    for (const X509GeneralName& name : point.full_name) {
      found.push_back(std::to_string(static_cast<int>(name.type)) + " " + std::to_string(name.length) + " " +
                      std::string(name.value));
      EXPECT_EQ(name.value.data()[name.value.size()], '\0');
    }
    found.push_back("end");
  }
  using namespace std::string_literals;
  EXPECT_THAT(found, ::testing::ElementsAre("1 13 a@example.org", "2 11 example.org", "7 4 \x0a\0\0\x01"s,
                                            "8 12 1.2.840.9223372036854775807", "3 3 ", "end",
                                            "6 18 http://example.org", "end"));
}

TEST(Certificate, RefusesBrokenEncodings) {
  const std::pair<const char*, uint32_t> inputs[] = {
      {"30", 2},   {"3003 0000", 2},       {"3082 01", 2},       {"3080", 2},
      {"3100", 1}, {"3085 0000000000", 5}, {"3084 fffffff9", 6}, {"3084 fffffff8", 2},
  };
  for (const auto& [hex, status] : inputs) EXPECT_EQ(StatusOf(FromHex(hex)), status) << hex;

  const uint8_t byte = 0;
  UniqueX509ParseResult result;
  EXPECT_EQ(static_cast<int>(X509ParseCertificate(&byte, 0, &result)), 2);
  EXPECT_EQ(static_cast<int>(X509ParseCertificate(nullptr, 1, &result)), 105);
  EXPECT_EQ(static_cast<int>(X509ParseCertificate(&byte, 1, nullptr)), 105);
  EXPECT_EQ(static_cast<int>(X509ParseCertificate(&byte, 0xFFFFFFFF, &result)), 100);
}

TEST(Certificate, RefusesBadFixedFields) {
  const std::string name = Attribute("550403", "a");
  ExpectStatuses({
      {"version of 5 bytes", {.version = Der(0xA0, Integer("0100000000"))}, 4},
      {"serial of 21 bytes", {.serial = Integer(Repeat(1, 21))}, 4},
      {"padded serial", {.serial = Integer("000001")}, 9},
      {"serial of another type", {.serial = Octets("01")}, 1},
      {"short OID", {.tbs_algorithm = Sequence(Oid("2a"))}, 3},
      {"open arc", {.tbs_algorithm = Sequence(Oid("2a86"))}, 7},
      {"long arc", {.tbs_algorithm = Sequence(Oid("2a" + Repeat(0x81, 9) + "01"))}, 8},
      {"unknown algorithm", {.tbs_algorithm = Sequence(Oid("2a864886f70d010106"))}, 102},
      {"unknown outer algorithm", {.algorithm = Sequence(Oid("2b6570"))}, 102},
      {"parameters", {.tbs_algorithm = Sequence(Oid("2a864886f70d01010a") + Sequence(""))}, 1},
      {"NULL with content", {.tbs_algorithm = Sequence(Oid("2a864886f70d01010b") + "050100")}, 11},
      {"two attributes in a set", {.issuer = Sequence(Set(name + name))}, 101},
      {"empty set", {.issuer = Sequence(Set(""))}, 101},
      {"attribute outside a set", {.subject = Sequence(name)}, 1},
      {"IA5String", {.subject = Sequence(Set(Attribute("550405", "a", 0x16)))}, 1},
      {"three times", {.not_after = UtcTime("300101000000Z") + UtcTime("300101000000Z")}, 101},
      {"time of another type", {.not_before = Text(0x13, "200101000000Z")}, 1},
      {"short time", {.not_before = UtcTime("200101000Z")}, 101},
      {"long time", {.not_before = UtcTime("2001010000000+0100")}, 101},
      {"half a second", {.not_before = UtcTime("20010100000Z")}, 101},
      {"offset without minutes", {.not_before = UtcTime("20010100+0100")}, 101},
      {"no zone", {.not_before = UtcTime("200101000000")}, 12},
      {"both zones", {.not_before = UtcTime("200101000000+010Z")}, 12},
      {"early GeneralizedTime", {.not_after = GeneralizedTime("20491231235959Z")}, 12},
      {"fraction", {.not_after = GeneralizedTime("20501231235959.5Z")}, 101},
  });
}

TEST(Certificate, RefusesBadKeys) {
  const std::string numbers = Integer("45") + Integer("03");
  const std::string point = "04" + Repeat(1, 64);
  const std::string ec = Oid("2a8648ce3d0201");
  ExpectStatuses({
      {"unknown kind", {.key = KeyInfo(Oid("2b6570"), "00")}, 102},
      {"empty bit string", {.key = Sequence(Sequence(kRsaAlgorithm) + "0300")}, 11},
      {"unused bits", {.key = Sequence(Sequence(kRsaAlgorithm) + Der(0x03, "01" + Sequence(numbers)))}, 103},
      {"more after the bit string", {.key = Sequence(Sequence(kRsaAlgorithm) + "030100 0500")}, 101},
      {"RSA with a curve", {.key = KeyInfo(Oid("2a864886f70d010101") + Oid("2a03"), Sequence(numbers))}, 1},
      {"more after the RSA key", {.key = KeyInfo(kRsaAlgorithm, Sequence(numbers) + "00")}, 101},
      {"three numbers", {.key = KeyInfo(kRsaAlgorithm, Sequence(numbers + Integer("01")))}, 101},
      {"long modulus", {.key = RsaKeyInfo(Repeat(1, 1025))}, 4},
      {"long exponent", {.key = RsaKeyInfo("45", Repeat(1, 65))}, 4},
      {"P-384", {.key = KeyInfo(ec + Oid("2b81040022"), point)}, 106},
      {"explicit curve", {.key = KeyInfo(ec + Sequence(""), point)}, 106},
      {"compressed point", {.key = KeyInfo(kP256Algorithm, "02" + Repeat(1, 64))}, 103},
      {"short point", {.key = KeyInfo(kP256Algorithm, "04" + Repeat(1, 63))}, 107},
      {"long group id", {.key = GroupKeyInfo(Integer("0100000000") + kGroupPoints)}, 4},
      {"long group point", {.key = GroupKeyInfo(Integer("01") + Point(1, 65))}, 4},
      {"short group point",
       {.key = GroupKeyInfo(Integer("01") + Point(1, 64) + Point(1, 64) + Point(1, 191))},
       107},
      {"four group points", {.key = GroupKeyInfo(Integer("01") + kGroupPoints + Point(1, 64))}, 101},
  });
}

TEST(Certificate, RefusesBadOptionalFields) {
  const std::string key_id = Der(0x80, kKeyId);
  const std::string uri = FullName(Text(0x86, "x"));
  ExpectStatuses({
      {"unique ids out of order", {.optional_fields = "82020001 81020001"}, 1},
      {"unique id without bits", {.optional_fields = "810100"}, 103},
      {"unique id after extensions", {.optional_fields = "a3023000 82020001"}, 101},
      {"two lists of extensions", {.optional_fields = "a304 3000 3000"}, 101},
      {"long BOOLEAN", WithExtensions(Sequence(Oid("551d63") + "0102ffff" + Octets(""))), 11},
      {"BOOLEAN of 1", WithExtensions(Sequence(Oid("551d63") + "010101" + Octets(""))), 12},
      {"value of another type", WithExtensions(Sequence(Oid("551d63") + "0500")), 1},
      {"more after the value", WithExtensions(Sequence(Oid("551d63") + Octets("") + "0500")), 101},
      {"short key id", With(kAuthorityKeyId, Sequence(Der(0x80, Repeat(1, 16)))), 103},
      {"empty serial alone", With(kAuthorityKeyId, Sequence(key_id + "8200")), 0},
      {"empty issuer alone", With(kAuthorityKeyId, Sequence(key_id + "8100")), 1},
      {"authority issuer", With(kAuthorityKeyId, Sequence(key_id + "810101 8200")), 106},
      {"authority serial", With(kAuthorityKeyId, Sequence(key_id + "820101")), 106},
      {"more after the serial", With(kAuthorityKeyId, Sequence(key_id + "8200 8200")), 101},
      {"usage without bits", With(kKeyUsage, "030100"), 101},
      {"usage of 3 bytes", With(kKeyUsage, "030400010203"), 101},
      {"usage with 8 unused bits", With(kKeyUsage, "030308a000"), 103},
      {"more after the path length", With(kBasicConstraints, Sequence(Integer("01") + "0500")), 101},
      {"reasons", WithCrlPoint(uri + "81020780"), 106},
      {"only a CRL issuer", WithCrlPoint(Der(0xA2, Text(0x86, "x"))), 106},
      {"relative name", WithCrlPoint(Der(0xA0, Der(0xA1, ""))), 106},
      {"two point names", WithCrlPoint(uri + uri), 1},
      {"otherName", WithCrlPoint(FullName(Der(0xA0, ""))), 103},
      {"general name 9", WithCrlPoint(FullName("8900")), 103},
      {"truncated general name", WithCrlPoint(FullName("8600 8605")), 2},
      {"type 4", With(kCertificateType, "0a0104"), 103},
      {"long type", With(kCertificateType, "0a020001"), 101},
      {"type as INTEGER", With(kCertificateType, Integer("01")), 1},
  });
}

TEST(X509Arena, GrowsByZeroedBlocksAndRefusesWhatNoBlockHolds) {
  const UniqueX509Arena arena = X509ArenaCreate(1, 32);
  EXPECT_EQ(arena->size, 512u);
  const auto* const start = reinterpret_cast<uint8_t*>(arena.get());
  EXPECT_EQ(X509ArenaAlloc(3, 1, arena.get()), start + 16);
  EXPECT_EQ(X509ArenaAlloc(488, 8, arena.get()), start + 24);
  EXPECT_EQ(arena->next, nullptr);

  const auto* const large = static_cast<uint8_t*>(X509ArenaAlloc(5000, 8, arena.get()));
  ASSERT_NE(arena->next, nullptr);
  EXPECT_THAT(Bytes(large, large + 5000), Each(0));
  EXPECT_EQ(X509ArenaAlloc(0xFFFFFFFC, 4, arena.get()), nullptr);
}

}  // namespace
}  // namespace qiv::test
