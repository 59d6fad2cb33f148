// What the verifier makes of damaged input and of a failing heap. Sound input is in vectors_test.cpp.

#include <functional>
#include <set>

#include "crypto/word_arithmetic.h"
#include "groupsig/octets.h"
#include "helpers.h"
#include "watched_heap.h"

namespace qiv::test {
namespace {

// Offsets in the blobs.
constexpr size_t kVersion = 1, kType = 3, kGroupId = 7, kListCount = 12;
// Positions in the parameters, behind a header of four octets. Numbers and coordinates take 32
// octets, so a point takes 64.
constexpr size_t kP12 = 4, kQ12 = 36, kQnr = 232, kP3 = 360, kQ3 = 392, kG1 = 492, kG3 = 748;
// Positions in the group certificate.
constexpr size_t kH1x = 8, kWx = 136;
// Positions in the signature. The four points lie 64 octets apart and are followed by the 32
// octets of the challenge.
constexpr size_t kB = 4, kK = 68, kT1 = 132, kT2 = 196, kC = 260, kNonce = 292, kS3 = 366;
// The proofs' part begins right after the last response, at 537 + 32 = 569. Its version and count
// take four octets each.
constexpr size_t kProofVersion = 569, kProofCount = 573;
// The first proof: a point of 64 octets and three numbers of 32, together 160 octets.
constexpr size_t kProofT = 577, kProofC = 641, kProofS1 = 673, kProofS2 = 705;
// The responses that must be below the order. The gap from 366 to 441 is s3, which has 75 octets
// and no such limit.
constexpr size_t kReducedResponses[] = {302, 334, 441, 473, 505, 537};

// One change to a valid case and the status it must lead to.
struct Damage {
  const char* what;
  std::function<void(VerifyCase&)> apply;
  ZovaStatus status;
};

class GroupsigVerifier : public SchemeTest {
 protected:
  // A valid signature, with all three lists.
  VerifyCase Complete() const {
    // The signature and its proofs belong to this signature list, so they stay together. The key
    // and group lists come from other cases and don't name this signer or group, so the whole is
    // accepted until something is damaged.
    VerifyCase c = answers.Case("other signers revoked");
    c.key_list = answers.Case("other keys revoked").key_list;
    c.group_list = answers.Case("other groups revoked").group_list;
    return c;
  }

  void ExpectEach(const std::vector<Damage>& damages) const {
    for (const Damage& damage : damages) {
      // A fresh case for every entry, so damage does not add up.
      VerifyCase c = Complete();
      damage.apply(c);
      EXPECT_EQ(c.Run(), damage.status) << damage.what;
    }
  }

  static Bytes Octets(const FqWords& value) {
    Bytes octets(kFqOctets);
    ZovaWordsToOctets(value.data(), octets.data(), kFqOctets);
    return octets;
  }

  // A point on the curve of G1 that is not in G1.
  Bytes Outsider() const {
    const Bytes signature = answers.Case("T2 outside the subgroup").signature;
    // The octets are copied into the result, which may therefore outlive the local signature.
    return {&signature[kT2], &signature[kT2 + kFqPointOctets]};
  }
};

TEST_F(GroupsigVerifier, ChecksHeadersAndGroupsInOrder) {
  const auto revoke_group = [&](VerifyCase& c) { c.group_list = answers.Case("group revoked").group_list; };
  // Entries that damage one thing give the status of that check. Those that damage two show by
  // their status which check comes first: a list's version is looked at before the pairing values,
  // and a list's type only after them.
  ExpectEach({
      {"no parameters", [](auto& c) { c.params.clear(); }, ZOVA_E_NULL_ARGUMENT},
      {"no certificate", [](auto& c) { c.cert.clear(); }, ZOVA_E_NULL_ARGUMENT},
      {"parameters of version 2", [](auto& c) { c.params[kVersion] = 2; }, ZOVA_E_BAD_PARAMETER},
      {"parameters of another type", [](auto& c) { c.params[kType] = 1; }, ZOVA_E_BAD_PARAMETER},
      {"certificate of version 0", [](auto& c) { c.cert[kVersion] = 0; }, ZOVA_E_BAD_PARAMETER},
      {"certificate of another type", [](auto& c) { c.cert[kType] = 0; }, ZOVA_E_BAD_PARAMETER},
      {"no pairing values", [](auto& c) { c.precomp.clear(); }, ZOVA_E_BAD_PARAMETER},
      {"pairing values of version 0", [](auto& c) { c.precomp[kVersion] = 0; }, ZOVA_E_BAD_PARAMETER},
      {"pairing values of another type", [](auto& c) { c.precomp[kType] = 7; }, ZOVA_E_BAD_PARAMETER},
      {"a pairing value out of range", [](auto& c) { c.precomp[548] = 0xFF; }, ZOVA_E_FAILED},
      {"key list of another group", [](auto& c) { c.key_list[kGroupId] ^= 1; }, ZOVA_E_FAILED},
      {"signature list of another group", [](auto& c) { c.signature_list[kGroupId] ^= 1; }, ZOVA_E_FAILED},
      {"a list's version before the pairing values",
       [](auto& c) { c.key_list[kVersion] = c.precomp[kVersion] = 2; }, ZOVA_E_FAILED},
      {"the pairing values before a list's type", [](auto& c) { c.key_list[kType] = c.precomp[kType] = 2; },
       ZOVA_E_BAD_PARAMETER},
      {"a list's group before the group list",
       [&](auto& c) {
         // The group is revoked as well, so getting the plain failure means that the key list's
         // group was compared before the group list was searched.
         revoke_group(c);
         c.key_list[kGroupId] ^= 1;
       },
       ZOVA_E_FAILED},
  });
  // Pointers to members let the same three changes run on each list. Version 0 is accepted for a
  // list, though not for the certificate or the pairing values.
  for (const auto list : {&VerifyCase::key_list, &VerifyCase::signature_list, &VerifyCase::group_list}) {
    ExpectEach({
        {"list of version 0", [&](auto& c) { (c.*list)[kVersion] = 0; }, ZOVA_OK},
        {"list of version 2", [&](auto& c) { (c.*list)[kVersion] = 2; }, ZOVA_E_FAILED},
        {"list of another type", [&](auto& c) { (c.*list)[kType] = 12; }, ZOVA_E_FAILED},
    });
  }
}

TEST_F(GroupsigVerifier, RefusesParametersThatMakeNoField) {
  for (const size_t modulus : {kP12, kQ12, kP3, kQ3}) {
    SCOPED_TRACE(modulus);
    // Flipping the lowest bit of an odd prime makes it even, and 2^256 - 1 is divisible by 3. A
    // modulus that makes no field is reported as a lack of memory, so that status does not always
    // mean a failed allocation.
    ExpectEach({
        {"zero", [&](auto& c) { Patch(c.params, modulus, Bytes(kFqOctets)); }, ZOVA_E_NO_MEMORY},
        {"even", [&](auto& c) { c.params[modulus + kFqOctets - 1] ^= 1; }, ZOVA_E_NO_MEMORY},
        {"composite", [&](auto& c) { Patch(c.params, modulus, Bytes(kFqOctets, 0xFF)); }, ZOVA_E_NO_MEMORY},
    });
  }

  Bytes blob = Complete().params;
  Patch(blob, kQnr, Bytes(kFqOctets));
  ZovaParamsContext refused{};
  // Without an argument the heap only counts. It starts after the blob is built, so the count
  // covers just the refused creation, which must release everything itself.
  const WatchedHeap heap;
  EXPECT_EQ(ZovaParamsCreate(blob.data(), &refused), ZOVA_E_NO_MEMORY);
  EXPECT_EQ(heap.LiveBlocks(), 0);
  EXPECT_EQ(ZovaParamsCreate(nullptr, &refused), ZOVA_E_NULL_ARGUMENT);
}

TEST_F(GroupsigVerifier, ReducesTheCoordinatesOfTheGroupKey) {
  // The small prime leaves room to add a multiple of it in the upper half.
  const Bytes q = Octets(params.q12);
  for (const size_t coordinate : {kH1x, kWx}) {
    // The first 16 octets are the upper half of the coordinate and are zero for a value below the
    // small prime. Writing the low 16 octets of q there adds a multiple of q, so after reduction
    // the key is unchanged and the signature still holds.
    ExpectEach(
        {{"plus q·2^128", [&](auto& c) { Patch(c.cert, coordinate, ByteView(q).last(16)); }, ZOVA_OK}});
  }
}

TEST_F(GroupsigVerifier, DeletingAGroupKeyFreesWhatAFailedCreationLeft) {
  const Bytes cert = Complete().cert;
  ZovaGroupPubKey key{};
  // Eight allocations succeed and the ninth fails. Unlike the creation of the parameters, this one
  // leaves its blocks in place, so a caller must delete the key even after a failure.
  const WatchedHeap heap(8);
  EXPECT_EQ(ZovaGroupPubKeyCreate(cert.data(), &params, &key), ZOVA_E_NO_MEMORY);
  EXPECT_EQ(heap.LiveBlocks(), 8);
  ZovaGroupPubKeyDelete(&key);
  EXPECT_EQ(heap.LiveBlocks(), 0);
}

TEST_F(GroupsigVerifier, RejectsDamageToTheBasicSignature) {
  // Infinity is refused for each of these points although its all-zero encoding can be decoded. A
  // bit in the first octet lifts x above the small prime.
  for (const size_t point : {kB, kK, kT1, kT2}) {
    SCOPED_TRACE(point);
    ExpectEach({
        {"off the curve", [&](auto& c) { c.signature[point + kFqPointOctets - 1] ^= 1; }, ZOVA_E_FAILED},
        {"a bit above the prime's", [&](auto& c) { c.signature[point] ^= 1; }, ZOVA_E_FAILED},
        {"at infinity", [&](auto& c) { Patch(c.signature, point, Bytes(kFqPointOctets)); }, ZOVA_E_FAILED},
    });
  }
  // The two statuses tell the checks apart. An altered response is still in range and fails at the
  // challenge, while one equal to the order is refused for its range.
  for (const size_t response : kReducedResponses) {
    SCOPED_TRACE(response);
    ExpectEach({
        {"altered", [&](auto& c) { c.signature[response + kFqOctets - 1] ^= 1; }, ZOVA_E_BAD_SIGNATURE},
        {"equal to the order", [&](auto& c) { Patch(c.signature, response, Octets(params.p12)); },
         ZOVA_E_FAILED},
    });
  }
  // With 0xFF in its second octet s3 has 74·8 = 592 bits. It is not refused for its size but fails
  // at the challenge. The case that is a byte short drops the signature list, so that no proofs
  // are expected and only the length of the basic signature counts.
  ExpectEach({
      {"T1 outside the subgroup", [&](auto& c) { Patch(c.signature, kT1, Outsider()); }, ZOVA_E_FAILED},
      {"a byte too few",
       [](auto& c) {
         c.signature_list.clear();
         c.signature.resize(kZovaBasicSignatureSize - 1);
       },
       ZOVA_E_FAILED},
      {"s3 of 592 bits", [](auto& c) { c.signature[kS3 + 1] = 0xFF; }, ZOVA_E_BAD_SIGNATURE},
      {"another nonce", [](auto& c) { c.signature[kNonce + 9] ^= 1; }, ZOVA_E_BAD_SIGNATURE},
      {"another header, which is not read", [](auto& c) { c.signature[kType] ^= 1; }, ZOVA_OK},
      {"no signature", [](auto& c) { c.signature.clear(); }, ZOVA_E_NULL_ARGUMENT},
  });
}

TEST_F(GroupsigVerifier, RejectsDamageToTheProofs) {
  const Bytes p3 = Octets(params.p3);
  // Fields that disagree with the list or lie out of range give the general failure. A wrong total
  // length or a proof that does not hold gives the status of the signature list.
  ExpectEach({
      {"a byte too many", [](auto& c) { c.signature.push_back(0); }, ZOVA_E_SIGRL_CHECK_FAILED},
      {"for another version of the list", [](auto& c) { c.signature[kProofVersion] ^= 1; }, ZOVA_E_FAILED},
      {"another count", [](auto& c) { c.signature[kProofCount] ^= 1; }, ZOVA_E_FAILED},
      {"another challenge", [](auto& c) { c.signature[kProofC] ^= 1; }, ZOVA_E_SIGRL_CHECK_FAILED},
      {"s1 equal to the order", [&](auto& c) { Patch(c.signature, kProofS1, p3); }, ZOVA_E_FAILED},
      {"s2 equal to the order", [&](auto& c) { Patch(c.signature, kProofS2, p3); }, ZOVA_E_FAILED},
      // The response's own status would show that T had been let through.
      {"T off the curve",
       [&](auto& c) {
         // The list's status must win over that of the response, so T is checked before s1.
         c.signature[kProofT + kFqPointOctets - 1] ^= 1;
         Patch(c.signature, kProofS1, p3);
       },
       ZOVA_E_SIGRL_CHECK_FAILED},
  });
}

// A multiple of both orders leaves every commitment as it was, so only the comparison itself can tell.
TEST_F(GroupsigVerifier, ComparesTheWholeOfAChallenge) {
  // Each order fits in half the words of a number here, so their product fills at most kFqWords
  // words.
  constexpr int kOrderWords = kFqWords / 2;
  FqWords multiple;
  WordsMulSchoolbook(params.p12.data(), kOrderWords, params.p3.data(), kOrderWords, multiple.data());
  // Moves the two top words, which are zero, to the bottom. The value added then has zeros in its
  // low 64 bits, so a comparison of only the low words of the challenge would miss the change.
  std::ranges::rotate(multiple, multiple.end() - 2);  // times 2^64, for which the small orders leave room

  // Adds the multiple to a big-endian challenge in place. A carry would mean that the sum wrapped
  // around and no longer had the same residues, so it ends the step.
  const auto raise = [&](uint8_t* challenge) {
    FqWords value;
    Word carry = 0;
    ZovaOctetsToWords(challenge, kFqOctets, value.data());
    WordsAdd(value.data(), multiple.data(), value.data(), kFqWords, &carry);
    ASSERT_EQ(carry, 0u);
    ZovaWordsToOctets(value.data(), challenge, kFqOctets);
  };
  ExpectEach({
      {"of the signature", [&](auto& c) { raise(&c.signature[kC]); }, ZOVA_E_BAD_SIGNATURE},
      {"of a proof", [&](auto& c) { raise(&c.signature[kProofC]); }, ZOVA_E_SIGRL_CHECK_FAILED},
  });
}

// Damage of several kinds is put into one case, and the status shows which check comes first. The
// revoked key is reported although a proof is broken too, and after the message is changed the
// challenge is reported instead.
TEST_F(GroupsigVerifier, LooksAtTheChallengeThenTheKeyListThenTheProofs) {
  VerifyCase c = Complete();
  c.key_list = answers.Case("key revoked").key_list;
  c.signature[kProofC] ^= 1;
  EXPECT_EQ(c.Run(), ZOVA_E_PRIVKEY_REVOKED);
  c.message.push_back(0);
  EXPECT_EQ(c.Run(), ZOVA_E_BAD_SIGNATURE);
}

TEST_F(GroupsigVerifier, AnEmptyBaseNameIsStillAName) {
  VerifyCase c = answers.Case("random base");
  OwnedVerifier verifier;
  ASSERT_EQ(c.Create(verifier), ZOVA_OK);
  // The message pointer serves only as an address that is not null, with length 0. A name is
  // judged to be present by its pointer, not its length, so this signature, made with a random
  // base, does not fit.
  EXPECT_EQ(ZovaVerify(verifier.get(), c.message.data(), Length(c.message), c.message.data(), 0,
                       c.signature.data(), c.signature.size()),
            ZOVA_E_FAILED);
}

// The G3 of the known answers has no cofactor, so here the curve of G1 stands in for it.
TEST_F(GroupsigVerifier, RejectsPointsOutsideAG3WithACofactor) {
  // With the cofactor's four octets this is 132, so the copy below fills 360 to 492 and ends where
  // G1's generator begins.
  constexpr size_t kCurveSize = 4 * kFqOctets + sizeof params.h1;  // order, prime, cofactor, a and b
  VerifyCase c = answers.Case("random base");
  const Bytes generator(&c.params[kG1], &c.params[kG1 + kFqPointOctets]);
  // The source, 4 to 136, does not overlap the target, so a view into the same blob can be used.
  // Both curves are laid out alike.
  Patch(c.params, kP3, ByteView(c.params).subspan(kP12, kCurveSize));
  Patch(c.params, kG3, generator);
  OwnedVerifier verifier;
  ASSERT_EQ(c.Create(verifier), ZOVA_OK);
  // Makes sure the replacement took effect, since without a cofactor the checks below would show
  // nothing.
  EXPECT_EQ(verifier->params.g3_curve->cofactor, params.h1);

  // Sets both points every time, so nothing from the call before remains.
  const auto verify = [&](ByteView b, ByteView k) {
    Patch(c.signature, kB, b);
    Patch(c.signature, kK, k);
    return c.Verify(verifier);
  };
  // Points in the subgroup get as far as the challenge. This sets apart the next two results,
  // which must come from the point outside.
  EXPECT_EQ(verify(generator, generator), ZOVA_E_BAD_SIGNATURE);
  EXPECT_EQ(verify(Outsider(), generator), ZOVA_E_FAILED);
  EXPECT_EQ(verify(generator, Outsider()), ZOVA_E_FAILED);

  // The responses are out of range, and their status shows that T was let through.
  const auto prove = [&](Bytes proof) {
    const Owned<PFECPoint>& g3 = verifier->params.g3;
    // Everything after T becomes 0xFF, which puts the responses above the order.
    proof.resize(kZovaNrProofSize, 0xFF);
    return ZovaVerifyNonRevokedProof(verifier.get(), g3, g3, g3, g3, c.message.data(), 1, proof.data());
  };
  EXPECT_EQ(prove(generator), ZOVA_E_FAILED);
  EXPECT_EQ(prove(Outsider()), ZOVA_E_SIGRL_CHECK_FAILED);
}

TEST_F(GroupsigVerifier, SizesFromACountDoNotWrapAround) {
  // 2^27 entries or proofs of any kind are a multiple of 2^32 bytes.
  const Bytes count = FromHex("08000000");
  // The size of an entry is 32 octets in the key list and 128 in the signature list.
  for (const auto& [list, entry_size] :
       {std::pair(&VerifyCase::key_list, 32), {&VerifyCase::signature_list, 128}}) {
    VerifyCase c = Complete();
    Patch(c.*list, kListCount, count);
    const WatchedHeap heap;
    EXPECT_EQ(c.Run(), ZOVA_E_NO_MEMORY);
    // For the key list this is 80 + 2^32. Computed in 32 bits it would be just 80, and a far too
    // small block would be requested for 2^27 entries.
    EXPECT_EQ(heap.LastRequest(), 80 + (uint64_t{1} << 27) * entry_size);
  }

  VerifyCase c = Complete();
  OwnedVerifier verifier;
  ASSERT_EQ(c.Create(verifier), ZOVA_OK);
  // The count is changed in the verifier's own copy after creation, as a list of that length could
  // not be loaded. It has to match the count in the signature to get past that comparison.
  std::ranges::copy(count, verifier->signature_list.get() + kListCount);
  Patch(c.signature, kProofCount, count);
  // The signature now ends where the first proof would begin. 2^27 proofs of 160 octets are
  // 5·2^32, which is 0 in 32 bits, so a wrapped size would match this length and the missing
  // proofs would be read.
  c.signature.resize(kProofT);
  EXPECT_EQ(c.Verify(verifier), ZOVA_E_SIGRL_CHECK_FAILED);
}

TEST_F(GroupsigVerifier, KeepsItsOwnListsAndServesAgainAfterARejection) {
  const VerifyCase c = Complete();
  OwnedVerifier verifier;
  // The case is a temporary that is gone after this line, so the verifier can't rely on the
  // caller's lists afterwards.
  ASSERT_EQ(Complete().Create(verifier), ZOVA_OK);
  // A message of length 0 is refused like a null one, even with a valid pointer.
  EXPECT_EQ(
      ZovaVerify(verifier.get(), c.message.data(), 0, nullptr, 0, c.signature.data(), c.signature.size()),
      ZOVA_E_NULL_ARGUMENT);
  EXPECT_EQ(answers.Case("altered second proof").Verify(verifier), ZOVA_E_SIGRL_CHECK_FAILED);
  // Succeeds on the verifier that has just rejected a signature, so a rejection must leave no
  // state behind.
  EXPECT_EQ(c.Verify(verifier), ZOVA_OK);

  // Release hands over the bare pointer, so that the owner does not delete it again. Deletion sets
  // the caller's pointer to null, and a second call with that null pointer succeeds. Only a null
  // address is an error.
  ZovaVerifierContext* context = verifier.release();
  EXPECT_EQ(ZovaVerifierDelete(&context), ZOVA_OK);
  EXPECT_EQ(context, nullptr);
  EXPECT_EQ(ZovaVerifierDelete(&context), ZOVA_OK);
  EXPECT_EQ(ZovaVerifierDelete(nullptr), ZOVA_E_NULL_ARGUMENT);
}

TEST_F(GroupsigVerifier, EachFailedAllocationGivesAStatusAndLeaksNothing) {
  // The two cases take different ways through the verifier, one with all three lists and one with
  // a named base.
  for (VerifyCase c : {Complete(), answers.Case("named base")}) {
    std::set<ZovaStatus> statuses;
    for (int failing = 0;; ++failing) {
      // Covers creation, verification and deletion in one run. Each round lets one more allocation
      // succeed, until none fails and the case is accepted.
      const WatchedHeap heap(failing);
      const ZovaStatus status = c.Run();
      ASSERT_EQ(heap.LiveBlocks(), 0) << failing;
      if (heap.Allocations() <= failing) {
        EXPECT_EQ(status, ZOVA_OK);
        break;
      }
      statuses.insert(status);
    }
    // Both statuses must occur and no other, since it depends on the step that lacks memory which
    // one is returned. A failed allocation must never be taken for a bad signature or a revoked
    // key.
    EXPECT_EQ(statuses, (std::set{ZOVA_E_FAILED, ZOVA_E_NO_MEMORY}));
  }
}

}  // namespace
}  // namespace qiv::test
