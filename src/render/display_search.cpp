/*
 * Gathers, adapter by adapter and output by output, which display the window is on and how it lies
 * there. ExamineAdapter and ExamineOutput add flags to m_seen, and PlaceWindow copies them to
 * m_placed once the window overlaps an output's work area. ExamineOutput returns true when the
 * search has its answer or cannot go on, and false when a later output may still decide it.
 */
#include "render/display_search.h"

#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "platform/maker_ids.h"
#include "render/geometry.h"

namespace qiv {
namespace {

DisplaySearch::Line Describe(const RECT& rect) {
  DisplaySearch::Line text{};
  // _snprintf writes no terminator when the text is cut off, so the last byte is held back and
  // stays zero from the initialisation.
  _snprintf(text.data(), text.size() - 1, "L[%ld] T[%ld] R[%ld] B[%ld] %ux%u", rect.left, rect.top,
            rect.right, rect.bottom, Width(rect), Height(rect));
  return text;
}

}  // namespace

HMONITOR DisplaySearch::MonitorOfWindow(DWORD fallback) const {
  if (!m_window) return nullptr;

  const HMONITOR monitor = MonitorFromWindow(m_window, fallback);
  if (!monitor) m_log.WindowsCallFailed("MonitorFromWindow");
  return monitor;
}

bool DisplaySearch::ExamineAdapter(uint32_t vendor_id, std::span<wchar_t> description) {
  // The span must not be empty. Its last character is given up for a terminator, which wcsstr
  // needs, and the caller's own text is turned to lower case, so kMakerAdapterText has to be lower
  // case to match.
  description.back() = L'\0';
  for (wchar_t& character : description) character = std::towlower(character);
  m_log.Print(L"GFX adapter: %s\n", description.data());

  if (vendor_id != kMakerVendorId || !std::wcsstr(description.data(), kMakerAdapterText)) return false;
  m_seen |= QIV_CAPS_NUVG_ADAPTER;
  return true;
}

bool DisplaySearch::ExamineOutput(const Output& output, HMONITOR window_monitor) {
  m_seen |= QIV_CAPS_NUVG_DISPLAY;
  const std::optional<RECT> work_area = ReadWorkArea(output.monitor);
  if (!work_area) return true;

  m_adapter = output.adapter;
  // Without a window on a monitor there is nothing to place, so the first output whose work area
  // can be read settles the adapter.
  if (!window_monitor || !ReadWindowRect()) return true;

  DebugPrint("%s", DescribeBesideWindow("Monitor", *work_area).data());
  return PlaceWindow({output, *work_area}, window_monitor);
}

bool DisplaySearch::HasSeenMakerDisplay() const {
  return (m_seen & QIV_CAPS_NUVG_ADAPTER) && (m_seen & QIV_CAPS_NUVG_DISPLAY);
}

bool DisplaySearch::WindowExceeds(uint32_t width, uint32_t height) const {
  return Width(m_windowRect) > width || Height(m_windowRect) > height;
}

DisplaySearch::Line DisplaySearch::DescribeBesideWindow(const char* name, const RECT& display) const {
  Line line{};
  _snprintf(line.data(), line.size() - 1, "%s(%s) QivWindow(%s)\n", name, Describe(display).data(),
            Describe(m_windowRect).data());
  return line;
}

std::optional<RECT> DisplaySearch::ReadWorkArea(HMONITOR monitor) {
  MONITORINFOEXW info{};
  // GetMonitorInfoW fails unless the size is set, and this size is what asks for the longer record
  // with the device name.
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) {
    m_log.WindowsCallFailed("GetMonitorInfoW");
    NoteFailure();
    return std::nullopt;
  }

  const bool primary = info.dwFlags & MONITORINFOF_PRIMARY;
  if (primary) m_seen |= QIV_CAPS_PRIMARY_DISPLAY;
  m_log.Print("Arvex GFX adapter monitor is primary?: %s\n", primary ? "Yes" : "No");
  m_log.Print(L"Monitor device: %s\n", info.szDevice);
  // The work area leaves out the taskbar, so a window that reaches over it does not count as
  // inside the display.
  return info.rcWork;
}

bool DisplaySearch::ReadWindowRect() {
  m_seen |= QIV_CAPS_WINDOW_ON_DISPLAY;
  if (GetWindowRect(m_window, &m_windowRect)) return true;

  m_log.WindowsCallFailed("GetWindowRect");
  NoteFailure();
  return false;
}

bool DisplaySearch::PlaceWindow(const Display& display, HMONITOR window_monitor) {
  m_seen |= QIV_CAPS_WINDOW_FITS;
  bool can_fit = false;
  if (!QivGlym::IsIntersect(&m_windowRect, &display.work_area, &can_fit)) return false;

  m_seen |= QIV_CAPS_WINDOW_SPANS_DISPLAYS;
  if (!can_fit) m_seen &= ~QIV_CAPS_WINDOW_FITS;
  m_placed = m_seen;
  m_overlapped = display;

  // Most of the window is on another monitor. This finding stands unless a later output is that monitor's.
  if (window_monitor != display.output.monitor) {
    // The findings are already kept in m_placed, so the next output starts without this one's
    // flags.
    m_seen = 0;
    return false;
  }

  m_placed |= QIV_CAPS_WINDOW_DISPLAY_FOUND;
  // A window from 100 to 900 across and 100 to 700 down lies inside a work area of 1920 by 1040 at
  // the origin, so the spanning flag gives way to the inside flag. One from 1800 to 2200 across
  // keeps the spanning flag.
  if (LiesInside(m_windowRect, display.work_area)) {
    m_placed &= ~QIV_CAPS_WINDOW_SPANS_DISPLAYS;
    m_placed |= QIV_CAPS_WINDOW_INSIDE_DISPLAY;
  }
  return true;
}

}  // namespace qiv
