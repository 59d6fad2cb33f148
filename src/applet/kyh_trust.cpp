#include "applet/kyh_trust.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cwctype>
#include <string>

#include "platform/handles.h"
#include "platform/maker_ids.h"

namespace qiv {
namespace {

void CloseStore(HCERTSTORE store) {
  CertCloseStore(store, 0);
}

// What is read on the way from a file to its signer's name. Each step returns false with the last error set.
class Signer {
 public:
  bool Read(const wchar_t* path) {
    return OpenSignature(path) && ReadInfo() && FindCertificate() && ReadName();
  }
  const wchar_t* Name() const { return m_name.get(); }

 private:
  bool OpenSignature(const wchar_t* path) {
    return CryptQueryObject(CERT_QUERY_OBJECT_FILE, path, CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                            CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, Out(m_store),
                            Out(m_message), nullptr);
  }

  bool ReadInfo() {
    DWORD size = 0;
    if (!CryptMsgGetParam(m_message.get(), CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size)) return false;
    m_info.reset(static_cast<CMSG_SIGNER_INFO*>(LocalAlloc(LPTR, size)));
    return m_info && CryptMsgGetParam(m_message.get(), CMSG_SIGNER_INFO_PARAM, 0, m_info.get(), &size);
  }

  bool FindCertificate() {
    CERT_INFO wanted{};
    wanted.Issuer = m_info->Issuer;
    wanted.SerialNumber = m_info->SerialNumber;
    m_certificate.reset(CertFindCertificateInStore(m_store.get(), X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                                   CERT_FIND_SUBJECT_CERT, &wanted, nullptr));
    return m_certificate != nullptr;
  }

  bool ReadName() {
    const auto get_name = [&](wchar_t* buffer, DWORD length) {
      return CertGetNameStringW(m_certificate.get(), CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, buffer,
                                length);
    };
    const DWORD length = get_name(nullptr, 0);
    if (length == 0) return false;
    m_name.reset(static_cast<wchar_t*>(LocalAlloc(LPTR, length * sizeof(wchar_t))));
    return m_name && get_name(m_name.get(), length) != 0;
  }

  Unique<HCERTSTORE, CloseStore> m_store;
  Unique<HCRYPTMSG, CryptMsgClose> m_message;
  UniqueLocal<CMSG_SIGNER_INFO> m_info;
  Unique<PCCERT_CONTEXT, CertFreeCertificateContext> m_certificate;
  UniqueLocal<wchar_t> m_name;
};

bool IsEmpty(const wchar_t* text) {
  return !text || *text == L'\0';
}

std::wstring LowerCase(std::wstring text) {
  for (wchar_t& character : text) character = std::towlower(character);
  return text;
}

}  // namespace

bool IsSignedByMaker(const wchar_t* path) {
  DWORD last_error = ERROR_SUCCESS;
  const LONG trust = VerifyFileSignature(path, last_error);
  return (trust == ERROR_SUCCESS || trust == CERT_E_EXPIRED) &&
         CheckSignerName(path, kMakerSignerName, last_error);
}

LONG VerifyFileSignature(const wchar_t* path, DWORD& last_error) {
  WINTRUST_FILE_INFO file{};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = path;

  WINTRUST_DATA data{};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;

  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const LONG result = WinVerifyTrust(nullptr, &action, &data);
  last_error = GetLastError();
  return result;
}

bool CheckSignerName(const wchar_t* path, const wchar_t* expected_name, DWORD& last_error) {
  last_error = ERROR_SUCCESS;
  if (IsEmpty(path)) return false;

  Signer signer;
  if (!signer.Read(path)) {
    last_error = GetLastError();
    return false;
  }
  const std::wstring expected = LowerCase(IsEmpty(expected_name) ? kMakerSignerName : expected_name);
  return LowerCase(signer.Name()).find(expected) != std::wstring::npos;
}

}  // namespace qiv
