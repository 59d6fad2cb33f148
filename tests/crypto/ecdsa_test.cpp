/*
 * Checks key pairs and ECDSA signatures against NIST's vectors and against cases made by hand. Key
 * generation gets its random numbers from a queue, so a test chooses each secret itself. The curve
 * context holds two key slots that are set before use: verification reads the public key of the
 * regular one, and signing uses up the ephemeral one as its k. A further signature therefore needs
 * a new ephemeral pair first.
 */
#include "crypto/ecdsa.h"

#include <gtest/gtest.h>

#include <deque>

#include "crypto/curve.h"
#include "crypto/sha1_digest.h"
#include "crypto/sha256.h"
#include "support/vector_file.h"

namespace qiv::test {
namespace {

constexpr bool kRegular = true;
constexpr bool kEphemeral = false;

// Hands out the queued numbers in turn.
using Draws = std::deque<std::string>;
// The queue arrives through the untyped pointer that key generation passes on. Asking for more
// numbers than were queued throws from at() and fails the test, so an unexpected repetition cannot
// loop.
CryptoStatus NextDraw(Word* words, int bits, void* draws) {
  Draws& queue = *static_cast<Draws*>(draws);
  Words draw = Number(queue.at(0)).Magnitude();
  queue.pop_front();
  // Short draws are filled with zeros to the words that the caller expects. Bits above the
  // requested count within the top word are left in place, so cutting them is up to the key
  // generation.
  draw.resize(WordsForBits(bits));
  std::ranges::copy(draw, words);
  return CRYPTO_OK;
}

struct KeyPair {
  KeyPair(const Curve& curve, Draws draws) : secret(curve.NewScalar()), point(curve.NewPoint()) {
    EXPECT_EQ(EcKeyPairGenerate(secret, point, curve, NextDraw, &draws), CRYPTO_OK);
    // Every queued number must have been used, so the length of the queue also states how often
    // the generation draws.
    EXPECT_TRUE(draws.empty());
  }

  Number secret;
  Point point;
};

// Generating with one chosen draw derives the public point from the secret. The secret must lie
// between 1 and order - 1, since otherwise a second draw would be asked of an empty queue.
void SetPair(const Curve& curve, const std::string& secret, bool regular) {
  const KeyPair pair(curve, {secret});
  EcKeyPairSet(pair.secret, pair.point, regular, curve);
}

// A wrong signature is a result and not an error: the call itself must succeed. The public key
// comes from the regular slot, which has to be set beforehand.
EcResult Verify(const Curve& curve, const std::string& digest, const std::string& r, const std::string& s) {
  EcResult result{};
  EXPECT_EQ(EcdsaVerify(Number(digest), Number(r), Number(s), &result, curve), CRYPTO_OK);
  return result;
}

// Calls `check` for each record that has `field` and belongs to a prime curve; `hash` ends the section's
// name.
template <typename Check>
void ForEachNistVector(const std::string& file, const std::string& field, const std::string& hash,
                       Check check) {
  const auto vectors = ReadVectors("asymmetric/ECDSA/FIPS_186-3/" + file);
  for (const auto id :
       {EC_CURVE_SECP192R1, EC_CURVE_SECP224R1, EC_CURVE_SECP256R1, EC_CURVE_SECP384R1, EC_CURVE_SECP521R1}) {
    const Curve curve(id);
    // This makes "P-256,SHA-1" for signatures, and plain "P-256" for the key files, where the hash
    // is empty.
    const std::string section = "P-" + std::to_string(curve->prime_bits) + hash;
    int checked = 0;
    for (const VectorRecord& vector : vectors) {
      if (vector.section != section || !vector.Has(field)) continue;
      SCOPED_TRACE(vector.origin);
      check(curve, vector);
      ++checked;
    }
    // Without a minimum, a section name or field that matches no record would let the test pass
    // with nothing checked.
    EXPECT_GE(checked, 10) << section;
  }
}

// The sections of the two hashes that the library has. `check` is also given the digest, cut to the order's
// length.
template <typename Check>
void ForEachNistSignature(const std::string& file, Check check) {
  // SHA-1 gives 160 bits, fewer than the smallest of these orders has, so its digest is never cut.
  ForEachNistVector(file, "Msg", ",SHA-1", [&](const Curve& curve, const VectorRecord& vector) {
    check(curve, vector, ToHex(Sha1Digest(vector.Hex("Msg"))));
  });
  ForEachNistVector(file, "Msg", ",SHA-256", [&](const Curve& curve, const VectorRecord& vector) {
    const Bytes message = vector.Hex("Msg");
    Bytes digest(kSha256DigestSize);
    Sha256Digest(message.data(), Length(message), digest.data());
    // ECDSA uses only the leftmost bits of a digest that is longer than the order. Four bits make
    // one digit, so P-192 keeps 48 of the 64 digits and P-224 keeps 56; for the longer orders the
    // whole digest remains.
    check(curve, vector, ToHex(digest).substr(0, curve->order_bits / 4));
  });
}

TEST(EcKeyPair, ReproducesTheNistVectors) {
  ForEachNistVector("KeyPair.rsp", "d", "", [](const Curve& curve, const VectorRecord& vector) {
    // The private key of the vector is the only draw. The expected coordinates pass through Number
    // as well, so leading zeros in the vectors make no difference.
    EXPECT_EQ(curve.Hex(KeyPair(curve, {vector.Text("d")}).point),
              Number(vector.Text("Qx")).Hex() + "," + Number(vector.Text("Qy")).Hex());
  });
}

TEST(EcKeyPair, PublicKeysAreCheckedAsNistDoes) {
  ForEachNistVector("PKV.rsp", "Qx", "", [](const Curve& curve, const VectorRecord& vector) {
    const std::string& verdict = vector.Text("Result");
    if (verdict.find("out of range") != std::string::npos) return;  // for the caller to refuse
    EXPECT_EQ(curve.Check(curve.NewPoint(vector.Text("Qx"), vector.Text("Qy"))),
              verdict.starts_with('P') ? EC_VALID : EC_POINT_NOT_ON_CURVE);
  });
}

TEST(EcKeyPair, DrawsAreCutToTheOrdersBitsAndRepeatedUntilInRange) {
  const Curve curve(EC_CURVE_SECP160R1);  // its order has 161 bits
  const std::string low_words = std::string(39, '0') + "5";
  // 161 bits take six words, or 48 digits, of which the top word keeps one bit. The first draw
  // becomes 2^161 - 1, which is above the order; zero and the order itself are refused as well. In
  // the last draw ffffffff is cut to 1, giving 2^160 + 5.
  const KeyPair pair(curve, {std::string(48, 'f'), "0", HexOf(curve->order), "ffffffff" + low_words});
  EXPECT_EQ(pair.secret.Hex(), "1" + low_words);
  // Generating returns the pair to the caller only, and the slots of the context stay empty until
  // a pair is set.
  EXPECT_TRUE(EcPointIsInfinity(curve->regular.public_key));
}

TEST(EcKeyPair, EitherHalfIsSetAlone) {
  const Curve curve(EC_CURVE_SECP112R1);
  // A null half is left as it was, so the two calls together fill the slot.
  EcKeyPairSet(nullptr, curve.Multiple("3"), kRegular, curve);
  // The private key is stored without its sign, as 5.
  EcKeyPairSet(Number("-5"), nullptr, kRegular, curve);
  EXPECT_EQ(curve.Hex(curve->regular.public_key), curve.Hex(curve.Multiple("3")));
  // The multiple may come with any z, but the slot holds the point in affine form. Infinity has no
  // such form, which makes it a case of its own below.
  EXPECT_TRUE(curve->regular.public_key->z_is_one);
  EcKeyPairSet(nullptr, curve.Multiple("0"), kRegular, curve);
  EXPECT_TRUE(EcPointIsInfinity(curve->regular.public_key));
  EXPECT_EQ(HexOf(curve->regular.private_key), "5");
  EXPECT_EQ(HexOf(curve->ephemeral.private_key), "0");
}

TEST(EcKeyPair, NeitherPairOutlivesItsCurve) {
  const Curve curve(EC_CURVE_SECP112R1);
  SetPair(curve, "5", kRegular);
  SetPair(curve, "7", kEphemeral);
  // Both curves have 112 bits, so old keys would still fit in size while belonging to the wrong
  // curve. Setting a curve must empty both slots.
  EcCurveSetStandard(EC_CURVE_SECP112R2, curve);
  for (const EcKeySlot& slot : {curve->regular, curve->ephemeral}) {
    EXPECT_EQ(HexOf(slot.private_key), "0");
    EXPECT_TRUE(EcPointIsInfinity(slot.public_key));
  }
}

TEST(Ecdsa, SignsAsTheNistVectorsDo) {
  ForEachNistSignature(
      "SigGen.txt", [](const Curve& curve, const VectorRecord& vector, const std::string& digest) {
        // The k of the vector becomes the ephemeral secret, which makes the signature repeatable
        // and comparable with R and S.
        SetPair(curve, vector.Text("k"), kEphemeral);
        const Number r = curve.NewScalar(), s = curve.NewScalar();
        EXPECT_EQ(EcdsaSign(Number(digest), Number(vector.Text("d")), r, s, curve), CRYPTO_OK);
        EXPECT_EQ(r.Hex(), Number(vector.Text("R")).Hex());
        EXPECT_EQ(s.Hex(), Number(vector.Text("S")).Hex());
      });
}

TEST(Ecdsa, VerifiesAsTheNistVectorsDo) {
  ForEachNistSignature(
      "SigVer.rsp", [](const Curve& curve, const VectorRecord& vector, const std::string& digest) {
        EcKeyPairSet(nullptr, curve.NewPoint(vector.Text("Qx"), vector.Text("Qy")), kRegular, curve);
        EXPECT_EQ(Verify(curve, digest, vector.Text("R"), vector.Text("S")),
                  vector.Text("Result").starts_with('P') ? EC_VALID : EC_INVALID_SIGNATURE);
      });
}

TEST(Ecdsa, OnEveryCurveOnlyTheSignatureItselfIsValid) {
  ForEachStandardCurve([](const Curve& curve) {
    // Eight digits for each word of the order set all its bits, so this digest is above the order.
    // The other digest, zero, leaves only the term with the private key in s.
    const std::string above_order(8 * curve->order->size, 'f');
    for (const std::string& digest : {std::string("0"), above_order}) {
      SetPair(curve, "123456789abcdef", kRegular);
      SetPair(curve, "fedcba987654321", kEphemeral);
      // The sum of s and the order can carry past the order's length, so it gets one more word.
      const Number r = curve.NewScalar(), s = curve.NewScalar(), s_plus_order(curve->order->size + 1);
      ASSERT_EQ(EcdsaSign(Number(digest), curve->regular.private_key, r, s, curve), CRYPTO_OK);
      // This value equals s modulo the order and would satisfy the equation, so only the check of
      // its range can refuse it.
      BigNumAdd(s, curve->order, s_plus_order);

      EXPECT_EQ(Verify(curve, digest, r.Hex(), s.Hex()), EC_VALID);
      EXPECT_EQ(Verify(curve, "1", r.Hex(), s.Hex()), EC_INVALID_SIGNATURE);
      for (const std::string& wrong :
           {std::string("0"), HexOf(curve->order), s_plus_order.Hex(), "-" + s.Hex()}) {
        EXPECT_EQ(Verify(curve, digest, r.Hex(), wrong), EC_INVALID_SIGNATURE) << wrong;
        EXPECT_EQ(Verify(curve, digest, wrong, s.Hex()), EC_INVALID_SIGNATURE) << wrong;
      }
    }
  });
}

TEST(Ecdsa, NothingIsValidWithoutAPublicKey) {
  // With s = digest the equation asks only for r = x(G).
  const Curve curve(EC_CURVE_SECP256R1);
  // With s equal to the digest, the generator's factor is digest / s = 1. A public key at infinity
  // adds nothing, so the sum is G and its x matches r; the missing key must therefore be refused
  // on its own account.
  EXPECT_EQ(Verify(curve, "1234", HexOf(curve->gx), "1234"), EC_INVALID_SIGNATURE);
}

TEST(Ecdsa, AnEphemeralPairSignsOnce) {
  const Curve curve(EC_CURVE_SECP256R1);
  const Number r = curve.NewScalar(), s = curve.NewScalar();
  // The private key is 1, so s is (digest + r) / k, which makes the cancelling digest below easy
  // to find.
  const auto sign = [&](Context<const BigNum> digest) { return EcdsaSign(digest, BigNumOne(), r, s, curve); };
  EXPECT_EQ(sign(BigNumTwo()), CRYPTO_E_ZERO_SIGNATURE);

  SetPair(curve, "7", kEphemeral);
  EXPECT_EQ(sign(BigNumTwo()), CRYPTO_OK);
  const Number cancelling_digest = curve.NewScalar();
  // With this digest, digest + r is the order, so s becomes 0. It is computed now because r
  // depends only on k, which will be 7 again, and because later calls may write to r.
  BigNumSub(curve->order, r, cancelling_digest);
  // Signing clears the secret it used. Two signatures with the same k would reveal the private
  // key, so the next attempt has to fail.
  EXPECT_EQ(HexOf(curve->ephemeral.private_key), "0");
  EXPECT_EQ(sign(BigNumTwo()), CRYPTO_E_ZERO_SIGNATURE);

  SetPair(curve, "7", kEphemeral);
  EXPECT_EQ(sign(cancelling_digest), CRYPTO_E_ZERO_SIGNATURE);  // s = 0
  // A signature that fails uses up the pair as well.
  EXPECT_TRUE(EcPointIsInfinity(curve->ephemeral.public_key));

  // The private half is still zero from the last attempt, and a public point alone must not be
  // enough to sign.
  EcKeyPairSet(nullptr, curve.Multiple("7"), kEphemeral, curve);  // half a pair
  EXPECT_EQ(sign(BigNumTwo()), CRYPTO_E_ZERO_SIGNATURE);
}

}  // namespace
}  // namespace qiv::test
