#include "applet/qiv_ufz.h"

#include "diag/trace.h"

namespace qiv {
namespace {

void TraceVerdict(ReplyVerdict verdict) {
  const trace::Scope scope(Function::QivUFZ_ValidateRespAndFlipToHBO);
  switch (verdict) {
    case ReplyVerdict::TooShort:
      return scope.Note(Message::UfzReplyTooShort, trace::ReplyTooShort());
    case ReplyVerdict::ApiVersionError:
      return scope.Note(Message::UfzApiVersionError, trace::ReplyApiVersion());
    case ReplyVerdict::VersionMismatch:
      return scope.Note(Message::UfzVersionMismatch, trace::ReplyVersionMismatch());
    case ReplyVerdict::TypeMismatch:
      return scope.Note(Message::UfzTypeMismatch, trace::ReplyTypeMismatch());
    case ReplyVerdict::UnexpectedMessage:
      return scope.Note(Message::UfzUnexpectedMessage, trace::ReplyUnexpected());
    case ReplyVerdict::AppletFailed:
      return scope.Note(Message::UfzReplyNotOk, trace::ReplyNotOk());
    case ReplyVerdict::LengthMismatch:
      return scope.Note(Message::UfzLengthMismatch, trace::ReplyLengthMismatch());
    case ReplyVerdict::Ok:
      return scope.Note(Message::UfzReplyOk, trace::ReplyOk());
  }
}

}  // namespace

QivResultType QivUFZ::MapUFZErrorToQIVError(uint32_t applet_status) {
  const auto traced = [](QivResultType status, Message message) {
    trace::Scope(Function::QivUFZ_MapUFZErrorToQIVError).Note(message, trace::UfzStatusMapped());
    return status;
  };
  switch (applet_status) {
    case QIV_UFZ_RET_E_MEMORY:
      return traced(QIV_E_MEMORY, Message::UfzMemory);
    case QIV_UFZ_RET_E_INVALID_INPUT:
      return traced(QIV_E_INVALID_APP_INPUT, Message::UfzInvalidInput);
    case QIV_UFZ_RET_E_NOT_IMPLEMENTED:
      return traced(QIV_E_APP_API_NOT_IMPLEMENTED, Message::UfzNotImplemented);
    default:
      return traced(QIV_E_INTERNAL_SERVICE_ERROR, Message::UfzUnknownStatus);
  }
}

UfzReply QivUFZ::ValidateRespAndFlipToHBO(uint16_t expected_type, MutableBytes reply) {
  const CheckedReply checked = CheckAndFlipTrailer(expected_type, reply);
  ufzStatus = checked.ufz_status;
  TraceVerdict(checked.verdict);

  if (checked.verdict == ReplyVerdict::AppletFailed) return {MapUFZErrorToQIVError(ufzStatus)};
  if (checked.verdict != ReplyVerdict::Ok) return {QIV_E_INTERNAL_SERVICE_ERROR};
  return {QIV_S_SUCCESS, checked.data};
}

UfzReply QivUFZ::ProcessResp(MutableBytes reply, ReplyDestination destination) {
  if (framing.IsDirect()) {
    ufzStatus = 0;
    destination.Take(reply);
    return {QIV_S_SUCCESS, reply};
  }

  const UfzReply checked = ValidateRespAndFlipToHBO(UFZ_MSG_RESPONSE, reply);
  if (!checked.data.empty()) destination.Take(checked.data);
  return checked;
}

}  // namespace qiv
