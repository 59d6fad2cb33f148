// Usage: other_host simulated|plain
//
// A second process on the machine. It gets as far as it can towards showing a pad with a callback registered,
// and exits with the status that stopped it. It closes nothing.

#include <string_view>

#include "support/host.h"

int main(int argc, char** argv) {
  using namespace qiv::test;
  if (argc == 2 && std::string_view(argv[1]) == "simulated") SimulateMachine();

  uint64_t instance = 0;
  if (const auto status = QIVInit(0, kAppletId, &instance)) return status;

  const HostWindow window(300, 400);
  const QivProps props = window.Props(instance);
  uint32_t session = 0;
  if (const auto status = QIVEstablishSession(&props, &session)) return status;

  const uint32_t mask = 0;
  if (const auto status = QIVRegisterEvents(
          session, &mask, [](const QivEventRecord*) {}, 0)) {
    return status;
  }
  QivCreateImageParameters pad = StandardImage(QIV_IMAGE_PINPAD);
  return QIVCreateStdImage(session, nullptr, &pad, sizeof pad, 0, 0);
}
