// The authenticated channel to the graphics driver. The library sends a fresh AES key under the driver's RSA
// key; from then on its commands and the driver's answers carry a tag, and every record a sequence number.
#pragma once

#include <windows.h>

#include <d3d11.h>

#include <cstdint>
#include <memory>

#include "glympath/auth_helper.h"
#include "render/dialect.h"
#include "util/bytes.h"

namespace qiv {

// The driver's end, as one Direct3D version reaches it. The records are the same for both.
class ChannelPort {
 public:
  virtual ~ChannelPort() = default;

  virtual HRESULT GetCertificateSize(UINT& size) = 0;
  virtual HRESULT GetCertificate(UINT size, BYTE* certificate) = 0;
  virtual HRESULT NegotiateKeyExchange(UINT size, void* data) = 0;
  virtual HANDLE GetChannelHandle() = 0;
  virtual HRESULT Configure(UINT size, const void* command, D3D11_AUTHENTICATED_CONFIGURE_OUTPUT& output) = 0;
  virtual HRESULT Query(const D3D11_AUTHENTICATED_QUERY_INPUT& query, UINT answer_size, void* answer) = 0;
};

// Its owner serialises all calls.
class AuthChannel {
 public:
  // `status_query` is the maker's GUID for the session-status query.
  AuthChannel(const Dialect& dialect, const GUID& status_query)
      : m_dialect(dialect), m_statusQuery(status_query) {}

  // Sends the key and the first sequence numbers.
  HRESULT Open(std::unique_ptr<ChannelPort> port);

  // Ties the crypto session to the device that made the channel.
  HRESULT ConfigureCryptoSession(HANDLE crypto_session);

  HRESULT GetSessionStatus(bool& alive);

  // The first destroys the key, the second lets go of the driver's end.
  void DestroyAuthSession();
  void DestroyAuthChannel();

 private:
  HRESULT ImportDriverKey(const OperationLog& log);
  void DeleteAuthHelper() { m_pAuthHelper.reset(); }
  HRESULT SendSessionKey(const OperationLog& log);
  HRESULT StartSequences(const OperationLog& log);
  HRESULT QueryDeviceHandle(const OperationLog& log);
  HRESULT SendCryptoSession(const OperationLog& log, HANDLE crypto_session);

  // A command is begun, given its own fields, signed and sent.
  template <typename Command>
  void Begin(Command& command, const GUID& type);
  template <typename Command>
  HRESULT Sign(Command& command);
  template <typename Command>
  HRESULT Send(const Command& command);

  // A query takes the next number. Its answer is asked for, and must be verified against it before it is
  // read.
  D3D11_AUTHENTICATED_QUERY_INPUT NextQuery(const GUID& type);
  template <typename Answer>
  HRESULT Ask(const OperationLog& log, const D3D11_AUTHENTICATED_QUERY_INPUT& query, Answer& answer);
  template <typename Answer>
  HRESULT Verify(const D3D11_AUTHENTICATED_QUERY_INPUT& query, const Answer& answer);

  HRESULT ComputeTag(ByteView record, D3D11_OMAC& tag);

  const Dialect& m_dialect;
  GUID m_statusQuery;
  std::unique_ptr<ChannelPort> m_pAuthChannel;
  std::unique_ptr<AuthHelper> m_pAuthHelper;
  HANDLE m_hAuthChannel = nullptr;
  HANDLE m_hDevice = nullptr;
  uint32_t m_uQuerySeq = 0;   // of the next query
  uint32_t m_uConfigSeq = 0;  // of the next command
};

}  // namespace qiv
