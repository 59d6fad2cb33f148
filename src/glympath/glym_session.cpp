// The protected session of a CGlymDevice: interface version, handle, stream keys and closing.
#include <algorithm>

#include "glympath/glym_device.h"
#include "glympath/stream_key_encryption.h"
#include "platform/maker_ids.h"

namespace qiv {
namespace {

template <typename Input>
GLYM_FUNCTION_HEADER HeaderOf(uint32_t api_version, GlymCommand command) {
  return {.ApiVersion = api_version,
          .CommandId = command,
          .BufferLength = sizeof(Input) - sizeof(GLYM_FUNCTION_HEADER)};
}

// It carries a key, perhaps in the clear.
struct StreamKeyInput {
  GLYM_SET_STREAM_KEY_INPUT record{};
  ~StreamKeyInput() { WipeObject(record); }
};

}  // namespace

GlymZovaStatusType CGlymDevice::ForceHeavyMode(uint32_t requested_version) {
  if (m_DeviceMode != kGlymCryptoSessionMode) return GLYM_STATUS_API_UNSUPPORTED;
  if (!HasCryptoSession()) return GLYM_STATUS_GLYM_SERVICE_NOT_CREATED;

  GLYM_FUNCTION_HEADER input = {.ApiVersion = requested_version, .CommandId = GlymCommand::GetCapabilities};
  GlymCapabilitiesOutput output{};
  GLYM_FUNCTION_PARAMS params = FunctionParams(MutableBytesOf(input), MutableBytesOf(output));
  const HRESULT hr = NegotiateKeyExchange(GUID_GLYM_KEY_EXCHANGE_HEAVY, MutableBytesOf(params));
  if (FAILED(hr) || output.Header.Status != 0) return GLYM_STATUS_GET_CAPS_FAILED;

  m_ApiVersion = std::min(output.ApiVersion, kGlymApiVersion);
  return GLYM_STATUS_SUCCESS;
}

GlymZovaStatusType CGlymDevice::GetGlymHandle(uint32_t* handle) {
  m_bHandleMode = true;
  if (!handle) return GLYM_STATUS_BAD_POINTER;

  GLYM_FUNCTION_HEADER input = {.ApiVersion = m_ApiVersion, .CommandId = GlymCommand::GetHandle};
  GlymCommandOutput output{};
  const HRESULT hr = Execute(GLYM_GET_HANDLE, MutableBytesOf(input), MutableBytesOf(output));
  if (FAILED(hr) || output.Header.Status != 0) return GLYM_STATUS_GET_HANDLE_FAILED;

  *handle = output.Handle;
  return GLYM_STATUS_SUCCESS;
}

GlymZovaStatusType CGlymDevice::SetNewKey(uint32_t stream_type, const uint8_t key[kGlymKeySize]) {
  if (m_State != State::ServiceCreated) return GLYM_STATUS_GLYM_SERVICE_NOT_CREATED;
  if (!m_bKeyExchanged && !m_bHandleMode) return GLYM_STATUS_GLYM_KEY_NOT_EXCHANGED;
  if (!key) return GLYM_STATUS_BAD_POINTER;

  const bool is_stream0 = stream_type == kGlymStream0 || stream_type == kGlymImageStream;
  if (!is_stream0 && stream_type != kGlymStream1) return GLYM_STATUS_INVALID_PARAMS;
  if (!is_stream0 && m_SessionType != kGlymDualStreamSession) return GLYM_STATUS_WRONG_SESSION_TYPE;

  Key& current = is_stream0 ? m_Key0 : m_Key1;
  StreamKeyInput input;
  input.record.StreamType = stream_type;
  const GlymZovaStatusType status =
      FillKeySlot(is_stream0 ? input.record.Stream0Key : input.record.Stream1Key, key, current);
  if (status != GLYM_STATUS_SUCCESS) return status;

  if (FAILED(Execute(GLYM_SET_STREAM_KEY, MutableBytesOf(input.record), {}))) {
    return GLYM_STATUS_SET_STREAM_KEY_FAILED;
  }
  // A key is kept only to wrap the next one, which never happens in handle mode.
  if (!m_bHandleMode) std::copy_n(key, kGlymKeySize, current.begin());
  return GLYM_STATUS_SUCCESS;
}

GlymZovaStatusType CGlymDevice::FillKeySlot(std::span<uint8_t, kGlymKeySize> slot, const uint8_t* key,
                                            const Key& current) const {
  if (m_bHandleMode) {
    std::copy_n(key, kGlymKeySize, slot.begin());
    return GLYM_STATUS_SUCCESS;
  }
  const CryptoLibStatus status =
      CryptoLibEncryptData(key, kGlymKeySize, slot.data(), kGlymKeySize, current.data(), kGlymKeySize);
  return status == CryptoLibStatus::Ok ? GLYM_STATUS_SUCCESS : GLYM_STATUS_AES_ENCRYPT_FAILED;
}

HRESULT CGlymDevice::InvalidateStreamKey(uint32_t stream) {
  if (!m_bKeyExchanged) return E_UNEXPECTED;

  GlymInvalidateStreamKeyInput input = {
      .Header = HeaderOf<GlymInvalidateStreamKeyInput>(m_ApiVersion, GlymCommand::InvalidateStreamKey),
      .Handle = m_Handles[kGlymStream0],
      .SecondHandle = stream == kGlymStream1 ? m_Handles[kGlymStream1] : 0,
      .Stream = stream};
  return ExecuteSessionCommand(MutableBytesOf(input));
}

HRESULT CGlymDevice::CleanupZOVA() {
  ZovaLog("CleanUp ZOVA called!\n");
  InvalidateStreamKey(kGlymStream0);
  InvalidateStreamKey(kGlymStream1);

  GlymCloseSessionInput input = {
      .Header = HeaderOf<GlymCloseSessionInput>(m_ApiVersion, GlymCommand::CloseSession),
      .Handle = m_Handles[kGlymStream0]};
  const HRESULT hr = m_operations.execute ? ExecuteSessionCommand(MutableBytesOf(input)) : S_OK;
  Wipe(m_Key0.data(), m_Key0.size());
  return hr;
}

// The commands that end a session go to the function through which its keys were exchanged.
HRESULT CGlymDevice::ExecuteSessionCommand(MutableBytes input) {
  GlymFunctionId function = GLYM_KEY_EXCHANGE;
  if (m_KeyExchangeMode == KeyExchangeMode::Heavy) function = GLYM_KEY_EXCHANGE_HEAVY;
  if (m_KeyExchangeMode == KeyExchangeMode::Id) function = GLYM_KEY_EXCHANGE_ID;

  GlymCommandOutput output{};
  const HRESULT hr = Execute(function, input, MutableBytesOf(output));
  return FAILED(hr) || output.Header.Status != 0 ? E_FAIL : hr;
}

HRESULT CGlymDevice::Execute(GlymFunctionId function, MutableBytes input, MutableBytes output) {
  if (!m_operations.execute) return E_UNEXPECTED;
  return (this->*m_operations.execute)(function, input, output);
}

}  // namespace qiv
