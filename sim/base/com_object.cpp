#include "sim/base/com_object.h"

#include <algorithm>
#include <map>

#include "sim/base/state.h"

namespace sim {
namespace {

struct LiveObjects : std::map<ComObject*, std::string_view> {};

}  // namespace

ComObject::ComObject(std::string_view name) {
  Locked<LiveObjects>()->emplace(this, name);
}

ComObject::~ComObject() {
  Locked<LiveObjects>()->erase(this);
}

HRESULT ComObject::QueryInterface(const IID& iid, void** object) {
  *object = nullptr;
  const auto answer = std::ranges::find_if(m_answers, [&](const Answerable& a) { return a.iid == iid; });
  if (answer == m_answers.end()) return E_NOINTERFACE;
  if (const auto fault = InjectedFault(answer->call, E_NOINTERFACE)) return static_cast<HRESULT>(*fault);
  AddRef();
  *object = answer->facet;
  return S_OK;
}

ULONG ComObject::Release() {
  const Inside inside;
  const ULONG references = --m_references;
  if (references == 0) delete this;
  return references;
}

bool ComObject::Owns(const void* interface_pointer) const {
  return std::ranges::find(m_facets, interface_pointer) != m_facets.end();
}

ComObject* FindComObject(const void* interface_pointer) {
  const Locked<LiveObjects> live;
  for (const auto& [object, name] : *live) {
    if (object->Owns(interface_pointer)) return object;
  }
  return nullptr;
}

std::vector<std::string> LiveComObjects() {
  const Locked<LiveObjects> live;
  std::vector<std::string> names;
  for (const auto& [object, name] : *live) names.emplace_back(name);
  return names;
}

std::string detail::ArgumentName(std::string_view function) {
  const size_t start = function.find_first_not_of('&', function.find(" = ") + 3);
  std::string name(function.substr(start, function.find_first_of(";]", start) - start));
  if (const size_t table = name.find("Vtbl"); table != name.npos) name.erase(table, 4);
  return name;
}

}  // namespace sim
