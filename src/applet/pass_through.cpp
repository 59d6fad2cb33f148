// The road of a host's own messages to an applet.

#include "applet/exchange_buffers.h"
#include "applet/jex_qiv_session.h"
#include "diag/last_results.h"

namespace qiv {
namespace {

struct HostPayload {
  RequestShape Shape() const { return {context_handle, data_type, bytes.size()}; }
  void Write(ByteWriter& writer) const { writer.Bytes(bytes); }

  uint32_t context_handle;
  uint16_t data_type;
  ByteView bytes;
};

class PassThrough {
 public:
  PassThrough(const trace::Scope& scope, KyhIf& record, uint32_t command_id)
      : m_scope(scope),
        m_record(record),
        m_commandId(command_id),
        m_context{Framing(record.ui32CommsConfig)} {}

  QivResultType Send(const HostPayload& payload, ReplyDestination output) {
    return m_context.framing.IsDirect() ? SendDirect(payload.bytes, output) : SendFramed(payload, output);
  }

 private:
  // The host's own buffers serve, and it does not learn how much came.
  QivResultType SendDirect(ByteView input, ReplyDestination output) {
    if (input.size() > kMaxMessageSize) return QIV_E_INVALID_PARAMS;
    const size_t room = output.buffer && output.size ? *output.size : 0;
    MutableBytes reply(output.buffer, m_context.framing.ReceiveCapacity(room));
    return Exchange(input, reply);
  }

  QivResultType SendFramed(const HostPayload& payload, ReplyDestination output) {
    ExchangeBuffers buffers(m_scope, m_context.framing);
    const size_t room = output.size ? *output.size : 0;
    if (const QivResultType status = buffers.Prepare(payload, room); status != QIV_S_SUCCESS) return status;

    MutableBytes reply = buffers.ReceiveArea();
    if (const QivResultType status = Exchange(buffers.Request(), reply); status != QIV_S_SUCCESS) {
      return status;
    }
    if (reply.empty()) return RejectReply(QIV_E_INSUFFICIENT_BUFFER_SIZE);

    const QivResultType status = m_context.ProcessResp(reply, output).status;
    if (status != QIV_S_SUCCESS) g_LastUfzStatus = m_context.ufzStatus;
    return status;
  }

  // On success `reply` has shrunk from the receive area to what was received.
  QivResultType Exchange(ByteView request, MutableBytes& reply) {
    size_t received = 0;
    const KyhResult result = m_record.SendAndRecv(m_commandId, request, reply, received);
    m_scope.Note(Message::KyhReturned, trace::PassThroughResult(result));
    if (result != KYH_SUCCESS) return KyhIf::MapKYHErrorToQIVError(result);
    if (received > reply.size()) return RejectReply(QIV_E_INTERNAL_SERVICE_ERROR);

    reply = reply.first(received);
    return QIV_S_SUCCESS;
  }

  QivResultType RejectReply(QivResultType status) const {
    m_scope.Note(Message::KyhReturnedBufferIsInvalid, trace::PassThroughBufferInvalid());
    return status;
  }

  const trace::Scope& m_scope;
  KyhIf& m_record;
  uint32_t m_commandId;
  QivUFZ m_context;
};

}  // namespace

QivResultType JexQivSession::SendRecv(KyhIf& record, uint32_t context_handle, uint16_t data_type,
                                      ByteView input, uint32_t* output_size, uint8_t* output,
                                      uint32_t command_id) {
  const auto size_address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(output_size));
  const trace::Scope scope(
      Function::JexQivSession_SendRecv,
      trace::PassThroughEnter(&record, context_handle, data_type, static_cast<uint32_t>(input.size()),
                              size_address, output, command_id));
  g_LastUfzStatus = 0;
  const QivResultType status =
      PassThrough(scope, record, command_id).Send({context_handle, data_type, input}, {output, output_size});
  scope.Exit(trace::PassThroughExit(g_LastUfzStatus, status));
  return status;
}

}  // namespace qiv
