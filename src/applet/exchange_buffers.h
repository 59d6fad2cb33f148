// The memory of one exchange with an applet. Keys, clicks and captcha texts pass through it, so it is wiped.
#pragma once

#include <cstddef>

#include "applet/framing.h"
#include "diag/trace.h"
#include "jexQiv.h"
#include "util/wipe.h"

namespace qiv {

class ExchangeBuffers {
 public:
  // A lack of memory is traced as an event of `scope`.
  ExchangeBuffers(const trace::Scope& scope, Framing framing) : m_scope(scope), m_framing(framing) {}

  // Builds the request, and a zeroed receive area for a reply with so much data.
  QivResultType Prepare(const auto& payload, size_t reply_size) {
    if (const QivResultType status = AllocateRequest(payload.Shape()); status != QIV_S_SUCCESS) return status;
    if (const QivResultType status = AllocateReceiveArea(reply_size); status != QIV_S_SUCCESS) return status;
    return WriteRequest(payload, m_receiveArea.size()) ? QIV_S_SUCCESS : QIV_E_INVALID_PARAMS;
  }

  // The steps of that, for a caller with a receive area of its own. Writing fails when the payload's fields
  // outgrow its shape.
  QivResultType AllocateRequest(const RequestShape& shape);
  bool WriteRequest(const auto& payload, size_t receive_capacity) {
    ByteWriter writer(m_framing.FrameRequest(payload.Shape(), receive_capacity, m_request));
    payload.Write(writer);
    return writer.Ok();
  }

  ByteView Request() const { return m_request; }
  MutableBytes ReceiveArea() { return m_receiveArea; }

 private:
  QivResultType AllocateReceiveArea(size_t reply_size);

  const trace::Scope& m_scope;
  Framing m_framing;
  SecretBytes m_request;
  SecretBytes m_receiveArea;
};

}  // namespace qiv
