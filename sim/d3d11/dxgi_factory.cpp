// CreateDXGIFactory, and the adapters and outputs that the factory lists.

#include <dxgi.h>

#include <utility>

#include "sim/base/imports.h"
#include "sim/display/device_child.h"
#include "sim/display/monitors.h"

namespace sim::d3d11 {
namespace {

// Describes one output from a copy taken at construction, so later changes to the monitors do not
// show in an object already handed out.
class DxgiOutput : public Com<IDXGIOutput> {
 public:
  explicit DxgiOutput(Output output) : m_output(std::move(output)) {
    Answer<IDXGIOutput>(IID_IDXGIOutput);
    Serve<&IDXGIOutputVtbl::GetDesc, &DxgiOutput::GetDesc>();
  }

 private:
  HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) {
    *desc = {};
    // The copy is cut to the array's 32 characters, the terminating null included, so at most 31
    // of the name survive.
    lstrcpynW(desc->DeviceName, m_output.device_name.c_str(), ARRAYSIZE(desc->DeviceName));
    // An output without a monitor is still a valid answer: it has its name, while
    // AttachedToDesktop stays FALSE and the rest zero from the clearing above.
    if (!m_output.monitor) return S_OK;

    desc->DesktopCoordinates = m_output.monitor->bounds;
    desc->AttachedToDesktop = TRUE;
    // The cast converts nothing, so the monitor's rotation must already use the numbering of
    // DXGI_MODE_ROTATION.
    desc->Rotation = static_cast<DXGI_MODE_ROTATION>(m_output.monitor->rotation);
    desc->Monitor = m_output.monitor_handle;
    return S_OK;
  }

  Output m_output;
};

class DxgiAdapter : public Com<IDXGIAdapter> {
 public:
  DxgiAdapter(size_t index, Adapter adapter) : m_adapter(std::move(adapter)), m_outputs(AllOutputs()) {
    // The rest keep their order and are numbered afresh. If the adapter indices of all outputs are
    // 0, 1, 0, adapter 0 lists the first and third as its outputs 0 and 1.
    std::erase_if(m_outputs, [&](const Output& output) { return output.adapter_index != index; });
    Answer<IDXGIAdapter>(IID_IDXGIAdapter);
    Serve<&IDXGIAdapterVtbl::EnumOutputs, &DxgiAdapter::EnumOutputs>();
    Serve<&IDXGIAdapterVtbl::GetDesc, &DxgiAdapter::GetDesc>();
  }

 private:
  HRESULT EnumOutputs(UINT index, IDXGIOutput** output) {
    *output = nullptr;
    // Callers count upwards until they get this code, so it marks the end of the list and is no
    // violation.
    if (index >= m_outputs.size()) return DXGI_ERROR_NOT_FOUND;
    return Create<DxgiOutput>(output, m_outputs[index]);
  }

  HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) {
    *desc = {};
    lstrcpynW(desc->Description, m_adapter.description.c_str(), ARRAYSIZE(desc->Description));
    desc->VendorId = m_adapter.vendor_id;
    return S_OK;
  }

  Adapter m_adapter;
  std::vector<Output> m_outputs;
};

class DxgiFactory : public Com<IDXGIFactory> {
 public:
  DxgiFactory() {
    Answer<IDXGIFactory>(IID_IDXGIFactory);
    Serve<&IDXGIFactoryVtbl::EnumAdapters, &DxgiFactory::EnumAdapters>();
  }

 private:
  HRESULT EnumAdapters(UINT index, IDXGIAdapter** adapter) {
    *adapter = nullptr;
    // The machine is read at each call, so an enumeration sees changes made since the factory was
    // created. Each success makes a new adapter object with its own list of outputs.
    const std::vector<Adapter> adapters = CurrentMachine().adapters;
    if (index >= adapters.size()) return DXGI_ERROR_NOT_FOUND;
    return Create<DxgiAdapter>(adapter, index, adapters[index]);
  }
};

HRESULT CreateFactory(const IID& iid, IDXGIFactory** factory) {
  const Inside inside;
  *factory = nullptr;
  // An injected fault wins over the check of the interface, and the out pointer is already null by
  // then.
  if (const auto fault = InjectedFault("CreateDXGIFactory", E_FAIL)) return static_cast<HRESULT>(*fault);
  return iid == IID_IDXGIFactory ? Create<DxgiFactory>(factory) : E_NOINTERFACE;
}

// The redirect takes effect through this object's existence; nothing in the file calls
// CreateFactory by itself.
const Redirect kCreateFactory("CreateDXGIFactory", CreateFactory);

}  // namespace
}  // namespace sim::d3d11
