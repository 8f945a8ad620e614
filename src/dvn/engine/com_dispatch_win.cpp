// The automation objects of Windows behind ComObject and ComClient: every
// call goes through IDispatch (GetIDsOfNames, then Invoke), so any
// application that offers automation can be driven without its type
// library. Built on Windows only; it needs ole32, oleaut32 and uuid.
#ifdef _WIN32

#include <oaidl.h>
#include <objbase.h>
#include <windows.h>

#include <cstdio>
#include <utility>

#include "dvn/base/win32.hpp"
#include "dvn/engine/office_com.hpp"

namespace dvn::engine {

namespace {

// The cast to unsigned keeps a failure code, which is negative as an HRESULT, in its usual form:
// DISP_E_EXCEPTION prints as 0x80020009. That takes ten characters and the terminator, so the
// buffer has room.
std::string hresult_text(HRESULT hr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

// A BSTR that frees itself.
class Bstr {
 public:
  explicit Bstr(std::string_view utf8) {
    const std::wstring wide = base::widen(utf8);
    // The length is passed explicitly, so a null character inside the text does not cut it short.
    value_ = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (value_ == nullptr) throw ComError("out of memory for a BSTR");
  }
  ~Bstr() { SysFreeString(value_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR get() const noexcept { return value_; }

 private:
  BSTR value_;
};

// VARIANTs cleared whatever happens.
class Variants {
 public:
  explicit Variants(std::size_t n) : values_(n) {
    // Starting each one as VT_EMPTY lets the destructor clear those never filled, for instance
    // when set_variant throws halfway through the arguments.
    for (VARIANT& v : values_) VariantInit(&v);
  }
  ~Variants() {
    for (VARIANT& v : values_) VariantClear(&v);
  }
  Variants(const Variants&) = delete;
  Variants& operator=(const Variants&) = delete;
  VARIANT* data() noexcept { return values_.empty() ? nullptr : values_.data(); }
  VARIANT& operator[](std::size_t i) noexcept { return values_[i]; }

 private:
  std::vector<VARIANT> values_;
};

// Expects a freshly initialised VARIANT, as whatever it held before would be overwritten without
// being freed.
void set_variant(VARIANT& v, const ComArg& arg) {
  if (const bool* b = std::get_if<bool>(&arg)) {
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, so a plain bool must not be stored as it is.
    v.boolVal = *b ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (const auto* i = std::get_if<std::int32_t>(&arg)) {
    v.vt = VT_I4;
    v.lVal = *i;
  } else {
    const std::wstring wide = base::widen(std::get<std::string>(arg));
    v.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (v.bstrVal == nullptr) throw ComError("out of memory for a BSTR");
    // The type is set only once the string exists; after a failed allocation the VARIANT is still
    // empty and can be cleared.
    v.vt = VT_BSTR;
  }
}

// Declared early because take_value wraps objects in DispatchObject, whose own calls return
// through take_value.
std::unique_ptr<ComObject> wrap(IDispatch* dispatch);

// What `v` holds, as a ComValue; an object it holds passes to the value.
ComValue take_value(VARIANT& v) {
  switch (v.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return std::monostate{};
    case VT_BOOL:
      return v.boolVal != VARIANT_FALSE;
    case VT_BSTR:
      return v.bstrVal == nullptr ? std::string()
                                  : base::narrow({v.bstrVal, SysStringLen(v.bstrVal)});
    case VT_DISPATCH: {
      // The reference moves out of the VARIANT, which is marked empty so that clearing it later
      // does not release the object a second time.
      IDispatch* dispatch = std::exchange(v.pdispVal, nullptr);
      v.vt = VT_EMPTY;
      if (dispatch == nullptr) return std::monostate{};
      return wrap(dispatch);
    }
    case VT_UNKNOWN: {
      // QueryInterface adds a reference of its own, which goes to wrap; the VARIANT keeps its
      // IUnknown and releases it when cleared.
      IDispatch* dispatch = nullptr;
      if (v.punkVal == nullptr ||
          FAILED(v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
        return std::monostate{};
      }
      return wrap(dispatch);
    }
    default: {
      // Everything else, plain integers included, is converted to 32 bits: a double of 2.6 comes
      // back as 3. What cannot be converted, such as a number out of range, counts as no value.
      // The temporary holds only a number, so it needs no clearing.
      VARIANT i4;
      VariantInit(&i4);
      if (SUCCEEDED(VariantChangeType(&i4, &v, 0, VT_I4))) return std::int32_t{i4.lVal};
      return std::monostate{};
    }
  }
}

// Owns one reference to an automation object, taken over from the caller without AddRef and
// released on destruction. The pointer must not be null.
class DispatchObject final : public ComObject {
 public:
  explicit DispatchObject(IDispatch* dispatch) : dispatch_(dispatch) {}
  ~DispatchObject() override { dispatch_->Release(); }
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  void put(std::string_view name, const ComArg& value) override {
    Variants args(1);
    set_variant(args[0], value);
    // Automation wants the new value of a property passed as a named argument with this id, hence
    // the count of one named argument below.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.data(), &named, 1, 1};
    invoke(name, DISPATCH_PROPERTYPUT, params);
  }

  ComValue get(std::string_view name) override {
    DISPPARAMS params{nullptr, nullptr, 0, 0};
    return invoke(name, DISPATCH_PROPERTYGET, params);
  }

  ComValue call(std::string_view name, const std::vector<ComArg>& args) override {
    // Invoke takes the arguments last first.
    Variants values(args.size());
    // With three arguments, args[0] lands in values[2] and args[2] in values[0].
    for (std::size_t i = 0; i < args.size(); ++i) set_variant(values[args.size() - 1 - i], args[i]);
    DISPPARAMS params{values.data(), nullptr, static_cast<UINT>(args.size()), 0};
    return invoke(name, DISPATCH_METHOD, params);
  }

 private:
  // Resolves the name anew on each call, then invokes it. Either step failing becomes a ComError
  // that names the member.
  ComValue invoke(std::string_view name, WORD flags, DISPPARAMS& params) {
    const Bstr member(name);
    LPOLESTR names[] = {member.get()};
    DISPID id = 0;
    HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
      throw ComError(std::string(name) + ": no such member (" + hresult_text(hr) + ")");
    Variants result(1);
    EXCEPINFO exception{};
    UINT bad_arg = 0;
    // A property put returns nothing, so no place for a result is given; result stays empty and
    // take_value turns it into the empty value.
    hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                           flags == DISPATCH_PROPERTYPUT ? nullptr : &result[0], &exception,
                           &bad_arg);
    if (FAILED(hr)) {
      std::string why = hresult_text(hr);
      if (hr == DISP_E_EXCEPTION) {
        // A server may put off filling in the error's texts until asked, so this has to run before
        // the description is read.
        if (exception.pfnDeferredFillIn != nullptr) exception.pfnDeferredFillIn(&exception);
        if (exception.bstrDescription != nullptr) {
          why += " " +
                 base::narrow({exception.bstrDescription, SysStringLen(exception.bstrDescription)});
        }
      }
      // The strings of the exception belong to the caller of Invoke and are freed before the
      // throw. SysFreeString accepts null, so those left unset do no harm.
      SysFreeString(exception.bstrSource);
      SysFreeString(exception.bstrDescription);
      SysFreeString(exception.bstrHelpFile);
      throw ComError(std::string(name) + " failed: " + why);
    }
    return take_value(result[0]);
  }

  IDispatch* dispatch_;
};

// Takes over the reference even when it fails: if the allocation throws, the object is released
// here and callers have nothing to clean up.
std::unique_ptr<ComObject> wrap(IDispatch* dispatch) {
  try {
    return std::make_unique<DispatchObject>(dispatch);
  } catch (...) {
    dispatch->Release();
    throw;
  }
}

class WindowsComClient final : public ComClient {
 public:
  WindowsComClient() = default;
  ~WindowsComClient() override {
    // Undoes each successful initialize once. COM counts these per thread, so the client must be
    // destroyed on the thread that initialised it, and after the objects it created.
    for (; initialised_ > 0; --initialised_) CoUninitialize();
  }
  WindowsComClient(const WindowsComClient&) = delete;
  WindowsComClient& operator=(const WindowsComClient&) = delete;

  void initialize() override {
    // A single-threaded apartment, as office applications expect of their
    // clients. S_FALSE (already initialised) counts too and is balanced.
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A thread already in a multithreaded apartment fails here and is not counted, so the
    // destructor does not undo an initialisation that never took place.
    if (FAILED(hr)) throw ComError("CoInitializeEx failed: " + hresult_text(hr));
    ++initialised_;
  }

  // Needs initialize to have succeeded on this thread, or CoCreateInstance fails.
  std::unique_ptr<ComObject> create(std::string_view prog_id, ComCreation how) override {
    const std::wstring name = base::widen(prog_id);
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(name.c_str(), &clsid);
    if (FAILED(hr)) throw ComError(std::string(prog_id) + ": unknown (" + hresult_text(hr) + ")");
    // CLSCTX_LOCAL_SERVER admits only a server that runs in a process of its own, while CLSCTX_ALL
    // also accepts one loaded into this process.
    const DWORD context = how == ComCreation::new_instance ? CLSCTX_LOCAL_SERVER : CLSCTX_ALL;
    IDispatch* dispatch = nullptr;
    hr = CoCreateInstance(clsid, nullptr, context, IID_IDispatch,
                          reinterpret_cast<void**>(&dispatch));
    if (FAILED(hr) || dispatch == nullptr) {
      throw ComError(std::string(prog_id) + ": cannot be created (" + hresult_text(hr) + ")");
    }
    return wrap(dispatch);
  }

 private:
  int initialised_ = 0;
};

}  // namespace

// Making the client does not touch COM yet; that begins with initialize.
std::unique_ptr<ComClient> make_windows_com_client() {
  return std::make_unique<WindowsComClient>();
}

}  // namespace dvn::engine

#endif  // _WIN32
