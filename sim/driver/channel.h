// The driver's end of an authenticated channel. The records are the same under Direct3D 9 and 11, so the COM
// object of either owns one of these and passes its arguments on.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "sim/driver/ciphers.h"
#include "sim/driver/requests.h"

namespace sim::driver {

class Channel {
 public:
  // `status_query` is the session-status GUID of the Direct3D version. `device` stands for the device that
  // made the channel, and is not null.
  Channel(const GUID& status_query, HANDLE device);

  HANDLE Handle() const { return m_handle; }

  // The driver's header, and then its X.509 certificate.
  HRESULT GetCertificateSize(UINT* size) const;
  HRESULT GetCertificate(UINT size, BYTE* certificate) const;

  HRESULT NegotiateKeyExchange(UINT size, const void* data);
  // `output` has the 48 bytes of a configure output.
  HRESULT Configure(UINT input_size, const void* input, void* output);
  HRESULT Query(UINT input_size, const void* input, UINT output_size, void* output);

 private:
  // The lowest number that the next record may carry. Numbers may be skipped, since a call can fail on its
  // way.
  class Sequence {
   public:
    void Start(uint32_t first) { m_next = first; }
    bool Accept(uint32_t number);

   private:
    std::optional<uint32_t> m_next;
  };

  using Answer = std::array<uint8_t, 56>;

  HRESULT Initialize(Input record);
  HRESULT BindCryptoSession(Input record);
  // The signed answer to the status query, or else to the device-handle query, with the channel and number
  // of `query`.
  Answer AnswerTo(Input query, bool status) const;
  Answer Forge(ForgedAnswer forged, Input query, bool status, const std::optional<Answer>& last) const;
  HANDLE ReportedDevice() const;
  void Sign(Output answer) const;

  GUID m_statusQuery;
  HANDLE m_device;
  HANDLE m_handle;
  std::vector<uint8_t> m_certificate;
  std::optional<Block> m_key;
  Sequence m_configures;
  Sequence m_queries;
  HANDLE m_cryptoSession = nullptr;
  std::map<DriverRequest, Answer> m_lastAnswers;  // as given, of each kind of query
};

}  // namespace sim::driver
