// Stand-ins for COM objects, built over the C form of their interfaces (the simulator is compiled with
// CINTERFACE). Every slot starts as a trap that reports a violation; a class fills those that it serves:
//
//   class Output : public Com<IDXGIOutput> {
//    public:
//     Output() {
//       Answer<IDXGIOutput>(IID_IDXGIOutput);
//       Serve<&IDXGIOutputVtbl::GetDesc, &Output::GetDesc>();
//     }
//     HRESULT GetDesc(DXGI_OUTPUT_DESC* desc);
//   };
//
// A served method that returns an HRESULT can be made to fail under its name, "IDXGIOutput::GetDesc"; so can
// a query for an interface, as "QueryInterface(IDXGIOutput)".
#pragma once

#include <unknwn.h>

#include <array>
#include <atomic>
#include <bit>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sim/base/faults.h"
#include "sim/base/secret_watch.h"
#include "sim/base/simulator.h"
#include "sim/base/stack.h"

namespace sim {

// The identity and the reference count of an object. It starts with one reference.
class ComObject {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object);
  ULONG AddRef() { return ++m_references; }
  ULONG Release();

  bool Owns(const void* interface_pointer) const;

 protected:
  struct Answerable {
    IID iid;
    void* facet;
    std::string_view call;
  };

  explicit ComObject(std::string_view name);
  virtual ~ComObject();

  std::vector<const void*> m_facets;
  std::vector<Answerable> m_answers;

 private:
  std::atomic<ULONG> m_references = 1;
};

namespace detail {

// Cuts the template argument out of the compiler's name for a function, and drops "&" and "Vtbl" from it.
std::string ArgumentName(std::string_view function);

template <typename Type>
const std::string& NameOf() {
  static const std::string& name = *new std::string(ArgumentName(__PRETTY_FUNCTION__));
  return name;
}

template <auto Slot>
const std::string& NameOf() {
  static const std::string& name = *new std::string(ArgumentName(__PRETTY_FUNCTION__));
  return name;
}

// One interface of an object, with a table of its own.
template <typename Interface>
class Facet : public Interface {
 public:
  using Table = std::remove_cvref_t<decltype(*Interface::lpVtbl)>;

  explicit Facet(ComObject* object)
      : owner(object), table(Traps(std::make_index_sequence<sizeof(Table) / sizeof(void*)>())) {
    this->lpVtbl = &table;
    table.QueryInterface = [](Interface* self, const IID& iid, void** out) {
      return Owner(self).QueryInterface(iid, out);
    };
    table.AddRef = [](Interface* self) { return Owner(self).AddRef(); };
    table.Release = [](Interface* self) { return Owner(self).Release(); };
  }

  static ComObject& Owner(Interface* self) { return *static_cast<Facet*>(self)->owner; }

  ComObject* owner;
  Table table;

 private:
  // The caller cleans up the arguments on x64, so one signature serves every slot.
  template <size_t Slot>
  static HRESULT Trap() {
    ReportViolation(NameOf<Interface>() + " was called through slot " + std::to_string(Slot) +
                    ", which the driver does not serve");
    return E_NOTIMPL;
  }

  template <size_t... Slots>
  static Table Traps(std::index_sequence<Slots...>) {
    return std::bit_cast<Table>(std::array<HRESULT (*)(), sizeof...(Slots)>{Trap<Slots>...});
  }
};

template <typename Class, typename Member>
Class* ClassOf(Member Class::*);

template <auto Slot, auto Method, typename = decltype(Slot)>
struct Thunk;

template <auto Slot, auto Method, typename Table, typename Result, typename Self, typename... Args>
struct Thunk<Slot, Method, Result (*Table::*)(Self*, Args...)> {
  using Interface = Self;

  static Result Call(Self* self, Args... args) {
    const Inside inside;
    if constexpr (std::is_same_v<Result, HRESULT>) {
      if (const auto fault = InjectedFault(NameOf<Slot>(), E_FAIL)) return static_cast<HRESULT>(*fault);
    }
    const auto serve = [&] {
      CheckTakenKeysGone();
      return (static_cast<decltype(ClassOf(Method))>(&Facet<Self>::Owner(self))->*Method)(args...);
    };
    return OnOwnStack(serve);
  }
};

}  // namespace detail

template <typename First, typename... More>
class Com : public ComObject, public detail::Facet<First>, public detail::Facet<More>... {
 public:
  // The pointer that the library holds for one of the interfaces.
  template <typename Interface = First>
  Interface* As() {
    return static_cast<detail::Facet<Interface>*>(this);
  }

 protected:
  Com() : ComObject(detail::NameOf<First>()), detail::Facet<First>(this), detail::Facet<More>(this)... {
    m_facets = {As<First>(), As<More>()...};
    Answer<First>(IID_IUnknown);
  }

  // Makes QueryInterface hand out `Interface` for this id.
  template <typename Interface>
  void Answer(const IID& iid) {
    static const std::string& call = *new std::string("QueryInterface(" + detail::NameOf<Interface>() + ")");
    m_answers.push_back({iid, As<Interface>(), call});
  }

  template <auto Slot, auto Method>
  void Serve() {
    using Thunk = detail::Thunk<Slot, Method>;
    detail::Facet<typename Thunk::Interface>::table.*Slot = Thunk::Call;
  }
};

// The live object of this class behind an interface pointer from the library; null when it is anything else.
ComObject* FindComObject(const void* interface_pointer);

template <typename Class>
Class* ObjectOf(const void* interface_pointer) {
  return dynamic_cast<Class*>(FindComObject(interface_pointer));
}

// A reference that one object holds to another.
template <typename Class>
class Ref {
 public:
  Ref() = default;
  explicit Ref(Class* object) : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  Ref(const Ref& other) : Ref(other.m_object) {}
  Ref& operator=(Ref other) {
    std::swap(m_object, other.m_object);
    return *this;
  }
  ~Ref() {
    if (m_object) m_object->Release();
  }

  template <typename... Args>
  static Ref Make(Args&&... args) {
    Ref ref;
    ref.m_object = new Class(std::forward<Args>(args)...);
    return ref;
  }

  Class* get() const { return m_object; }
  Class* operator->() const { return m_object; }
  Class& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  Class* m_object = nullptr;
};

}  // namespace sim
