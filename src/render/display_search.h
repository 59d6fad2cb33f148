// Finding the maker's display that holds a window. Each renderer walks over the adapters as its Direct3D
// version lists them; what is made of an adapter and its monitor is decided here.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "render/operation_log.h"
#include "render/qiv_caps.h"

namespace qiv {

inline constexpr int kNoAdapter = -1;

class DisplaySearch {
 public:
  struct Output {
    int adapter;
    HMONITOR monitor;
    RECT desktop{};  // where the Direct3D version tells it
  };

  struct Display {
    Output output;
    RECT work_area;
  };

  // Without a window, the search ends at the maker's first monitor.
  DisplaySearch(const OperationLog& log, HWND window) : m_log(log), m_window(window) {}

  const OperationLog& Log() const { return m_log; }

  // Null without a window. `fallback` is a MONITOR_DEFAULTTO value.
  HMONITOR MonitorOfWindow(DWORD fallback) const;

  // Whether the adapter is the maker's. Its description is turned into lower case.
  bool ExamineAdapter(uint32_t vendor_id, std::span<wchar_t> description);

  // Compares the window with a monitor of the maker's adapter. True when the search is over.
  bool ExamineOutput(const Output& output, HMONITOR window_monitor);

  void NoteFailure() { m_seen |= QIV_CAPS_WINAPI_FAILED; }
  bool HasSeenMakerDisplay() const;

  // The findings.
  QivCaps Caps() const { return m_overlapped ? m_placed : m_seen; }
  int Adapter() const { return m_adapter; }
  const RECT& WindowRect() const { return m_windowRect; }
  // The last display whose work area the window overlaps.
  const std::optional<Display>& Overlapped() const { return m_overlapped; }

  bool WindowExceeds(uint32_t width, uint32_t height) const;

  // A display's rectangle, under `name`, beside the window's.
  using Line = std::array<char, 256>;
  Line DescribeBesideWindow(const char* name, const RECT& display) const;

 private:
  std::optional<RECT> ReadWorkArea(HMONITOR monitor);
  bool ReadWindowRect();
  bool PlaceWindow(const Display& display, HMONITOR window_monitor);

  OperationLog m_log;
  HWND m_window;
  RECT m_windowRect{};
  int m_adapter = kNoAdapter;
  std::optional<Display> m_overlapped;
  QivCaps m_seen = 0;    // gathered along the walk
  QivCaps m_placed = 0;  // as they stood at the overlapped display
};

}  // namespace qiv
