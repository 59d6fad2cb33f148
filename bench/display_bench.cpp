// What showing a 640 x 480 pad costs the library, and releasing one, on each renderer. It fails when a limit
// is passed.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "platform/handles.h"
#include "sim/base/capture.h"
#include "sim/base/heap.h"
#include "sim/base/simulator.h"
#include "sim/driver/driver.h"
#include "sim/firmware/firmware.h"
#include "support/host.h"
#include "support/resource_use.h"

namespace qiv::bench {
namespace {

using Clock = std::chrono::steady_clock;
using Microseconds = std::chrono::duration<double, std::micro>;
using test::kImageId;

constexpr uint16_t kWidth = 640;
constexpr uint16_t kHeight = 480;
// Four bytes a pixel: 640 * 4 * 480 = 1,228,800 bytes, the unit in which the memory limit is
// expressed.
constexpr size_t kImageSize = size_t{kWidth} * 4 * kHeight;

// The timed counts are odd, so that Median finds a true middle: index 100 of 201, and 25 of 51.
constexpr int kTimedRounds = 201;
constexpr int kReleaseRounds = 51;
constexpr int kEnduranceRounds = 1000;
constexpr double kTimeLimit = 4;      // allocations and copies of the image
constexpr double kCopiesLimit = 2.1;  // two, and the padding of the driver's rows
constexpr double kReleaseLimit = 2;   // a pad of independent buttons, against a standard one

struct Renderer {
  const char* name;
  uint32_t load_mode;
};

constexpr Renderer kRenderers[] = {{"Direct3D 11", QIV_LOAD_DEFAULT}, {"Direct3D 9Ex", QIV_LOAD_D3D9}};

// Some calls report success by another status, as a click does with QIV_E_VALID_MOUSE_INPUT, so
// the caller can name the answer it wants. Any other answer throws.
void Require(QivResultType status, QivResultType wanted = QIV_S_SUCCESS) {
  if (status != wanted) throw std::runtime_error("the library answered " + std::to_string(status));
}

// An established session, in which a pad can be used again and again.
class Host {
 public:
  explicit Host(const Renderer& renderer) {
    uint64_t instance = 0;
    Require(QIVInitEx(0, test::kAppletId, &instance, renderer.load_mode));
    const QivProps props = m_window.Props(instance);
    Require(QIVEstablishSession(&props, &m_session));
  }
  // Members are destroyed after this body has run, so the library shuts down while its window
  // still exists.
  ~Host() { QIVDeInit(0); }

  // Gives the time that the library itself took.
  Microseconds Show() const {
    QivCreateImageParameters pad = test::StandardImage(QIV_IMAGE_PINPAD);
    pad.ImageWidth = kWidth;
    pad.ImageHeight = kHeight;

    // Taking TimeInside off both readings cancels what the simulator spends during the call. If
    // the clock goes from 100 to 150 us and the simulator's own time from 20 to 45, the result is
    // (150 - 45) - (100 - 20) = 25 us.
    const auto start = Clock::now() - sim::TimeInside();
    Require(QIVCreateStdImage(m_session, &test::kOwnSize, &pad, sizeof pad, 0, 0));
    return Clock::now() - sim::TimeInside() - start;
  }

  // These give the time that the release takes, the driver's work included: the window is filled once.
  Microseconds ReleaseStandardPad() const {
    Show();
    Require(QIVRepaintImage(m_session, kImageId));
    return TimeRelease(kImageId);
  }

  Microseconds ReleaseIndependentPad() const {
    test::ExtendedImage pad;
    pad.MakeButtonsIndependent();
    pad.AddStrip();
    Require(pad.Show(m_session));
    return TimeRelease(QIV_ALL_IMAGES);
  }

  // Takes a pad that Show has put up through one whole entry: a click on the button that the
  // simulator gives for the digit 5, the submission and the release. No pad is left afterwards, so
  // the next round can start with Show again.
  void ClickSubmitAndRelease() const {
    const POINT centre = sim::ButtonOfDigit('5').Centre();
    const QivPoint point{static_cast<uint16_t>(centre.x), static_cast<uint16_t>(centre.y)};
    Require(QIVRepaintImage(m_session, kImageId));
    Require(QIVMouseDown(m_session, kImageId, &point), QIV_E_VALID_MOUSE_INPUT);
    Require(QIVMouseUp(m_session, kImageId, &point), QIV_E_VALID_MOUSE_INPUT);
    Require(QIVSubmitInput(m_session, kImageId, 0, nullptr));
    Require(QIVReleaseImage(m_session, kImageId));
    ForgetRecords();
  }

 private:
  Microseconds TimeRelease(uint32_t id) const {
    const auto start = Clock::now();
    Require(QIVReleaseImage(m_session, id));
    // The clock is read before the records are dropped, so that this housekeeping does not count
    // as release time.
    const Microseconds took = Clock::now() - start;
    ForgetRecords();
    return took;
  }

  // The simulator's records would otherwise pile up.
  static void ForgetRecords() {
    sim::TakeEvents();
    sim::TakeCalls();
    sim::TakeAppletMessages();
    sim::TakeDriverRecords();
  }

  test::HostWindow m_window{kWidth, kHeight};
  uint32_t m_session = 0;
};

// The yardstick for Show: one fresh allocation of the image's size and one copy into it. The
// source is static and gets filled on the first call before the clock starts, so its preparation
// is never timed.
Microseconds TimeOneCopy() {
  static const std::vector<uint8_t> image(kImageSize, 0x5A);
  static void* (*const volatile copy)(void*, const void*, size_t) = std::memcpy;  // not to be optimised away

  const auto start = Clock::now();
  // The temporary that AllocateAligned returns lasts until the end of the statement, which keeps
  // the target valid during the copy.
  copy(AllocateAligned(kImageSize, 64).get(), image.data(), kImageSize);
  return Clock::now() - start;
}

// Takes the list by value, because sorting would otherwise reorder the caller's. It needs at least
// one element; {3, 9, 4} gives 4. A few disturbed rounds hardly move a median, while they would
// pull a mean.
double Median(std::vector<Microseconds> times) {
  std::ranges::sort(times);
  return times[times.size() / 2].count();
}

// Ends the line that the caller has begun to print, and hands the outcome back so that it can
// reach the exit code.
bool Verdict(bool met) {
  std::cout << (met ? "met" : "MISSED") << std::endl;
  return met;
}

bool MeasureTime(const Renderer& renderer) {
  const Host host(renderer);
  std::vector<Microseconds> shows;
  std::vector<Microseconds> copies;
  for (int round = 0; round < kTimedRounds; ++round) {
    // Copies and shows alternate, so that a change in the machine's speed during the run touches
    // both medians alike.
    copies.push_back(TimeOneCopy());
    shows.push_back(host.Show());
    host.ClickSubmitAndRelease();
  }

  const double ratio = Median(shows) / Median(copies);
  std::cout << renderer.name << ": QIVCreateStdImage takes " << Median(shows) << " us, " << ratio
            << " times an allocation and copy (limit " << kTimeLimit << "): ";
  return Verdict(ratio <= kTimeLimit);
}

bool MeasureRelease(const Renderer& renderer) {
  const Host host(renderer);
  std::vector<Microseconds> standard;
  std::vector<Microseconds> independent;
  for (int round = 0; round < kReleaseRounds; ++round) {
    // Both kinds of pad are released in the same round and the same session, so their medians are
    // taken under like conditions.
    standard.push_back(host.ReleaseStandardPad());
    independent.push_back(host.ReleaseIndependentPad());
  }

  const double ratio = Median(independent) / Median(standard);
  std::cout << renderer.name << ": releasing a pad of independent buttons takes " << Median(independent)
            << " us, " << ratio << " times a standard pad's " << Median(standard) << " us (limit "
            << kReleaseLimit << "): ";
  return Verdict(ratio <= kReleaseLimit);
}

bool MeasureMemory(const Renderer& renderer) {
  const Host host(renderer);
  // What the heap holds before the pad is shown is taken off the peak, so only the pad's share
  // counts. A peak 2,457,600 bytes above this gives 2.00 images, within the limit of 2.1.
  const size_t at_rest = sim::TakeHeapUse().bytes;
  host.Show();
  const double copies = static_cast<double>(sim::TakeHeapUse().peak_bytes - at_rest) / kImageSize;
  std::cout << renderer.name << ": it holds " << copies << " images' worth of memory (limit " << kCopiesLimit
            << "): ";
  const bool lean = Verdict(copies <= kCopiesLimit);

  // One whole round goes before the first reading, so that what is set up once and then kept does
  // not look like growth. After that, a thousand more rounds must leave the resource use exactly
  // equal.
  host.ClickSubmitAndRelease();
  const test::ResourceUse before = test::ResourceUse::Now();
  for (int round = 0; round < kEnduranceRounds; ++round) {
    host.Show();
    host.ClickSubmitAndRelease();
  }
  const test::ResourceUse after = test::ResourceUse::Now();
  std::cout << renderer.name << ": after one round, " << before << "\n"
            << renderer.name << ": after " << kEnduranceRounds << " more, " << after << ": ";
  // Verdict stands on the left of && so that its line is printed even when the memory limit was
  // missed.
  return Verdict(after == before) && lean;
}

}  // namespace
}  // namespace qiv::bench

int main() {
  using namespace qiv::bench;
  std::cout << std::fixed << std::setprecision(2);
  qiv::test::SimulateMachine();

  bool all_met = true;
  // Unlike &&, &= evaluates its right side every time, so a missed limit does not keep the later
  // measurements from running.
  for (const Renderer& renderer : kRenderers) all_met &= MeasureTime(renderer);
  for (const Renderer& renderer : kRenderers) all_met &= MeasureRelease(renderer);
  // Only now: under the watch, the cost of the library's allocations would count as the simulator's.
  sim::WatchHeap(qiv::test::TheDll());
  for (const Renderer& renderer : kRenderers) all_met &= MeasureMemory(renderer);
  return all_met ? EXIT_SUCCESS : EXIT_FAILURE;
}
