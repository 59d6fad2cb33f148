/*
 * Checks the way from the registry to a running host library: the folder is looked up, the file's
 * signature and signer are checked, and only then is the library loaded, its entry points resolved
 * and its initialisation called. The Loader tests install a library and break one step at a time
 * through sim. The Location tests start with none registered and write the registry values
 * themselves. A refused library must leave no capability bit set and must not have run.
 */
#include <filesystem>
#include <fstream>

#include "applet/kyh_location.h"
#include "applet/kyh_trust.h"
#include "fixtures.h"

namespace qiv::test {
namespace {

using sim::RegistryPlace;
using testing::Contains;
using testing::Not;

const std::wstring kServiceKey = L"SYSTEM\\CurrentControlSet\\Services\\kyh_service";
const std::wstring kLoaderKey = L"Software\\Arvex\\Services\\OVK";

// Exactly these characters, with no terminator unless it is among them.
void SetValue(const std::wstring& key, std::wstring_view data, DWORD type = REG_SZ,
              const wchar_t* name = L"FILELOCALE") {
  const std::wstring followed_by_junk = std::wstring(data) + L"#";  // else the registry adds a terminator
  ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, type, followed_by_junk.data(),
                            static_cast<DWORD>(data.size() * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

std::wstring Terminated(std::wstring text) {
  return text + L'\0';
}

class Loader : public InstalledTest {
 protected:
  void ExpectRefusedUnrun(KyhResult result = -1) {
    // The bit starts set, so a refusal has to clear it. The load count below covers the whole
    // test, so this helper belongs before any load that succeeds.
    m_caps = QIV_CAPS_KYH_LOADED;
    EXPECT_EQ(Load(), result);
    EXPECT_EQ(m_caps, 0u);
    EXPECT_FALSE(KyhIf::IsKyhLibraryLoaded());
    EXPECT_EQ(sim::HostLibraryLoads(), 0u);
  }
};

TEST_F(Loader, LoadsTheSignedLibraryFromEachPlace) {
  for (const RegistryPlace place :
       {RegistryPlace::Service, RegistryPlace::ServiceSubkey, RegistryPlace::Loader}) {
    sim::InstallHostLibrary(place);
    // 0x9 is this bit and the loaded one together: Load adds its own and keeps what was there.
    m_caps = QIV_CAPS_NUVG_ADAPTER;
    ASSERT_EQ(Load(), 0);
    EXPECT_EQ(m_caps, 0x9u);
    EXPECT_TRUE(sim::IsHostLibraryInitialized());

    EXPECT_EQ(KyhIf::UnloadKyhLibrary(), 0);
    EXPECT_FALSE(sim::IsHostLibraryInitialized());
    EXPECT_EQ(GetModuleHandleW(L"KYH64.dll"), nullptr);
  }
  EXPECT_EQ(sim::HostLibraryLoads(), 3u);
  EXPECT_EQ(KyhIf::UnloadKyhLibrary(), -15);
}

TEST_F(Loader, ASecondLoadOnlySetsTheCapability) {
  ASSERT_EQ(Load(), 0);
  m_caps = 0;
  sim::TakeCalls();
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(m_caps, QIV_CAPS_KYH_LOADED);
  EXPECT_THAT(sim::TakeCalls(), Not(Contains("KYH_Initialize")));
}

TEST_F(Loader, RefusesAnUnsignedAnAlteredAndAStrangersLibraryBeforeTheyRun) {
  namespace fs = std::filesystem;
  const fs::path altered = fs::temp_directory_path() / "altered_host_library";
  fs::remove_all(altered);
  fs::copy(sim::HostLibraryFolder(), altered);
  constexpr int kWithinTheDosMessage = 0x50;  // the file would still load
  // The stream is a temporary that closes at the end of the statement, so the changed byte is
  // written out before the signature is checked.
  std::fstream(altered / "KYH64.dll", std::ios::in | std::ios::out | std::ios::binary)
          .seekp(kWithinTheDosMessage)
      << '#';

  // The third file's signature is valid, so its trust is 0, and it is the signer's name that makes
  // Load refuse it.
  const std::pair<std::wstring, LONG> cases[] = {
      {QIV_UNSIGNED_FOLDER, TRUST_E_NOSIGNATURE}, {altered, TRUST_E_BAD_DIGEST}, {QIV_STRANGER_FOLDER, 0}};
  for (const auto& [folder, trust] : cases) {
    SCOPED_TRACE(trust);
    DWORD error = 0;
    EXPECT_EQ(VerifyFileSignature((folder + L"\\KYH64.dll").c_str(), error), trust);
    sim::InstallHostLibrary(RegistryPlace::Service, folder);
    ExpectRefusedUnrun();
  }
  fs::remove_all(altered);
}

TEST_F(Loader, RunsTheVeryFileThatItChecked) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "checked_host_library";
  fs::remove_all(folder);
  fs::copy(sim::HostLibraryFolder(), folder);
  sim::InstallHostLibrary(RegistryPlace::Service, folder);
  const std::wstring checked = folder / "KYH64.dll";
  const std::wstring moved = folder / "KYH64.old";
  const std::wstring unsigned_library = std::wstring(QIV_UNSIGNED_FOLDER) + L"\\KYH64.dll";

  // Between the check and the load, someone tries to put an unsigned library in the checked one's place.
  DWORD replacing = ERROR_SUCCESS;
  DWORD moving = ERROR_SUCCESS;
  // Runs inside Load, after the signature check. Overwriting and renaming must both meet a sharing
  // violation, because Load still holds the file open at that point. The later loads in this test
  // are refused before they reach LoadLibraryW.
  sim::BeforeCall("LoadLibraryW", [&] {
    if (!CopyFileW(unsigned_library.c_str(), checked.c_str(), FALSE)) replacing = GetLastError();
    if (!MoveFileW(checked.c_str(), moved.c_str())) moving = GetLastError();
  });
  ASSERT_EQ(Load(), 0);
  EXPECT_EQ(replacing, ERROR_SHARING_VIOLATION);
  EXPECT_EQ(moving, ERROR_SHARING_VIOLATION);
  EXPECT_EQ(KyhIf::UnloadKyhLibrary(), 0);

  // The file is let go again, also when the check fails.
  const size_t loads = sim::HostLibraryLoads();
  sim::FailCall("WinVerifyTrust", {.result = CERT_E_UNTRUSTEDROOT});
  EXPECT_EQ(Load(), -1);
  // Overwriting works now, which shows that the failed check released the file. The next refusal
  // is due to the unsigned library itself.
  EXPECT_TRUE(CopyFileW(unsigned_library.c_str(), checked.c_str(), FALSE));
  EXPECT_EQ(Load(), -1);
  EXPECT_EQ(sim::HostLibraryLoads(), loads);
  fs::remove_all(folder);
}

TEST_F(Loader, ForgivesAnExpiredCertificateButNoUnknownRoot) {
  sim::FailCall("WinVerifyTrust", {.result = CERT_E_UNTRUSTEDROOT});
  ExpectRefusedUnrun();
  sim::FailCall("WinVerifyTrust", {.result = CERT_E_EXPIRED});
  EXPECT_EQ(Load(), 0);
}

TEST_F(Loader, FindsTheExpectedNameAnywhereInTheSignersAndInAnyCase) {
  const std::wstring path = sim::HostLibraryFolder() + L"\\KYH64.dll";
  // Starts at 1, so that success has to reset it.
  DWORD error = 1;
  EXPECT_TRUE(CheckSignerName(path.c_str(), L"PLATFORM soft", error));
  EXPECT_EQ(error, 0u);
  EXPECT_TRUE(CheckSignerName(path.c_str(), nullptr, error));
  EXPECT_FALSE(CheckSignerName(path.c_str(), L"Arvexx", error));
  EXPECT_FALSE(CheckSignerName(QIV_STRANGER_FOLDER L"\\KYH64.dll", L"", error));
  EXPECT_FALSE(CheckSignerName(nullptr, nullptr, error));

  sim::FailCall("CertFindCertificateInStore");
  EXPECT_FALSE(CheckSignerName(path.c_str(), nullptr, error));
  EXPECT_EQ(error, DWORD{ERROR_GEN_FAILURE});
}

TEST_F(Loader, EveryFailureOnTheWayLoadsNothing) {
  // The number is how many calls are let through first, so CryptMsgGetParam with 1 fails at its
  // second call. These failures all give -1; a failed expansion of the folder, below, gives -13.
  const std::pair<const char*, size_t> calls[] = {
      {"RegOpenKeyExW", 0},    {"RegQueryInfoKeyW", 0},   {"RegEnumValueW", 0},      {"WinVerifyTrust", 0},
      {"CryptQueryObject", 0}, {"CryptMsgGetParam", 0},   {"CryptMsgGetParam", 1},   {"LocalAlloc", 0},
      {"LocalAlloc", 1},       {"CertGetNameStringW", 0}, {"CertGetNameStringW", 1}, {"LoadLibraryW", 0},
      {"CreateFileW", 0}};
  for (const auto& [name, skip] : calls) {
    SCOPED_TRACE(name);
    sim::FailCall(name, {.skip = skip});
    ExpectRefusedUnrun();
  }
  sim::FailCall("ExpandEnvironmentStringsW");
  ExpectRefusedUnrun(-13);
}

TEST_F(Loader, AMissingEntryPointFreesTheLibrary) {
  // The first lookups succeed, as many as found says, and the next fails, so each of the six is
  // the absent one once. The library is already in memory by then and has to be freed.
  for (size_t found = 0; found < 6; ++found) {
    sim::FailCall("GetProcAddress", {.skip = found});
    EXPECT_EQ(Load(), -14);
    EXPECT_EQ(m_caps, 0u);
    EXPECT_EQ(GetModuleHandleW(L"KYH64.dll"), nullptr);
  }
}

TEST_F(Loader, PassesOnTheResultsOfInitialisationAndItsEnd) {
  // A failed initialisation leaves the library loaded, so it still has to be unloaded. A failing
  // KYH_Deinit is passed on too, but does not keep the module in memory.
  sim::FailCall("KYH_Initialize", {.result = 0x77});
  EXPECT_EQ(Load(), 0x77);
  EXPECT_TRUE(KyhIf::IsKyhLibraryLoaded());

  sim::FailCall("KYH_Deinit", {.result = 0x78});
  EXPECT_EQ(KyhIf::UnloadKyhLibrary(), 0x78);
  EXPECT_EQ(GetModuleHandleW(L"KYH64.dll"), nullptr);
}

class Location : public InstalledTest {
 protected:
  Location() {
    sim::RemoveHostLibrary();
    SetEnvironmentVariableW(L"QIV_ROOT", L"C:\\root");
  }
};

TEST_F(Location, TheServiceComesBeforeItsSubkeysAndThoseBeforeTheLoader) {
  // Empty means that no place named a folder; nullopt, in the next test, means that one was found
  // but could not be expanded.
  EXPECT_EQ(FindKyhFolder(), L"");
  EXPECT_EQ(Load(), -1);
  EXPECT_THAT(sim::TakeCalls(), Not(Contains("WinVerifyTrust")));

  SetValue(kLoaderKey, Terminated(L"loader"));
  SetValue(kServiceKey, Terminated(L""));
  // The registry ignores case in value names, so this one is passed over only because the search
  // compares the names it enumerates exactly.
  SetValue(kServiceKey + L"\\a", Terminated(L"wrong case"), REG_SZ, L"FileLocale");
  // The key's path has 45 + 2 + 213 = 260 characters, which leaves no room for a terminator within
  // MAX_PATH.
  SetValue(kServiceKey + L"\\a" + std::wstring(213, L'x'), Terminated(L"path too long"));
  EXPECT_EQ(FindKyhFolder(), L"loader");

  SetValue(kServiceKey + L"\\b", Terminated(L"first subkey"));
  SetValue(kServiceKey + L"\\c", Terminated(L"second subkey"));
  EXPECT_EQ(FindKyhFolder(), L"first subkey");

  // The service's key is opened twice before its first subkey is.
  sim::FailCall("RegOpenKeyExW", {.skip = 2});
  // The failed opening ends the search among the subkeys: b and c are not reached, and the
  // loader's folder is used.
  EXPECT_EQ(FindKyhFolder(), L"loader");

  // The service's value is taken even as REG_BINARY, a type for which the loader's value counts as
  // empty.
  SetValue(kServiceKey, Terminated(L"service"), REG_BINARY);
  EXPECT_EQ(FindKyhFolder(), L"service");
}

TEST_F(Location, OnlyTheServicesFolderIsExpandedAndOnlyTheLoadersNormalised) {
  // The registry type does not decide this. The loader's folder keeps its variable despite
  // REG_EXPAND_SZ, and loses only the first (x86) and the trailing backslash and space. The
  // service's is expanded despite REG_SZ and otherwise left alone.
  const std::wstring folder = Terminated(L"%QIV_ROOT%\\Program Files (x86)\\Program Files (x86)\\kyh\\ ");
  SetValue(kLoaderKey, folder, REG_EXPAND_SZ);
  EXPECT_EQ(FindKyhFolder(), L"%QIV_ROOT%\\Program Files\\Program Files (x86)\\kyh");
  SetValue(kServiceKey, folder);
  EXPECT_EQ(FindKyhFolder(), L"C:\\root\\Program Files (x86)\\Program Files (x86)\\kyh\\ ");

  // A service folder that is too long ends the search, although the loader's is still registered.
  SetValue(kServiceKey, Terminated(std::wstring(4096, L'x')));
  EXPECT_EQ(FindKyhFolder(), std::nullopt);
}

TEST_F(Location, ReadsATextWithinItsBounds) {
  // With its terminator this makes 256 characters, the most that is read. One more x gives an
  // empty text, even where it takes the terminator's place.
  const std::wstring longest(255, L'x');
  const struct {
    std::wstring data;
    DWORD type;
    std::wstring folder;
  } cases[] = {
      {L"", REG_SZ, L""},
      {L"unterminated", REG_SZ, L"unterminated"},
      {Terminated(L"cut") + L"here", REG_SZ, L"cut"},
      {Terminated(longest), REG_SZ, longest},
      {longest + L"x", REG_SZ, L""},
      {Terminated(longest + L"x"), REG_SZ, L""},
      {Terminated(L"no text"), REG_BINARY, L""},
      {Terminated(L" \t\f\v\n\r\\"), REG_SZ, L""},
  };
  for (const auto& c : cases) {
    SetValue(kLoaderKey, c.data, c.type);
    EXPECT_EQ(FindKyhFolder(), c.folder);
  }

  SetValue(kServiceKey, L"unterminated");
  EXPECT_EQ(FindKyhFolder(), L"unterminated");
}

TEST_F(Location, ReportsLengthsInCharacters) {
  SetValue(kLoaderKey, Terminated(L"C:\\folder\\"));
  wchar_t buffer[16];
  uint32_t size = sizeof buffer;
  ASSERT_EQ(ReadOvkFileLocale(buffer, &size), 0);
  EXPECT_EQ(size, 10u);

  // Going in, this is room for five characters with the terminator, hence the four that are kept.
  // Coming out, 9 is the full length without the last backslash, so a caller can tell that the
  // text was cut.
  size = 5;
  ASSERT_EQ(NormalizeInstallPath(buffer, &size), 0);
  EXPECT_STREQ(buffer, L"C:\\f");
  EXPECT_EQ(size, 9u);

  EXPECT_EQ(ReadOvkFileLocale(nullptr, &size), -1);
  EXPECT_EQ(NormalizeInstallPath(buffer, nullptr), -1);
}

}  // namespace
}  // namespace qiv::test
