/*
 * Turns the records of a known-answer file into calls of the verifier. A case takes the
 * parameters, certificate and pairing values from the file's group record and the message,
 * signature and lists from its own record. Fields that a record lacks become empty buffers, which
 * reach the library as null pointers.
 */
#include "known_answers.h"

#include <stdexcept>

namespace qiv::test {
namespace {

// An empty vector's data() need not be null, so emptiness is tested explicitly.
auto* OrNull(auto& bytes) {
  return bytes.empty() ? nullptr : bytes.data();
}

}  // namespace

ZovaStatus VerifyCase::Create(OwnedVerifier& verifier) {
  ZovaVerifierContext* context = nullptr;
  const ZovaStatus status =
      ZovaVerifierCreate(OrNull(params), OrNull(cert), OrNull(key_list), OrNull(signature_list),
                         OrNull(group_list), precompute, OrNull(precomp), &context);
  // Runs on failure too, so a verifier held from an earlier call is dropped either way.
  verifier.reset(context);
  return status;
}

ZovaStatus VerifyCase::Verify(const OwnedVerifier& verifier) const {
  return ZovaVerify(verifier.get(), OrNull(message), static_cast<uint32_t>(message.size()), OrNull(base_name),
                    static_cast<uint32_t>(base_name.size()), OrNull(signature), signature.size());
}

ZovaStatus VerifyCase::Run() {
  OwnedVerifier verifier;
  const ZovaStatus status = Create(verifier);
  return status == ZOVA_OK ? Verify(verifier) : status;
}

KnownAnswers::KnownAnswers(const std::string& file)
    : m_records(ReadVectors(QIV_TESTS_DIR "/groupsig/data/" + file)) {}

std::vector<VectorRecord> KnownAnswers::Section(std::string_view name) const {
  std::vector<VectorRecord> records = m_records;
  std::erase_if(records, [&](const VectorRecord& record) { return record.section != name; });
  // Throwing keeps a loop over a misspelt section from passing without testing anything.
  if (records.empty()) throw std::out_of_range("no section " + std::string(name));
  return records;
}

VerifyCase KnownAnswers::Case(const VectorRecord& record) const {
  const auto optional = [&](const std::string& name) {
    return record.Has(name) ? record.Hex(name) : Bytes();
  };
  const VectorRecord group = Group();
  // precompute is not set and so stays false.
  return {
      .params = group.Hex("Params"),
      .cert = group.Hex("Cert"),
      .key_list = optional("KeyList"),
      .signature_list = optional("SigList"),
      .group_list = optional("GroupList"),
      .precomp = group.Hex("Precomp"),
      .message = record.Hex("Msg"),
      .base_name = optional("BaseName"),
      .signature = record.Hex("Sig"),
  };
}

VerifyCase KnownAnswers::Case(std::string_view name) const {
  // The first record of that name wins if there are several.
  for (const VectorRecord& record : Section("Verify")) {
    if (record.Text("Name") == name) return Case(record);
  }
  throw std::out_of_range("no case " + std::string(name));
}

}  // namespace qiv::test
