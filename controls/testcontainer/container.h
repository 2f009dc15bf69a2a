// The test container (a developer tool): places a control by ProgID, switches between
// design and user mode, opens the control's Properties (a property frame with its own
// pages, then the stock colour, font and picture pages) and its About box, and logs the
// control's events and change notices.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/com/control.h"

class QTabWidget;

namespace tw::testcontainer {

// The container's site for one control.
class ContainerSite : public com::Site {
 public:
  bool userMode = false;
  std::string displayName;
  QWidget* window = nullptr;
  com::Control* control = nullptr;  // names the properties and events it logs
  // One line per change notice and event: "changed Name (id)", "event Name(arguments)";
  // a notice that some properties changed (DISPID -1) as "changed some properties".
  std::vector<std::string> log;
  std::function<void()> onLog;  // after each line
  bool UserMode() const override { return userMode; }
  std::string DisplayName() const override { return displayName; }
  void OnChanged(com::DispId id) override;
  void OnEvent(int number, std::vector<com::Variant>& args) override;
  void* ParentWindow() const override { return window; }
  void ClearLog();
  // While a Properties frame writes its pages, the notices are held, not logged; the frame
  // then logs the properties whose values really changed (LogChange), or nothing when it
  // put the old values back.
  void HoldNotices();
  std::vector<com::DispId> ReleaseNotices();
  void LogChange(com::DispId id);

 private:
  void Add(std::string line);
  bool holding_ = false;
  std::vector<com::DispId> held_;
  std::string MemberName(const com::Guid& iid, int id) const;
};

// The name a colour page shows for an OLE colour: a system colour by its name ("Button
// Face" for &H8000000F&), any other colour as its number; and back.
std::string ColorText(uint32_t oleColor);
bool ColorOfText(const std::string& text, uint32_t* oleColor);

// A stock page of the container: edits the control's colour, font or picture properties
// that it has (BackColor, ForeColor; FontName, FontSize, FontBold, FontItalic; Picture).
// Colours show system colours by name; the font page reads and writes the control's Font
// object (readable in design mode too), bold and italic as check boxes.
class StockPage final : public com::PropertyPage {
 public:
  enum class Kind { Color, Font, Picture };
  explicit StockPage(Kind kind);
  com::HResult QueryInterface(const com::Guid&, void**) override { return com::kNoInterface; }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  std::string Caption() const override;
  int HelpContext() const override { return 0; }
  void* Widget(void* parent) override;
  void SetObjects(const std::vector<com::Dispatch*>& objects) override;
  void Load() override;
  bool Apply(std::string* message) override;
  // Takes the fields' values from the widget and checks each against what its property
  // takes, writing nothing; false with a message naming the property and what it takes.
  bool Check(std::string* message);
  ~StockPage() override;

 private:
  // What a field holds: a text, a number, True/False (a check box), a colour by name or
  // number, a picture by its file (empty for none).
  enum class Type { Text, Number, Check, Color, Picture };
  struct Prop {
    std::string name;     // as the page shows it: BackColor, FontName ...
    com::DispId id = 0;   // on the control, or on its Font object
    bool onFont = false;  // a member of the control's Font object
    Type type = Type::Text;
  };
  // Where a property is read and written: the control or its Font object.
  static com::Dispatch& Target(com::Dispatch& control, const Prop& p);

  Kind kind_;
  std::vector<com::Dispatch*> objects_;
  std::vector<Prop> props_;  // the properties the control has
  std::vector<std::string> values_;
  std::vector<std::string> loaded_;  // as Load read them
  QPointer<QWidget> widget_;  // a frame may delete it with its own window
};

// The Properties frame: the control's pages in order. Apply writes all pages or none: the
// stock pages' fields are checked first; when a page still refuses, the values the pages
// before it wrote are put back. A refusal shows its message (through the dialog service).
// With the container's site, the log gets one line for each property whose value the
// Apply changed.
class PropertyFrame {
 public:
  PropertyFrame(com::Control& control, const std::string& libraryFile, ContainerSite* site = nullptr);
  ~PropertyFrame();
  size_t PageCount() const { return pages_.size(); }
  com::PropertyPage& Page(size_t i) { return *pages_[i]; }
  bool Apply();
  // Shows the frame (a modal dialog through the dialog service); true for OK.
  bool Show(QWidget* parent, const std::string& title);
  // The help file of a page: Help/BRDlg/<context>.html beside the library, when present.
  static std::string HelpPage(const std::string& libraryPath, int context);

 private:
  com::Control& control_;
  ContainerSite* site_ = nullptr;
  std::vector<com::PropertyPage*> pages_;
  std::vector<std::unique_ptr<StockPage>> stock_;
  std::vector<com::ComPtr<com::PropertyPage>> owned_;
  int failedPage_ = -1;
};

class Container : public QWidget {
 public:
  explicit Container(QWidget* parent = nullptr);
  ~Container() override;
  // Creates the control of that ProgID and shows its window (unless the control hides it
  // itself, as a dialog control does at run time); the log starts afresh. False with a message.
  bool Place(const std::string& progId, std::string* message);
  void SetUserMode(bool on);
  bool UserMode() const { return site_.userMode; }
  com::Control* Placed() const { return control_.get(); }
  QWidget* ControlWindow() const { return controlWindow_; }
  ContainerSite& Site() { return site_; }
  bool ShowProperties();
  void ShowAbout();
  // The ProgIDs of the registered controls (the libraries beside the program are registered first).
  static std::vector<std::string> RegisteredControls();

 private:
  ContainerSite site_;
  com::ComPtr<com::Control> control_;
  std::string library_;
  QWidget* canvas_ = nullptr;
  QWidget* controlWindow_ = nullptr;
};

}  // namespace tw::testcontainer
