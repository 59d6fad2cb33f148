#include "support/host_test.h"

#include <ranges>

#include "sim/base/heap.h"
#include "sim/base/secret_watch.h"

namespace qiv::test {
namespace {

constexpr wchar_t kSettingsKey[] = L"Software\\Arvex\\Services\\JEX";

QivPoint ToQivPoint(POINT point) {
  return {static_cast<uint16_t>(point.x), static_cast<uint16_t>(point.y)};
}

}  // namespace

HostTest::HostTest(uint32_t load_mode) : SimulatedTest(TheDll()), m_loadMode(load_mode) {
  SimulateMachine();
  sim::WatchHeap(TheDll());
  sim::WatchExports(GetModuleHandleW(nullptr), TheDll());
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSettingsKey);
}

HostTest::~HostTest() {
  sim::ClearFaults();
  QIVDeInit(0);
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kSettingsKey);
}

void HostTest::SetRegistryValue(const wchar_t* name, DWORD value) {
  ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kSettingsKey, name, REG_DWORD, &value, sizeof value),
            ERROR_SUCCESS);
}

QivResultType HostTest::Init(uint32_t comms_config) {
  m_instance = 0;
  return m_loadMode == QIV_LOAD_DEFAULT ? QIVInit(comms_config, kAppletId, &m_instance)
                                        : QIVInitEx(comms_config, kAppletId, &m_instance, m_loadMode);
}

QivResultType HostTest::Establish() {
  const QivProps props = m_window.Props(m_instance);
  return QIVEstablishSession(&props, &m_session);
}

void HostTest::Open(uint32_t comms_config) {
  ASSERT_EQ(Init(comms_config), QIV_S_SUCCESS) << TakeDebugOutput();
  ASSERT_EQ(Establish(), QIV_S_SUCCESS) << TakeDebugOutput();
}

QivResultType HostTest::Show(QivCreateImageParameters params, const QivImagePosition* position) {
  const QivResultType status = QIVCreateStdImage(m_session, position, &params, sizeof params, 0, 0);
  return status == QIV_S_SUCCESS ? QIVRepaintImage(m_session, params.AppParam) : status;
}

QivResultType HostTest::Press(POINT point, uint32_t id) {
  const QivPoint place = ToQivPoint(point);
  return QIVMouseDown(m_session, id, &place);
}

QivResultType HostTest::Release(POINT point, uint32_t id) {
  const QivPoint place = ToQivPoint(point);
  return QIVMouseUp(m_session, id, &place);
}

QivResultType HostTest::Click(POINT point, uint32_t id) {
  const QivResultType status = Press(point, id);
  return status == QIV_E_VALID_MOUSE_INPUT ? Release(point, id) : status;
}

POINT HostTest::PlaceOfDigit(char digit, POINT origin, int scale) {
  const POINT centre = sim::ButtonOfDigit(digit).Centre();
  return {origin.x + centre.x * scale, origin.y + centre.y * scale};
}

void HostTest::ClickDigits(std::string_view digits, POINT origin, int scale) {
  // The clicks after one that fails would fail alike.
  for (const char digit : digits) {
    ASSERT_EQ(Click(PlaceOfDigit(digit, origin, scale)), QIV_E_VALID_MOUSE_INPUT) << "the click on " << digit;
  }
}

std::string HostTest::Submit(uint32_t id) {
  EXPECT_EQ(QIVSubmitInput(m_session, id, 0, nullptr), QIV_S_SUCCESS);
  const std::vector<sim::Entry> entries = sim::TakeEntries();
  return entries.size() == 1 ? entries[0].text : std::to_string(entries.size()) + " entries";
}

size_t HostTest::TakeCancelCount() {
  return std::ranges::count(sim::TakeAppletMessages(), sim::AppletRequest::Cancel,
                            &sim::AppletMessage::request);
}

testing::AssertionResult HostTest::Shows(const std::vector<Placed>& pictures, int first_row) const {
  const Screenshot shot = m_window.Capture();
  std::vector<COLORREF> expected(shot.pixels.size(), kBackground);
  for (const auto& [picture, origin, scale] : pictures) {
    for (int y = 0; y < picture.height * scale; ++y) {
      for (int x = 0; x < picture.width * scale; ++x) {
        expected.at((origin.y + y) * shot.width + origin.x + x) = picture.ColorAt(x / scale, y / scale);
      }
    }
  }

  const auto from = static_cast<ptrdiff_t>(first_row) * shot.width;
  const auto [shown, wanted] =
      std::ranges::mismatch(shot.pixels | std::views::drop(from), expected | std::views::drop(from));
  if (shown == shot.pixels.end()) return testing::AssertionSuccess();
  const auto index = shown - shot.pixels.begin();
  return testing::AssertionFailure() << (testing::Message()
                                         << "pixel " << index % shot.width << ", " << index / shot.width
                                         << " is " << std::hex << *shown << ", not " << *wanted);
}

RECT HostTest::ChangedSince(const Screenshot& before) const {
  const Screenshot now = m_window.Capture();
  RECT changed{};
  for (int y = 0; y < now.height; ++y) {
    for (int x = 0; x < now.width; ++x) {
      const RECT pixel{x, y, x + 1, y + 1};
      if (now.At(x, y) != before.At(x, y)) UnionRect(&changed, &changed, &pixel);
    }
  }
  return changed;
}

}  // namespace qiv::test
