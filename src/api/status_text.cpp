#include "api/status_text.h"

#include <algorithm>
#include <array>

#include "jexQiv.h"

namespace qiv {
namespace {

struct StatusEntry {
  QivResultType status;
  std::wstring_view text;
};

constexpr auto kStatusTexts = std::to_array<StatusEntry>({
    {QIV_S_SUCCESS, L"Success"},
    {QIV_E_FAILURE, L"Error"},
    {QIV_E_INVALID_MSGUNIT_HEADER, L"Invalid message unit header"},
    {QIV_E_EXPECTED_TLVS, L"Failed to find expected TLVs"},
    {QIV_E_INVALID_SESSION_HANDLE, L"Invalid Session Handle"},
    {QIV_E_VALID_MOUSE_INPUT, L"Valid mouse input"},
    {QIV_E_INVALID_MOUSE_INPUT, L"Invalid mouse input"},
    {QIV_E_APP_API_NOT_IMPLEMENTED, L"Applet function not implemented"},
    {QIV_E_MAX_APP_SESSIONS_REACHED, L"Max allowed applet sessions reached"},
    {QIV_E_INVALID_QIVSTDIMAGE_TYPE, L"Invalid standard Qiv image type"},
    {QIV_E_INVALID_APP_NAME, L"Invalid applet name"},
    {QIV_E_INTERNAL_SERVICE_ERROR, L"An internal service call failed"},
    {QIV_E_MEMORY, L"Out of memory"},
    {QIV_E_INVALID_INPUT, L"Invalid param value to API"},
    {QIV_E_INSUFFICIENT_BUFFER_SIZE, L"Insufficient buffer size"},
    {QIV_E_INVALID_TLV_TYPE, L"Invalid TLV type"},
    {QIV_E_IMAGE_ID_IN_USE, L"Qiv Image Id is in use"},
    {QIV_E_CANNOT_DISPLAY_IMAGE, L"Qiv Image cannot be displayed with current config"},
    {QIV_E_INVALID_IMAGE_ID, L"Qiv Image Id is invalid"},
    {QIV_E_INIT_FAILED, L"Failed during initialization"},
    {QIV_E_ALREADY_INITIALIZED, L"Already Initialized with applet"},
    {QIV_E_UNREGISTER_CALLBACK_FIRST, L"Unregister current callback first"},
    {QIV_E_INVALID_IMAGE, L"Qiv Image is invalid"},
    {QIV_E_INVALID_APP_INSTANCE_ID, L"Invalid applet instance id"},
    {QIV_E_APP_SESSION_ABORTED, L"Applet session closed abruptly"},
    {QIV_E_CREATED_NON_SHARED_SESSION, L"Non-shared session created"},
    {QIV_E_SHARED_SESSION_NOT_SUPPORTED, L"Shared sessions not supported"},
    {QIV_E_LOGO_IMAGE_SIZE_MAX, L"Logo image size too big"},
    {QIV_E_CAPTCHA_INPUT_LENGTH_MAX, L"Captcha input length too long"},
    {QIV_E_IMAGE_WINDOW_BOUNDS, L"Qiv image does not fit in window"},
    {QIV_E_REGISTER_EVENT_FAIL, L"Failed to register events"},
    {QIV_E_VALID_UNIQUE_MOUSE_INPUT, L"Valid unique mouse input"},
    {QIV_E_APP_SESSION_NOT_ALIVE, L"Applet session no longer alive"},
    {QIV_E_INVALID_PARAMS, L"Invalid parameters to API"},
    {QIV_E_API_UNSUPPORTED, L"API is not supported"},
    {QIV_E_UNAVAILABLE, L"Qiv is unavailable with current config"},
    {QIV_E_SESSION_STATUS_QUERY_FAILED, L"Session status query failed"},
    {QIV_E_NO_EVENTS_REGISTERED, L"No events are registered"},
    {QIV_E_INVALID_APP_INPUT, L"Invalid input to applet"},
    {QIV_E_CLICK_INPUT_COUNT_MAX, L"Valid clicks exceed max limit"},
    {QIV_E_INVALID_SESSION, L"QIV session has become invalid"},
    {QIV_E_MAX_QIV_SESSIONS_REACHED, L"Max allowed QIV sessions reached"},
    {QIV_E_IMAGE_SPANNING_DISPLAYS, L"Qiv image spanning displays"},
    {QIV_E_INVALID_WINDOW_HANDLE, L"No Window exists for the handle"},
    {QIV_E_NO_DISPLAY_CONNECTED_TO_NUVG, L"No display is connected to nuvg"},
    {QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY, L"Qiv window is not in nuvg display"},
    {QIV_E_WINDOW_HANDLE_OWNER, L"Qiv window not owned by this process"},
    {QIV_E_INVALID_TLV_LENGTH, L"Invalid length TLV was encountered"},
    {QIV_E_FRAME_TLV_NOT_FOUND, L"A frame TLV is missing"},
    {QIV_E_WINAPI_FAILURE, L"A windows API call failed"},
    {QIV_E_REGISTRY_READ_ERROR, L"Failed to read registry"},
    {QIV_E_INTERNAL_SVC_API_UNAVAILABLE, L"An internal service API is unavailble"},
    {QIV_E_ALREADY_DEINITIALIZED, L"Already deinitialized"},
    {QIV_E_ELEMENT_IDS_MISMATCH, L"Element IDs comparison mismatch"},
    {QIV_E_INVALID_STATUS, L"Unsupported feature"},
});

}  // namespace

std::wstring_view StatusText(uint32_t status) {
  const auto entry =
      std::ranges::find(kStatusTexts, static_cast<QivResultType>(status), &StatusEntry::status);
  return entry != kStatusTexts.end() ? entry->text : L"Invalid status";
}

}  // namespace qiv
