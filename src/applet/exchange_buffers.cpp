#include "applet/exchange_buffers.h"

#include <new>

namespace qiv {
namespace {

bool TryAllocate(SecretBytes& buffer, size_t size) {
  try {
    buffer.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

QivResultType ExchangeBuffers::AllocateRequest(const RequestShape& shape) {
  const uint64_t size = m_framing.RequestSize(shape.payload_size);
  if (size > kMaxMessageSize) return QIV_E_INVALID_PARAMS;
  if (TryAllocate(m_request, size)) return QIV_S_SUCCESS;

  m_scope.Note(Message::RequestAllocError, trace::RequestAllocFailed());
  return QIV_E_MEMORY;
}

QivResultType ExchangeBuffers::AllocateReceiveArea(size_t reply_size) {
  if (TryAllocate(m_receiveArea, m_framing.ReceiveCapacity(reply_size))) return QIV_S_SUCCESS;

  m_scope.Note(Message::ResponseAllocError, trace::ResponseAllocFailed());
  return QIV_E_MEMORY;
}

}  // namespace qiv
