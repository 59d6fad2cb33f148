/*
 * Checks SHA-1, SHA-256 and HMAC-SHA-256 against published vectors, and the streaming calls
 * against the one-shot ones. Digest and Mac are compared with the vectors themselves and also
 * supply the expected value where a test makes up its own message. A streaming context is
 * initialised once and then takes messages through Update until Final closes each one.
 */
#include <gtest/gtest.h>

#include "crypto/hmac_sha256.h"
#include "crypto/number.h"
#include "crypto/sha1_digest.h"
#include "crypto/sha256.h"
#include "support/context_buffer.h"
#include "support/vector_file.h"

namespace qiv::test {
namespace {

// The files write the empty message as one zero byte.
Bytes Message(const VectorRecord& vector) {
  Bytes message = vector.Hex("Msg");
  // Len counts bits: 0 drops the placeholder byte, 24 keeps three bytes.
  message.resize(vector.Number("Len") / 8);
  return message;
}

Bytes Prefix(const Bytes& bytes, size_t length) {
  return {bytes.begin(), bytes.begin() + length};
}

Bytes Digest(const Bytes& message) {
  Bytes digest(kSha256DigestSize);
  EXPECT_EQ(Sha256Digest(message.data(), Length(message), digest.data()), CRYPTO_OK);
  return digest;
}

Bytes Mac(const Bytes& key, const Bytes& message) {
  Bytes mac(kSha256DigestSize);
  EXPECT_EQ(
      HmacSha256Compute(message.data(), Length(message), key.data(), Length(key), mac.data(), Length(mac)),
      CRYPTO_OK);
  return mac;
}

TEST(Sha1, ReproducesTheNistVectors) {
  for (const auto& vector : ReadVectors("hashes/SHA1/SHA1ShortMsg.rsp")) {
    EXPECT_EQ(Sha1Digest(Message(vector)), vector.Hex("MD")) << vector.origin;
  }
}

TEST(Sha256, ReproducesTheNistVectorsWholeAndInPieces) {
  const ContextBuffer<Sha256Context> sha(Sha256ContextSize);
  // One Init serves both files, so each Final has to leave the context ready for the next message.
  Sha256Init(sha);
  for (const char* file : {"hashes/SHA2/SHA256ShortMsg.rsp", "hashes/SHA2/SHA256LongMsg.rsp"}) {
    for (const auto& vector : ReadVectors(file)) {
      SCOPED_TRACE(vector.origin);
      const Bytes message = Message(vector);
      EXPECT_EQ(Digest(message), vector.Hex("MD"));

      for (const int piece : {1, 63, 150}) {
        // An empty message skips this loop, so Final then runs without an Update. The last piece
        // is cut to what remains: 200 bytes in steps of 150 go as 150 and 50.
        for (int at = 0; at < Length(message); at += piece) {
          Sha256Update(&message[at], std::min(piece, Length(message) - at), sha);
        }
        Bytes digest(kSha256DigestSize);
        Sha256Final(digest.data(), sha);
        EXPECT_EQ(digest, vector.Hex("MD")) << piece;
      }
    }
  }
}

TEST(Sha256, PeekingAndCloningLeaveTheMessageOpen) {
  const Bytes message(100, 'a');
  const ContextBuffer<Sha256Context> sha(Sha256ContextSize), clone(Sha256ContextSize);
  Sha256Init(sha);
  Sha256Update(message.data(), 60, sha);

  Bytes half(16);
  // 60 bytes and the 9 that padding needs at least make 69, so the peek has to work through a
  // second 64-byte block without disturbing what is buffered.
  Sha256PeekDigest(half.data(), Length(half), sha);
  EXPECT_EQ(half, Prefix(Digest(Prefix(message, 60)), 16));

  Sha256Clone(sha, clone);
  Sha256Update(&message[60], 40, clone);
  Bytes digest(kSha256DigestSize);
  Sha256Final(digest.data(), clone);
  EXPECT_EQ(digest, Digest(message));
}

TEST(HmacSha256, ReproducesRfc4231ForMessageAfterMessage) {
  for (const auto& vector : ReadVectors("HMAC/rfc-4231-sha256.txt")) {
    SCOPED_TRACE(vector.origin);
    const Bytes key = vector.Hex("Key"), message = Message(vector);
    EXPECT_EQ(Mac(key, message), vector.Hex("MD"));

    const ContextBuffer<HmacSha256Context> hmac(HmacSha256ContextSize);
    HmacSha256Init(key.data(), Length(key), hmac);
    for (const int length : {16, kSha256DigestSize}) {
      Bytes mac(length);
      // Only the first round follows an Init. The second gets the right tag only if Final put the
      // keyed start state back.
      HmacSha256Update(message.data(), Length(message), hmac);
      HmacSha256Final(mac.data(), length, hmac);
      EXPECT_EQ(mac, Prefix(vector.Hex("MD"), length));
    }
  }
}

TEST(HmacSha256, HashesOnlyAKeyLongerThanABlock) {
  // A key of 64 bytes fills a block and is used as it is. One of 65 is replaced by its digest, so
  // passing that digest as the key gives the same tag.
  const Bytes message = {1, 2, 3}, block_key(64, 7), long_key(65, 7);
  EXPECT_NE(Mac(block_key, message), Mac(Digest(block_key), message));
  EXPECT_EQ(Mac(long_key, message), Mac(Digest(long_key), message));
}

TEST(HmacSha256, ACloneOutlivesItsSourceAndAPeekChangesNothing) {
  const Bytes key(20, 0x0B), message(100, 'a');
  const ContextBuffer<HmacSha256Context> clone(HmacSha256ContextSize);
  Bytes mac(kSha256DigestSize);
  {
    const ContextBuffer<HmacSha256Context> source(HmacSha256ContextSize);
    HmacSha256Init(key.data(), Length(key), source);
    HmacSha256Update(message.data(), 70, source);
    HmacSha256PeekMac(mac.data(), Length(mac), source);
    EXPECT_EQ(mac, Mac(key, Prefix(message, 70)));
    // The source goes away at the end of this block, so the clone must not depend on it.
    HmacSha256Clone(source, clone);
  }
  HmacSha256Update(&message[70], 30, clone);
  HmacSha256Final(mac.data(), Length(mac), clone);
  EXPECT_EQ(mac, Mac(key, message));
}

}  // namespace
}  // namespace qiv::test
