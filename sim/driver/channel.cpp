/*
 * Plays the driver's side of an authenticated channel as a strict sequence of steps. The caller
 * reads the certificate, sends a wrapped key, initialises the two sequences of numbers, binds a
 * crypto session and then sends queries. Each step depends on state left by an earlier one:
 * commands need the key, while binding and queries need the sequences. Records are checked before
 * Receive sees them, and Receive then decides whether the step succeeds. For a query it can also
 * ask for a forged or damaged answer.
 */
#include "sim/driver/channel.h"

#include <algorithm>
#include <string_view>

#include "platform/content_protection.h"
#include "sim/base/secret_watch.h"
#include "sim/driver/crypto_session.h"
#include "sim/driver/identity.h"

namespace sim::driver {
namespace {

constexpr std::string_view kCertificateHeader = "Arvex simulated display driver certificate v1";
static_assert(kCertificateHeader.size() == 45);

constexpr size_t kWrappedKeySize = 256;

// Configure records and all answers begin with a tag over the rest, then a type, the channel and a sequence
// number. A query has the same three without the tag.
constexpr size_t kTagSize = sizeof(Block);
// These offsets count from behind the tag. In a whole configure record or answer, kTagSize is
// added, so the sequence number is at 16 + 24 = 40.
constexpr size_t kTypeAt = 0;
constexpr size_t kChannelAt = 16;
constexpr size_t kSequenceAt = 24;
constexpr size_t kPaddingAt = 28;  // in an answer, its return code
constexpr size_t kQuerySize = 32;
// 16 + 32 = 48 bytes, which is where the fields particular to each record begin.
constexpr size_t kHeaderSize = kTagSize + kQuerySize;

constexpr size_t kInitializeSize = 56;
constexpr size_t kFirstQueryAt = 48;
constexpr size_t kFirstConfigureAt = 52;

// The 48-byte header and three handles of 8 bytes each: 48 + 24 = 72.
constexpr size_t kBindSize = 72;
constexpr size_t kDecoderAt = 48;
constexpr size_t kCryptoSessionAt = 56;
constexpr size_t kDeviceAt = 64;

constexpr size_t kAnswerSize = 56;
constexpr size_t kAnswerValueAt = 48;
// Means nothing; a reader that takes the status word for wider than it is sees a dead session as alive.
constexpr uint32_t kStatusTrailer = 0x5EA1ED;

std::vector<uint8_t> OwnCertificate() {
  std::vector<uint8_t> certificate = CopyOf(X509Certificate());
  certificate.insert(certificate.begin(), kCertificateHeader.begin(), kCertificateHeader.end());
  return certificate;
}

// An answer repeats the type, the channel and the sequence number, and reports success.
void StartAnswer(Input request, Output answer) {
  std::ranges::fill(answer, uint8_t{0});
  // Copies 28 bytes: 16 of type, 8 of channel and 4 of sequence number. The return code behind
  // them stays zero from the fill, which means success.
  std::ranges::copy(request.first(kPaddingAt), answer.begin() + kTagSize);
}

}  // namespace

// The signed difference keeps the order right when numbers wrap. If 10 is next, 12 is accepted and
// 13 becomes next, so a repeated 12 gives -1 and is refused. If 0xFFFFFFFF is next, 1 is 2 ahead
// and is accepted. Before Start, every number is refused.
bool Channel::Sequence::Accept(uint32_t number) {
  if (!m_next || static_cast<int32_t>(number - *m_next) < 0) return false;
  m_next = number + 1;
  return true;
}

// The handle and certificate settings are read here once and hold for the channel's life, unlike
// null_device_handle, which is read for each answer.
Channel::Channel(const GUID& status_query, HANDLE device)
    : m_statusQuery(status_query),
      m_device(device),
      m_handle(Settings().null_channel_handle ? nullptr : NewHandle()),
      m_certificate(Settings().certificate.value_or(OwnCertificate())) {}

HRESULT Channel::GetCertificateSize(UINT* size) const {
  *size = static_cast<UINT>(m_certificate.size());
  return S_OK;
}

HRESULT Channel::GetCertificate(UINT size, BYTE* certificate) const {
  // The size must be exactly what GetCertificateSize gave; a larger buffer is refused as well.
  if (size != m_certificate.size()) return Reject("a certificate buffer of the wrong size");
  std::ranges::copy(m_certificate, certificate);
  return S_OK;
}

HRESULT Channel::NegotiateKeyExchange(UINT size, const void* data) {
  const Input wrapped = InputAt(data, size);
  if (wrapped.size() != kWrappedKeySize) return Reject("a wrapped channel key of the wrong size");
  if (m_key) return Reject("a second key for one channel");
  const std::optional<std::vector<uint8_t>> key = OaepDecrypt(PrivateKey(), "SHA512", wrapped);
  if (!key || key->size() != sizeof(Block)) return Reject("a channel key that it cannot unwrap");
  WatchSecret(SecretKind::ChannelKey, *key);

  const HRESULT hr =
      Receive({.request = DriverRequest::ChannelKey, .input = CopyOf(wrapped), .key = *key}).result;
  // Kept only on success, so a caller whose key exchange failed may try again on the same channel.
  // Once set, the key is never replaced.
  if (SUCCEEDED(hr)) m_key = Load<Block>(*key, 0);
  return hr;
}

HRESULT Channel::Configure(UINT input_size, const void* input, void* output) {
  const Input record = InputAt(input, input_size);
  if (!m_key) return Reject("a command before the channel has a key");
  if (record.size() < kHeaderSize || !output) return Reject("a command without header or output");

  const Input body = record.subspan(kTagSize);
  // The tag is verified before any field is acted on, and it covers all bytes after itself,
  // including those particular to the command.
  if (Load<Block>(record, 0) != Cmac(*m_key, body)) return Reject("a command with a wrong tag");
  if (Load<HANDLE>(body, kChannelAt) != m_handle) return Reject("a command for another channel");
  if (Load<uint32_t>(body, kPaddingAt) != 0) return Reject("a command with stray bytes in its padding");

  const GUID type = Load<GUID>(body, kTypeAt);
  const HRESULT hr = type == qiv::kConfigureInitialize      ? Initialize(record)
                     : type == qiv::kConfigureCryptoSession ? BindCryptoSession(record)
                                                            : Reject("an unknown command");
  // A failed command leaves the output untouched; only success gets a signed answer.
  if (FAILED(hr)) return hr;

  const Output answer = OutputAt(output, kHeaderSize);
  StartAnswer(body, answer);
  Sign(answer);
  return hr;
}

HRESULT Channel::Initialize(Input record) {
  if (record.size() != kInitializeSize) return Reject("an initialise command of the wrong size");
  const auto number = Load<uint32_t>(record, kTagSize + kSequenceAt);
  // The command carries its own number twice, in the header and as the first configure number, and
  // the two must agree.
  if (number != Load<uint32_t>(record, kFirstConfigureAt)) {
    return Reject("an initialise command out of sequence");
  }

  const HRESULT hr = Receive({DriverRequest::ConfigureInitialize, CopyOf(record)}).result;
  if (FAILED(hr)) return hr;
  // This command has used up its number, so the next configure record needs at least one more.
  // Queries count separately and may start at the number given. A later initialise command
  // restarts both.
  m_configures.Start(number + 1);
  m_queries.Start(Load<uint32_t>(record, kFirstQueryAt));
  return hr;
}

HRESULT Channel::BindCryptoSession(Input record) {
  if (record.size() != kBindSize) return Reject("a crypto-session command of the wrong size");
  // Refuses everything until Initialize has run. The number is used up even if a check below
  // fails, so a retry needs a higher one.
  if (!m_configures.Accept(Load<uint32_t>(record, kTagSize + kSequenceAt))) {
    return Reject("a crypto-session command out of sequence");
  }
  const auto session = Load<HANDLE>(record, kCryptoSessionAt);
  // The decoder handle must be null, the device must be the one given to the constructor, and the
  // crypto session must exist.
  if (Load<HANDLE>(record, kDecoderAt) || Load<HANDLE>(record, kDeviceAt) != m_device ||
      !CryptoSession::Exists(session)) {
    return Reject("a crypto-session command with a handle that is not its own");
  }

  const HRESULT hr = Receive({DriverRequest::ConfigureCryptoSession, CopyOf(record)}).result;
  if (SUCCEEDED(hr)) m_cryptoSession = session;
  return hr;
}

HRESULT Channel::Query(UINT input_size, const void* input, UINT output_size, void* output) {
  const Input query = InputAt(input, input_size);
  const Output answer = OutputAt(output, output_size);
  if (query.size() != kQuerySize || answer.size() != kAnswerSize) return Reject("a query of the wrong size");
  if (Load<HANDLE>(query, kChannelAt) != m_handle) return Reject("a query for another channel");
  if (Load<uint32_t>(query, kPaddingAt) != 0) return Reject("a query with stray bytes in its padding");
  // Queries carry no tag, but this also ensures that a key exists for Sign: only Initialize starts
  // the sequence, and Configure calls it only once there is a key.
  if (!m_queries.Accept(Load<uint32_t>(query, kSequenceAt))) return Reject("a query out of sequence");

  const GUID type = Load<GUID>(query, kTypeAt);
  const bool asks_status = type == m_statusQuery;
  if (!asks_status && type != qiv::kQueryDeviceHandle) return Reject("an unknown query");

  const DriverRequest request =
      asks_status ? DriverRequest::QuerySessionStatus : DriverRequest::QueryDeviceHandle;
  const Misbehaviour misbehaviour = Receive({request, CopyOf(query)});
  if (FAILED(misbehaviour.result)) return misbehaviour.result;

  // Looked up by kind of query, so a replay repeats an earlier answer to the same question.
  const auto last = m_lastAnswers.find(request);
  const Answer given = Forge(misbehaviour.forged, query, asks_status,
                             last == m_lastAnswers.end() ? std::nullopt : std::optional(last->second));
  // Stored before a byte is altered, so a later replay has a matching tag. A replayed answer is
  // stored again, and thus successive replays return the same one.
  m_lastAnswers[request] = given;
  std::ranges::copy(given, answer.begin());
  // Flips one bit after signing, so the tag no longer fits. The remainder keeps the position
  // inside the 56 bytes: 60 becomes byte 4, in the tag.
  if (misbehaviour.altered_byte) answer[*misbehaviour.altered_byte % answer.size()] ^= 1;
  return misbehaviour.result;
}

Channel::Answer Channel::AnswerTo(Input query, bool status) const {
  Answer answer;
  StartAnswer(query, answer);
  if (status) {
    // StartAnswer has copied the query's type, which is the wrong one when Forge asks for the
    // other kind.
    Store<GUID>(answer, kTagSize + kTypeAt, m_statusQuery);
    Store(answer, kAnswerValueAt,
          std::array<uint32_t, 2>{CryptoSession::IsAlive(m_cryptoSession), kStatusTrailer});
  } else {
    Store<GUID>(answer, kTagSize + kTypeAt, qiv::kQueryDeviceHandle);
    Store(answer, kAnswerValueAt, ReportedDevice());
  }
  Sign(answer);
  return answer;
}

// Every forgery carries a valid tag, so a reader can detect it only by comparing the type, channel
// or sequence number with its query.
Channel::Answer Channel::Forge(ForgedAnswer forged, Input query, bool status,
                               const std::optional<Answer>& last) const {
  switch (forged) {
    case ForgedAnswer::Replayed:
      // The first query of a kind has nothing to replay and gets a genuine answer.
      return last.value_or(AnswerTo(query, status));
    case ForgedAnswer::OtherKind:
      return AnswerTo(query, !status);
    case ForgedAnswer::OtherChannel:
    case ForgedAnswer::Renumbered: {
      Answer answer = AnswerTo(query, status);
      if (forged == ForgedAnswer::OtherChannel) {
        Store(answer, kTagSize + kChannelAt, NewHandle());
      } else {
        Store(answer, kTagSize + kSequenceAt, Load<uint32_t>(query, kSequenceAt) + 1);
      }
      // AnswerTo signed the original fields, so the changed answer needs a new tag.
      Sign(answer);
      return answer;
    }
    case ForgedAnswer::None:
      break;
  }
  return AnswerTo(query, status);
}

HANDLE Channel::ReportedDevice() const {
  return Settings().null_device_handle ? nullptr : m_device;
}

// Must come last, as any later change to the answer invalidates the tag. The channel must already
// have a key.
void Channel::Sign(Output answer) const {
  Store(answer, 0, Cmac(*m_key, answer.subspan(kTagSize)));
}

}  // namespace sim::driver
