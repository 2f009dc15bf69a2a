// Controls and their container. The container gives each control a Site: ambient
// properties (user mode, display name, font), the sink for property-change notices and
// for events (by-reference arguments are Variant references the handler may change),
// and the window the control's dialogs belong to. A control is a Dispatch object that
// also answers kIidControl.
#pragma once
#include <string>
#include <vector>

#include "controls/com/dispatch.h"
#include "controls/com/property_bag.h"

namespace tw::com {

struct TypeLib;

struct AmbientFont {
  std::string name = "MS Sans Serif";
  float size = 8.25f;
  bool bold = false;
  bool italic = false;
};

class Site {
 public:
  virtual ~Site() = default;
  virtual bool UserMode() const = 0;
  virtual std::string DisplayName() const { return std::string(); }
  virtual AmbientFont Font() const { return AmbientFont(); }
  // A property changed (after a successful put or a page's write).
  virtual void OnChanged(DispId id) = 0;
  // Event `number` (1-based, in the control's event table) with its arguments.
  virtual void OnEvent(int number, std::vector<Variant>& args) = 0;
  // The container's window (a QWidget*), or null.
  virtual void* ParentWindow() const { return nullptr; }
};

class Control : public Dispatch {
 public:
  // Null detaches; the site outlives its attachment.
  virtual void SetSite(Site* site) = 0;
  // Load (true) or save (false) the persisted properties through the bag.
  virtual HResult Exchange(PropertyBag& bag, bool loading) = 0;
  virtual bool Modified() const = 0;
  virtual Guid ClassId() const = 0;
  virtual Guid DispatchIid() const = 0;
  virtual Guid EventIid() const = 0;
  // The pages the Properties verb shows, own pages first, then the stock pages.
  virtual std::vector<Guid> PropertyPages() const = 0;
  // The control's design-time window (a QWidget*, owned by the control), created on first use.
  virtual void* Window(void* parent) = 0;
  virtual const TypeLib& TypeLibrary() const = 0;
};

// Stock property pages of the runtime (the test container supplies them).
inline constexpr Guid kClsidStockColorPage = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000101);
inline constexpr Guid kClsidStockFontPage = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000102);
inline constexpr Guid kClsidStockPicturePage = MakeGuid(0x7A1C0000, 0x5E21, 0x4B7D, 0x8C40000000000103);

// A property page object: edits the properties of one or more controls by name.
class PropertyPage : public Unknown {
 public:
  virtual std::string Caption() const = 0;
  virtual int HelpContext() const = 0;
  // The page's widget (a QWidget*, owned by the page), created on first use.
  virtual void* Widget(void* parent) = 0;
  virtual void SetObjects(const std::vector<Dispatch*>& objects) = 0;
  // Fields from the first object's properties.
  virtual void Load() = 0;
  // Validates and writes every field; false with the runtime's message when a field is refused
  // (nothing is written then).
  virtual bool Apply(std::string* message) = 0;
};

}  // namespace tw::com
