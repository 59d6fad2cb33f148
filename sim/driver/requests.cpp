/*
 * Keeps the settings, the misbehaviours and the request records in one locked state, which a test
 * sets up and the driver's parts consult. Receive files a request and returns the misbehaviour set
 * for its kind, whereas Reject reports a violation and files nothing.
 */
#include "sim/driver/requests.h"

#include <atomic>
#include <map>
#include <utility>

#include "sim/base/simulator.h"
#include "sim/base/state.h"

namespace sim {
namespace {

struct DriverState {
  DriverSettings settings;
  std::map<DriverRequest, Misbehaviour> misbehaviours;
  std::vector<DriverRecord> records;
};

const OnReset kReset([] { *Locked<DriverState>() = {}; });

Misbehaviour Record(DriverRecord record) {
  const Locked<DriverState> state;
  state->records.push_back(std::move(record));
  // A kind without a misbehaviour gets a default entry here, which means sound behaviour.
  return state->misbehaviours[state->records.back().request];
}

}  // namespace

void ConfigureDriver(DriverSettings settings) {
  Locked<DriverState>()->settings = std::move(settings);
}

void MisbehaveOn(DriverRequest request, Misbehaviour misbehaviour) {
  Locked<DriverState>()->misbehaviours[request] = misbehaviour;
}

std::vector<DriverRecord> TakeDriverRecords() {
  return std::exchange(Locked<DriverState>()->records, {});
}

DriverSettings driver::Settings() {
  return Locked<DriverState>()->settings;
}

Misbehaviour driver::Receive(DriverRecord record) {
  const Misbehaviour misbehaviour = Record(std::move(record));
  // Record has released the lock by now, so a stalled request does not hold up the others.
  if (misbehaviour.stall.count() > 0) Sleep(static_cast<DWORD>(misbehaviour.stall.count()));
  return misbehaviour;
}

HRESULT driver::Reject(const std::string& what) {
  ReportViolation("The driver rejects " + what);
  return E_INVALIDARG;
}

HANDLE driver::NewHandle() {
  // Both halves are non-zero, so a handle that is cut to 32 bits does not pass.
  static std::atomic<uintptr_t> last = 0xD21E'0000'1000;
  // The atomic increment gives concurrent callers different values, the first being
  // 0xD21E00001001.
  return reinterpret_cast<HANDLE>(++last);
}

}  // namespace sim
