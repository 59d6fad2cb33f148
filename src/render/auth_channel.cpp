#include "render/auth_channel.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/content_protection.h"

namespace qiv {
namespace {

struct GLYM_SESSION_STATUS_QUERY_OUTPUT {
  D3D11_AUTHENTICATED_QUERY_OUTPUT Output;
  uint32_t Status;  // not zero while the protected session is alive
  uint32_t Reserved;
};

static_assert(sizeof(D3D11_AUTHENTICATED_CONFIGURE_INITIALIZE_INPUT) == 56);
static_assert(sizeof(D3D11_AUTHENTICATED_CONFIGURE_CRYPTO_SESSION_INPUT) == 72);
static_assert(sizeof(D3D11_AUTHENTICATED_CONFIGURE_OUTPUT) == 48);
static_assert(sizeof(D3D11_AUTHENTICATED_QUERY_INPUT) == 32);
static_assert(sizeof(D3D11_AUTHENTICATED_QUERY_DEVICE_HANDLE_OUTPUT) == 56);
static_assert(sizeof(GLYM_SESSION_STATUS_QUERY_OUTPUT) == 56);

// The numbers only keep records in order; the fresh key is what keeps those of an earlier session out.
uint32_t FirstSequenceNumber() {
  const uint32_t high = std::rand();
  const uint32_t low = std::rand();
  return high << 16 | low;
}

}  // namespace

HRESULT AuthChannel::Open(std::unique_ptr<ChannelPort> port) {
  const OperationLog log = m_dialect.Log("InitAuthSession");
  m_pAuthChannel = std::move(port);
  if (const HRESULT hr = ImportDriverKey(log); FAILED(hr)) return hr;
  if (const HRESULT hr = SendSessionKey(log); FAILED(hr)) return hr;
  return StartSequences(log);
}

HRESULT AuthChannel::ImportDriverKey(const OperationLog& log) {
  UINT size = 0;
  HRESULT hr = m_pAuthChannel->GetCertificateSize(size);
  if (FAILED(hr)) return log.Failed("GetCertificateSize", hr);

  const std::unique_ptr<BYTE[]> certificate(new (std::nothrow) BYTE[size]);
  if (!certificate) {
    log.Print("Out of Memory for Cert hr(0x%x)!\n", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  hr = m_pAuthChannel->GetCertificate(size, certificate.get());
  if (FAILED(hr)) return log.Failed("GetCertificate", hr);

  DeleteAuthHelper();
  m_pAuthHelper = std::make_unique<AuthHelper>();
  hr = m_pAuthHelper->InitPublicKey(certificate.get(), size);
  if (FAILED(hr)) log.Print("Initialize Public key Failed hr(0x%x)!\n", hr);
  return hr;
}

HRESULT AuthChannel::SendSessionKey(const OperationLog& log) {
  uint8_t wrapped_key[AuthHelper::kKeyExchangeSize] = {};
  if (const HRESULT hr = m_pAuthHelper->PrepareAuthSignature(wrapped_key); FAILED(hr)) {
    log.Print("Prepare Auth Signature Failed hr(0x%x)!\n", hr);
    return hr;
  }
  return log.Check("NegotiateAuthenticatedChannelKeyExchange",
                   m_pAuthChannel->NegotiateKeyExchange(sizeof wrapped_key, wrapped_key));
}

HRESULT AuthChannel::StartSequences(const OperationLog& log) {
  m_uConfigSeq = FirstSequenceNumber();
  m_uQuerySeq = FirstSequenceNumber();
  m_hAuthChannel = m_pAuthChannel->GetChannelHandle();

  D3D11_AUTHENTICATED_CONFIGURE_INITIALIZE_INPUT command;
  Begin(command, kConfigureInitialize);
  command.StartSequenceQuery = m_uQuerySeq;
  command.StartSequenceConfigure = command.Parameters.SequenceNumber;
  if (const HRESULT hr = Sign(command); FAILED(hr)) {
    log.Print("Signing configure initialize call failed with error hr(0x%x)!\n", hr);
    return hr;
  }
  return log.Check("ConfigureAuthenticatedChannel", Send(command));
}

HRESULT AuthChannel::ConfigureCryptoSession(HANDLE crypto_session) {
  const OperationLog log = m_dialect.Log("ConfigureCryptoSession");
  const trace::Scope scope(m_dialect.id.ConfigureCryptoSession, trace::ConfigureCryptoEnter(trace::kNone));
  return scope.Run(trace::HResultExit, [&] {
    if (!crypto_session) {
      log.PrintTagged("CryptoSession or CryptoSession handle is nullptr!\n");
      return E_POINTER;
    }
    if (!m_pAuthChannel || !m_hAuthChannel) {
      log.PrintTagged("AuthChannel or AuthChannel handle is nullptr!\n");
      return E_POINTER;
    }
    if (const HRESULT hr = QueryDeviceHandle(log); FAILED(hr)) return hr;
    return SendCryptoSession(log, crypto_session);
  });
}

HRESULT AuthChannel::QueryDeviceHandle(const OperationLog& log) {
  const D3D11_AUTHENTICATED_QUERY_INPUT query = NextQuery(kQueryDeviceHandle);
  D3D11_AUTHENTICATED_QUERY_DEVICE_HANDLE_OUTPUT answer{};
  if (const HRESULT hr = Ask(log, query, answer); FAILED(hr)) return hr;
  if (const HRESULT hr = Verify(query, answer); FAILED(hr)) {
    log.PrintTagged("Auth Channel OMAC Verify failed with hr(0x%x)!\n", hr);
    return hr;
  }

  m_hDevice = answer.DeviceHandle;
  if (!m_hDevice) {
    log.Print("%s->DeviceHandle is nullptr!\n", m_dialect.device_handle_record);
    return E_POINTER;
  }
  return S_OK;
}

HRESULT AuthChannel::SendCryptoSession(const OperationLog& log, HANDLE crypto_session) {
  D3D11_AUTHENTICATED_CONFIGURE_CRYPTO_SESSION_INPUT command;
  Begin(command, kConfigureCryptoSession);
  command.CryptoSessionHandle = crypto_session;
  command.DeviceHandle = m_hDevice;
  if (const HRESULT hr = Sign(command); FAILED(hr)) {
    log.Print("Signing configure set crypto session call failed with error hr(0x%x)!\n", hr);
    return hr;
  }

  const HRESULT hr = Send(command);
  if (FAILED(hr)) log.Print("Configure crypto session failed with error hr(0x%x)!\n", hr);
  return hr;
}

HRESULT AuthChannel::GetSessionStatus(bool& alive) {
  const OperationLog log = m_dialect.Log("GetGlymSessionStatus");
  const bool explain = m_dialect.explains_refused_status_query;
  alive = false;
  if (!m_pAuthChannel || !m_pAuthHelper) {
    if (explain) log.PrintTagged("Glym Session query called before Auth session created!\n");
    return E_POINTER;
  }

  const D3D11_AUTHENTICATED_QUERY_INPUT query = NextQuery(m_statusQuery);
  GLYM_SESSION_STATUS_QUERY_OUTPUT answer{};
  if (const HRESULT hr = Ask(log, query, answer); FAILED(hr)) return hr;
  if (const HRESULT hr = Verify(query, answer); FAILED(hr)) {
    if (explain) log.Print("GLYM session Status OMAC verification failed with hr(0x%x)!\n", hr);
    return hr;
  }
  alive = answer.Status != 0;
  return S_OK;
}

void AuthChannel::DestroyAuthSession() {
  const trace::PlainScope scope(m_dialect.id.DestroyAuthSession);
  DeleteAuthHelper();
}

void AuthChannel::DestroyAuthChannel() {
  const trace::PlainScope scope(m_dialect.id.DestroyAuthChannel);
  m_pAuthChannel.reset();
  m_hAuthChannel = nullptr;
  m_hDevice = nullptr;
}

template <typename Command>
void AuthChannel::Begin(Command& command, const GUID& type) {
  ZeroMemory(&command, sizeof command);  // the padding is signed too
  command.Parameters.ConfigureType = type;
  command.Parameters.hChannel = m_hAuthChannel;
  command.Parameters.SequenceNumber = m_uConfigSeq++;
}

template <typename Command>
HRESULT AuthChannel::Sign(Command& command) {
  return ComputeTag(BytesOf(command), command.Parameters.omac);
}

template <typename Command>
HRESULT AuthChannel::Send(const Command& command) {
  D3D11_AUTHENTICATED_CONFIGURE_OUTPUT unread{};
  return m_pAuthChannel->Configure(sizeof command, &command, unread);
}

D3D11_AUTHENTICATED_QUERY_INPUT AuthChannel::NextQuery(const GUID& type) {
  D3D11_AUTHENTICATED_QUERY_INPUT query;
  ZeroMemory(&query, sizeof query);
  query.QueryType = type;
  query.hChannel = m_hAuthChannel;
  query.SequenceNumber = m_uQuerySeq++;
  return query;
}

template <typename Answer>
HRESULT AuthChannel::Ask(const OperationLog& log, const D3D11_AUTHENTICATED_QUERY_INPUT& query,
                         Answer& answer) {
  return log.Check(m_dialect.query_call, m_pAuthChannel->Query(query, sizeof answer, &answer));
}

// The tag proves only that the driver wrote the answer. Without its query's type, channel and number, an
// earlier answer of this channel, or its answer to another query, would pass for this one.
template <typename Answer>
HRESULT AuthChannel::Verify(const D3D11_AUTHENTICATED_QUERY_INPUT& query, const Answer& answer) {
  D3D11_OMAC expected{};
  if (const HRESULT hr = ComputeTag(BytesOf(answer), expected); FAILED(hr)) return hr;
  if (!std::ranges::equal(expected.Omac, answer.Output.omac.Omac)) return E_FAIL;

  const D3D11_AUTHENTICATED_QUERY_OUTPUT& header = answer.Output;
  const bool answers_query = header.QueryType == query.QueryType && header.hChannel == query.hChannel &&
                             header.SequenceNumber == query.SequenceNumber;
  return answers_query ? S_OK : E_FAIL;
}

// A record starts with its tag, which covers all the rest.
HRESULT AuthChannel::ComputeTag(ByteView record, D3D11_OMAC& tag) {
  CryptoHelper* const crypto = m_pAuthHelper ? m_pAuthHelper->Crypto() : nullptr;
  if (!crypto) return E_POINTER;

  const ByteView covered = record.subspan(sizeof tag);
  return crypto->ComputeOMAC(covered.data(), static_cast<uint32_t>(covered.size()), tag.Omac);
}

}  // namespace qiv
