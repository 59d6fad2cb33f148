#include "diag/glym_status.h"

#include <algorithm>
#include <array>

namespace qiv {
namespace {

struct StatusEntry {
  uint32_t status;
  const char* text;
};

constexpr auto kStatusTexts = std::to_array<StatusEntry>({
    {GLYM_STATUS_SUCCESS, "Success"},
    {GLYM_STATUS_INTERNAL_ERROR, "Internal error"},
    {GLYM_STATUS_UNKNOWN_ERROR, "Unknown error"},
    {GLYM_STATUS_INCORRECT_API_VERSION, "Wrong API version"},
    {GLYM_STATUS_INVALID_FUNCTION, "Invalid function"},
    {GLYM_STATUS_INVALID_BUFFER_LENGTH, "Invalid buffer length"},
    {GLYM_STATUS_INVALID_PARAMS, "Invalid parameters"},
    {GLYM_STATUS_ZOVA_INVALID_PUBKEY, "Invalid ZOVA public key"},
    {GLYM_STATUS_SIGMA_SESSION_LIMIT_REACHED, "Session limit reached"},
    {GLYM_STATUS_SIGMA_SESSION_INVALID_HANDLE, "Invalid session handle"},
    {GLYM_STATUS_SIGMA_PUBKEY_GENERATION_FAILED, "Public key generation failed"},
    {GLYM_STATUS_SIGMA_INVALID_3PCERT_HMAC, "Invalid HMAC on certificate"},
    {GLYM_STATUS_SIGMA_INVALID_SIG_ARVEX, "Invalid Arvex signature"},
    {GLYM_STATUS_SIGMA_INVALID_SIG_CERT, "Invalid signature on certificate"},
    {GLYM_STATUS_SIGMA_EXPIRED_3PCERT, "Expired certificate"},
    {GLYM_STATUS_SIGMA_INVALID_SIG_GAGB, "Invalid signature over public keys"},
    {GLYM_STATUS_GLYM_ZOVA_INVALID_PATH_ID, "Invalid path ID"},
    {GLYM_STATUS_GLYM_ZOVA_INVALID_STREAM_ID, "Invalid stream ID"},
    {GLYM_STATUS_GLYM_ZOVA_STREAM_SLOT_OWNED, "Stream slot already owned"},
    {GLYM_STATUS_BAD_POINTER, "Invalid pointer"},
    {GLYM_STATUS_NOT_SUPPORTED, "GLYM not supported"},
    {GLYM_STATUS_CRYPTO_DATA_GEN_ERROR, "Crypto library error"},
    {GLYM_STATUS_GLYM_DEVICE_NOT_INITIALIZED, "GLYM device not initialized"},
    {GLYM_STATUS_GLYM_SERVICE_NOT_CREATED, "GLYM service not created"},
    {GLYM_STATUS_GLYM_KEY_NOT_EXCHANGED, "GLYM key has not been exchanged"},
    {GLYM_STATUS_KEY_EXCHANGE_TYPE_NOT_SUPPORTED, "Unsupported key exchange type"},
    {GLYM_STATUS_GLYM_SERVICE_CREATE_ERROR, "Error creating GLYM service"},
    {GLYM_STATUS_GET_PUBKEY_FAILED, "Failed to get public key"},
    {GLYM_STATUS_DERIVE_SIGMA_KEYS_FAILED, "Could not derive session/MAC keys"},
    {GLYM_STATUS_CERTIFICATE_EXCHANGE_FAILED, "Failed to exchange certificates"},
    {GLYM_STATUS_XHM_HMAC_INVALID, "Invalid XHM HMAC"},
    {GLYM_STATUS_XHM_CERTIFICATE_INVALID, "Invalid XHM certificate"},
    {GLYM_STATUS_XHM_ZOVA_SIGNATURE_INVALID, "Invalid ZOVA signature"},
    {GLYM_STATUS_GET_STREAM_KEY_FAILED, "Failed to get stream key"},
    {GLYM_STATUS_GET_CONNSTATE_FAILED, "Failed to get connection state"},
    {GLYM_STATUS_GET_CAPS_FAILED, "Failed to get GLYM caps"},
    {GLYM_STATUS_GET_FRESHNESS_FAILED, "Failed to get freshness value from hardware"},
    {GLYM_STATUS_SET_FRESHNESS_FAILED, "Failed to set new freshness value"},
    {GLYM_STATUS_SET_PLANE_ENABLE_FAILED, "Failed to set plane enables"},
    {GLYM_STATUS_SET_WINDOW_POSITION_FAILED, "Failed to set window position"},
    {GLYM_STATUS_AES_DECRYPT_FAILED, "AES decrypt error"},
    {GLYM_STATUS_AES_ENCRYPT_FAILED, "AES encrypt error"},
    {GLYM_STATUS_LEGACY_KEY_EXCHANGE_FAILED, "Fixed key exchange failed"},
    {GLYM_STATUS_GET_HANDLE_FAILED, "GLYM get handle failed"},
});

}  // namespace

const char* GlymStatusText(uint32_t status) {
  const auto entry = std::ranges::find(kStatusTexts, status, &StatusEntry::status);
  return entry != kStatusTexts.end() ? entry->text : "Unknown Error";
}

}  // namespace qiv
