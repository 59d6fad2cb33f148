// The message channel between one established session and its applet. It runs under the API lock.
//
// A request passes on the failure of the host library or the applet, and leaves the details in the record's
// m_nLastError and in UfzStatus(). One that is too long for the wire gives QIV_E_INVALID_PARAMS, and any on a
// channel that is not established QIV_E_INTERNAL_SERVICE_ERROR; neither is sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "applet/kyh_if.h"
#include "applet/payloads.h"
#include "applet/qiv_ufz.h"
#include "applet/window_reply.h"
#include "diag/trace.h"
#include "jexQiv.h"
#include "util/bytes.h"

namespace qiv {

class JexQivSession {
 public:
  JexQivSession();
  JexQivSession(const JexQivSession&) = delete;
  JexQivSession& operator=(const JexQivSession&) = delete;
  ~JexQivSession();

  // The channel holds a reference to the record from the one to the other; the record must last so long.
  QivResultType EstablishSession(const QivProps& props, KyhIf& record);
  QivResultType CloseSession();

  // Of the last reply: the applet's status, or why the reply was rejected.
  int32_t UfzStatus() const { return m_context ? m_context->ufzStatus : 0; }

  // Have the applet draw an image. `reply` is for ParseWindowReply(); what the applet does not fill is left
  // as it was, and *reply_length, if given, tells how much it filled.
  QivResultType SendQivStdWindowRequest(const QivCreateImageParameters* params, MutableBytes reply,
                                        uint32_t* reply_length = nullptr);
  QivResultType SendQivStdWindowRequestEx(uint32_t image_type, uint32_t flags,
                                          const QivCreateImageParametersEx* params, uint32_t params_length,
                                          MutableBytes reply, uint32_t session_handle, uint32_t element_index,
                                          uint32_t* reply_length = nullptr);

  // Each chunk of an encrypted image is received at its final place, so the buffer needs room for the trailer
  // of the last one. Any failed or short chunk gives QIV_E_FAILURE.
  size_t ImageBufferSize(uint32_t image_size) const { return image_size + m_framing.TrailerSize(); }
  QivResultType GetImageFromFw(uint32_t image_handle, uint32_t image_size, MutableBytes buffer);

  // Sends the button ids if they are given, else the clicks (x in the low half, y in the high one). Whatever
  // comes of it, `response` gets the first *response_size bytes of the receive area, trailer and all.
  QivResultType SubmitClickInput(uint32_t image_type, std::optional<std::span<const uint32_t>> clicks,
                                 std::optional<ByteView> buttons, uint8_t sub_command,
                                 const uint32_t* response_size = nullptr, uint8_t* response = nullptr);

  // A character that is not one byte in the process's locale goes as '?'. A null text needs the length 0.
  QivResultType SubmitCaptchaString(uint32_t length, const wchar_t* text);

  QivResultType QivCancel(uint32_t app_param);

  // Passes a host's own message to an applet instance, framed as that instance asks; no channel is needed. It
  // sets g_LastUfzStatus. In direct mode *output_size is left as it was.
  static QivResultType SendRecv(KyhIf& record, uint32_t context_handle, uint16_t data_type, ByteView input,
                                uint32_t* output_size, uint8_t* output, uint32_t command_id);

 private:
  QivResultType RequestWindow(const trace::Scope& scope, const auto& payload, MutableBytes reply,
                              uint32_t* reply_length);
  QivResultType Submit(const trace::Scope& scope, const auto& payload,
                       const uint32_t* response_size = nullptr, uint8_t* response = nullptr);
  QivResultType FetchChunks(const trace::Scope& scope, uint32_t image_handle, uint32_t image_size,
                            MutableBytes buffer);
  UfzReply KyhSendRecv(ByteView request, MutableBytes receive_area, ReplyDestination destination = {});

  Framing m_framing{0};
  std::optional<QivUFZ> m_context;  // while the channel is established
  KyhIf* m_record = nullptr;
};

}  // namespace qiv
