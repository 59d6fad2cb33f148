#include "applet/jex_qiv_session.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

#include "applet/exchange_buffers.h"
#include "util/wipe.h"

namespace qiv {
namespace {

constexpr uint32_t QIV_UFZ_COMMAND_ID = 0xFFFF0001;

QivResultType ExitWindowRequest(const trace::Scope& scope, MutableBytes reply, QivResultType status) {
  if (!reply.data()) {
    scope.Exit(trace::NullPointerPassed());
    return status;
  }
  // Consumers of the event expect the size as it lies in the reply, not converted.
  const WindowReply window = ParseWindowReply(reply);
  const auto raw_size = LoadBigEndian<uint32_t>(BytesOf(window.image_size).data());
  scope.Exit(trace::WindowRequestExit(window.sub_command, window.window_type, raw_size, status));
  return status;
}

// One character at a time, so that each makes one byte and none that cannot be converted cuts the text short.
uint8_t Narrow(wchar_t character) {
  const wchar_t wide[] = {character, L'\0'};
  std::array<char, MB_LEN_MAX> narrow{};
  return _snprintf(narrow.data(), narrow.size(), "%ls", wide) == 1 ? narrow[0] : '?';
}

}  // namespace

JexQivSession::JexQivSession() {
  const trace::PlainScope scope(Function::JexQivSession_Constructor);
}

JexQivSession::~JexQivSession() {
  const trace::PlainScope scope(Function::JexQivSession_Destructor);
}

QivResultType JexQivSession::EstablishSession(const QivProps& props, KyhIf& record) {
  const trace::Scope scope(Function::JexQivSession_EstablishSession, trace::PropsEnter(trace::Fields(props)));
  return scope.Run(trace::ResultExit, [&] {
    m_record = &record;
    m_framing = Framing(record.ui32CommsConfig);

    const KyhResult result = record.AddReference();
    scope.Note(Message::CreateSession, trace::ChannelCreated(result));
    if (result != KYH_SUCCESS) return QIV_E_INTERNAL_SERVICE_ERROR;

    m_context = QivUFZ{m_framing};
    return QIV_S_SUCCESS;
  });
}

QivResultType JexQivSession::CloseSession() {
  const trace::Scope scope(Function::JexQivSession_CloseSession, trace::PlainEnter());
  return scope.Run(trace::ResultExit, [&] {
    m_context.reset();
    const bool dropped = m_record && m_record->DropReference() == KYH_SUCCESS;
    return dropped ? QIV_S_SUCCESS : QIV_E_INTERNAL_SERVICE_ERROR;
  });
}

UfzReply JexQivSession::KyhSendRecv(ByteView request, MutableBytes receive_area,
                                    ReplyDestination destination) {
  if (!m_context) return {QIV_E_INTERNAL_SERVICE_ERROR};

  const trace::Scope scope(
      Function::JexQivSession_KyhSendRecv,
      trace::KyhSendRecvEnter(&*m_context, static_cast<uint32_t>(request.size()), request.data(),
                              static_cast<uint32_t>(receive_area.size()), receive_area.data(),
                              destination.size, destination.buffer));
  const auto exit = [](const UfzReply& reply) { return trace::ResultExit(reply.status); };
  return scope.Run(exit, [&]() -> UfzReply {
    size_t received = 0;
    const KyhResult result = m_record->SendAndRecv(QIV_UFZ_COMMAND_ID, request, receive_area, received);
    scope.Note(Message::KyhSendAndReceiveDataReturned, trace::KyhSendResult(result));
    if (result != KYH_SUCCESS) {
      scope.Note(Message::HandleKyhError, trace::KyhError());
      return {KyhIf::MapKYHErrorToQIVError(result)};
    }
    if (received > receive_area.size()) {
      scope.Note(Message::ReturnedBufferIsInvalid, trace::KyhBufferInvalid());
      std::ranges::fill(receive_area, 0);
      return {QIV_E_INTERNAL_SERVICE_ERROR};
    }
    if (received != 0) {
      scope.Note(Message::CallingUfzProcessResp, trace::ProcessingResponse());
      return m_context->ProcessResp(receive_area.first(received), destination);
    }
    if (m_framing.IsDirect()) return {QIV_S_SUCCESS};

    scope.Note(Message::ReturnedBufferIsInvalid, trace::KyhBufferInvalid());
    return {QIV_E_INSUFFICIENT_BUFFER_SIZE};
  });
}

QivResultType JexQivSession::RequestWindow(const trace::Scope& scope, const auto& payload, MutableBytes reply,
                                           uint32_t* reply_length) {
  ExchangeBuffers buffers(scope, m_framing);
  if (const QivResultType status = buffers.Prepare(payload, reply.size()); status != QIV_S_SUCCESS) {
    return status;
  }

  auto room = static_cast<uint32_t>(std::min(reply.size(), kMaxMessageSize));
  const UfzReply answer = KyhSendRecv(buffers.Request(), buffers.ReceiveArea(), {reply.data(), &room});
  if (reply_length) *reply_length = static_cast<uint32_t>(answer.data.size());
  return answer.status;
}

QivResultType JexQivSession::SendQivStdWindowRequest(const QivCreateImageParameters* params,
                                                     MutableBytes reply, uint32_t* reply_length) {
  const trace::Scope scope(
      Function::JexQivSession_SendQivStdWindowRequest,
      params ? trace::WindowRequestEnter(trace::Fields(*params)) : trace::NullPointerPassed());
  if (!params) return ExitWindowRequest(scope, reply, QIV_E_INVALID_PARAMS);
  return ExitWindowRequest(scope, reply,
                           RequestWindow(scope, StdWindowPayload{*params}, reply, reply_length));
}

QivResultType JexQivSession::SendQivStdWindowRequestEx(uint32_t image_type, uint32_t flags,
                                                       const QivCreateImageParametersEx* params,
                                                       uint32_t params_length, MutableBytes reply,
                                                       uint32_t session_handle, uint32_t element_index,
                                                       uint32_t* reply_length) {
  const trace::Scope scope(Function::JexQivSession_SendQivStdWindowRequestEx,
                           params ? trace::ExtendedImage(session_handle, image_type, *params, params_length)
                                  : trace::PointerIsNull());
  const bool known_type = image_type == QIV_IMAGE_PINPAD || image_type == QIV_IMAGE_CUSTOM;
  if (!params || !reply.data() || !known_type) {
    return ExitWindowRequest(scope, reply, QIV_E_INTERNAL_SERVICE_ERROR);
  }

  const ExtendedWindowPayload payload{image_type,    flags,          *params,
                                      params_length, session_handle, element_index};
  if (payload.LacksBlockData()) return ExitWindowRequest(scope, reply, QIV_E_INTERNAL_SERVICE_ERROR);
  return ExitWindowRequest(scope, reply, RequestWindow(scope, payload, reply, reply_length));
}

QivResultType JexQivSession::GetImageFromFw(uint32_t image_handle, uint32_t image_size, MutableBytes buffer) {
  const trace::Scope scope(Function::JexQivSession_GetImageFromFw,
                           trace::GetImageEnter(image_handle, image_size, buffer.data()));
  return scope.Run(trace::ResultExit, [&] {
    const uint32_t chunks = image_size / UFZ_IMAGE_CHUNK_SIZE + (image_size % UFZ_IMAGE_CHUNK_SIZE != 0);
    scope.Note(Message::NumberOfChunks, trace::ChunkCount(chunks));
    if (chunks == 0) return QIV_S_SUCCESS;
    if (buffer.size() < ImageBufferSize(image_size)) return QIV_E_INVALID_PARAMS;
    return FetchChunks(scope, image_handle, image_size, buffer);
  });
}

QivResultType JexQivSession::FetchChunks(const trace::Scope& scope, uint32_t image_handle,
                                         uint32_t image_size, MutableBytes buffer) {
  ChunkPayload chunk{image_handle, 0};
  ExchangeBuffers buffers(scope, m_framing);
  if (const QivResultType status = buffers.AllocateRequest(chunk.Shape()); status != QIV_S_SUCCESS) {
    return status;
  }

  for (uint32_t offset = 0; offset < image_size; offset += chunk.chunk_size) {
    chunk.chunk_size = std::min(image_size - offset, UFZ_IMAGE_CHUNK_SIZE);
    // The area begins where the trailer of the chunk before it lay.
    const MutableBytes area = buffer.subspan(offset, m_framing.ReceiveCapacity(chunk.chunk_size));
    m_framing.PresetTrailer(area);
    buffers.WriteRequest(chunk, area.size());

    uint32_t room = chunk.chunk_size;
    const UfzReply reply = KyhSendRecv(buffers.Request(), area, {area.data(), &room});
    if (reply.status != QIV_S_SUCCESS || reply.data.size() != chunk.chunk_size) {
      scope.Note(Message::KyhSendReceiveFailed, trace::ChunkFailed());
      return QIV_E_FAILURE;
    }
    scope.Note(Message::KYHSendRecvSuccessful, trace::ChunkReceived());
  }
  return QIV_S_SUCCESS;
}

QivResultType JexQivSession::Submit(const trace::Scope& scope, const auto& payload,
                                    const uint32_t* response_size, uint8_t* response) {
  const size_t wanted = response_size ? *response_size : 0;
  ExchangeBuffers buffers(scope, m_framing);
  if (const QivResultType status = buffers.Prepare(payload, wanted); status != QIV_S_SUCCESS) return status;

  const MutableBytes area = buffers.ReceiveArea();
  const QivResultType status = KyhSendRecv(buffers.Request(), area).status;
  if (response) std::ranges::copy(area.first(std::min(wanted, area.size())), response);
  return status;
}

QivResultType JexQivSession::SubmitClickInput(uint32_t image_type,
                                              std::optional<std::span<const uint32_t>> clicks,
                                              std::optional<ByteView> buttons, uint8_t sub_command,
                                              const uint32_t* response_size, uint8_t* response) {
  const trace::Scope scope(Function::JexQivSession_SubmitClickInput,
                           trace::SubmitClicksEnter(static_cast<uint8_t>(image_type)));
  const auto exit = [](QivResultType) { return trace::PlainExit(); };
  return scope.Run(exit, [&] {
    if (!buttons && !clicks) return QIV_E_INTERNAL_SERVICE_ERROR;
    if ((buttons ? buttons->size() : clicks->size()) > kMaxInputCount) return QIV_E_CLICK_INPUT_COUNT_MAX;
    return buttons ? Submit(scope, ByteInputPayload{sub_command, *buttons}, response_size, response)
                   : Submit(scope, ClicksPayload{sub_command, *clicks}, response_size, response);
  });
}

QivResultType JexQivSession::SubmitCaptchaString(uint32_t length, const wchar_t* text) {
  const trace::Scope scope(Function::JexQivSession_SubmitCaptchaString, trace::PlainEnter());
  return scope.Run(trace::ResultExit, [&] {
    if (length > kMaxInputCount) return QIV_E_CAPTCHA_INPUT_LENGTH_MAX;
    if (length != 0 && !text) return QIV_E_INVALID_PARAMS;

    SecretArray<kMaxInputCount> narrow;
    for (size_t i = 0; i < length && text[i] != L'\0'; ++i) narrow[i] = Narrow(text[i]);
    return Submit(scope, ByteInputPayload{UFZ_SUBCMD_SUBMIT_INPUT, {narrow.data(), length}});
  });
}

QivResultType JexQivSession::QivCancel(uint32_t app_param) {
  const trace::Scope scope(Function::JexQivSession_QivCancel, trace::CancelEnter(app_param));
  return scope.Run(trace::ResultExit, [&] { return Submit(scope, CancelPayload{}); });
}

}  // namespace qiv
