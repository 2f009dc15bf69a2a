#include "controls/testcontainer/container.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <charconv>
#include <climits>
#include <filesystem>

#include "controls/com/ids.h"
#include "controls/com/loader.h"
#include "platform/basic/dialogs.h"

namespace tw::testcontainer {

namespace stdfs = std::filesystem;

namespace {
// The system colours by the index in an OLE colour's low byte.
const char* const kSystemColors[] = {
    "Scroll Bars",         "Desktop",           "Active Title Bar",        "Inactive Title Bar",
    "Menu Bar",            "Window Background", "Window Frame",            "Menu Text",
    "Window Text",         "Active Title Bar Text", "Active Border",       "Inactive Border",
    "Application Workspace", "Highlight",       "Highlighted Text",        "Button Face",
    "Button Shadow",       "Disabled Text",     "Button Text",             "Inactive Title Bar Text",
    "Button Highlight",    "Button Dark Shadow", "Button Light Shadow",    "ToolTip Text",
    "ToolTip"};
constexpr uint32_t kSystemColorCount = sizeof kSystemColors / sizeof kSystemColors[0];
}  // namespace

std::string ColorText(uint32_t oleColor) {
  if ((oleColor & 0xFFFFFF00u) == 0x80000000u && (oleColor & 0xFF) < kSystemColorCount)
    return kSystemColors[oleColor & 0xFF];
  return std::to_string(static_cast<int32_t>(oleColor));
}

bool ColorOfText(const std::string& text, uint32_t* oleColor) {
  for (uint32_t i = 0; i < kSystemColorCount; ++i)
    if (QString::fromStdString(text).trimmed().compare(QLatin1String(kSystemColors[i]), Qt::CaseInsensitive) == 0) {
      *oleColor = 0x80000000u | i;
      return true;
    }
  const std::string t = QString::fromStdString(text).trimmed().toStdString();
  long value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value < INT32_MIN || value > 0xFFFFFFL)
    return false;
  // A negative number is a system colour's (the high bit set) or nothing.
  if (value < 0 && (static_cast<uint32_t>(value) & 0xFFFFFF00u) != 0x80000000u) return false;
  *oleColor = static_cast<uint32_t>(value);
  return true;
}

std::string ContainerSite::MemberName(const com::Guid& iid, int id) const {
  if (control)
    if (const com::TypeInterface* i = control->TypeLibrary().FindInterface(iid))
      for (const com::TypeMember& m : i->members)
        if (m.id == id) return m.name;
  if (id == com::kDispIdBackColor) return "BackColor";
  if (id == com::kDispIdFont) return "Font";
  if (id == com::kDispIdEnabled) return "Enabled";
  return std::to_string(id);
}

void ContainerSite::Add(std::string line) {
  log.push_back(std::move(line));
  if (onLog) onLog();
}

void ContainerSite::ClearLog() {
  log.clear();
  if (onLog) onLog();
}

void ContainerSite::OnChanged(com::DispId id) {
  const std::string name = MemberName(control ? control->DispatchIid() : com::Guid{}, id);
  Add("changed " + name + (name == std::to_string(id) ? "" : " (" + std::to_string(id) + ")"));
}

void ContainerSite::OnEvent(int number, std::vector<com::Variant>& args) {
  // A list asking for an item's text (QueryItem: the item, the text by reference); asked
  // for every row it draws, so answered without a line in the log.
  if (number == 1 && args.size() == 2 && args[1].type() == com::Variant::Type::Ref) {
    const long item = args[0].ToLong();
    args[1].Deref() = com::Variant("Item " + std::to_string(item) + "\tColumn B " + std::to_string(item) + "\t" +
                                   std::to_string(item * item));
    return;
  }
  std::string line = "event " + MemberName(control ? control->EventIid() : com::Guid{}, number) + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + args[i].Describe();
  Add(line + ")");
}

// ---- Stock pages ------------------------------------------------------------------------

StockPage::StockPage(Kind kind) : kind_(kind) {}
StockPage::~StockPage() { delete widget_; }

std::string StockPage::Caption() const {
  switch (kind_) {
    case Kind::Color: return "Color";
    case Kind::Font: return "Font";
    case Kind::Picture: return "Picture";
  }
  return "";
}

com::Dispatch& StockPage::Target(com::Dispatch& control, const Prop& p) {
  if (!p.onFont) return control;
  com::Dispatch* font = com::GetProperty(control, com::kDispIdFont).ToObject();
  if (!font) com::ThrowAutomation(91, "Object variable not set");
  return *font;
}

void StockPage::SetObjects(const std::vector<com::Dispatch*>& objects) {
  objects_ = objects;
  props_.clear();
  if (objects_.empty()) return;
  com::Dispatch& c = *objects_.front();
  auto add = [&](const std::string& name, bool check) {
    com::DispId id = 0;
    if (com::Succeeded(c.IdOfName(name, &id))) props_.push_back({name, id, false, check});
  };
  if (kind_ == Kind::Color)
    for (const char* n : {"BackColor", "ForeColor"}) add(n, false);
  if (kind_ == Kind::Font) {
    // The Font object's members: readable in design mode, where a control may refuse its
    // FontName ... FontItalic.
    com::Dispatch* font = nullptr;
    com::DispId fontId = 0;
    try {
      if (com::Succeeded(c.IdOfName("Font", &fontId))) font = com::GetProperty(c, fontId).ToObject();
    } catch (const com::AutomationError&) {
    }
    const std::pair<const char*, const char*> members[] = {
        {"FontName", "Name"}, {"FontSize", "Size"}, {"FontBold", "Bold"}, {"FontItalic", "Italic"}};
    for (const auto& [name, member] : members) {
      const bool check = std::string(member) == "Bold" || std::string(member) == "Italic";
      com::DispId id = 0;
      if (font && com::Succeeded(font->IdOfName(member, &id))) props_.push_back({name, id, true, check});
      else add(name, check);
    }
  }
  if (kind_ == Kind::Picture) add("Picture", false);
  values_.assign(props_.size(), std::string());
}

void StockPage::Load() {
  if (objects_.empty()) return;
  for (size_t i = 0; i < props_.size(); ++i) {
    try {
      const com::Variant v = com::GetProperty(Target(*objects_.front(), props_[i]), props_[i].id).Deref();
      if (kind_ == Kind::Color) values_[i] = ColorText(static_cast<uint32_t>(v.ToLong()));
      else if (v.type() == com::Variant::Type::Text) values_[i] = v.ToText();
      else values_[i] = v.Describe();
    } catch (const com::AutomationError& e) {
      values_[i] = "";  // not readable here
    }
  }
  if (widget_)
    for (size_t i = 0; i < props_.size(); ++i) {
      const QString name = QString::fromStdString(props_[i].name);
      if (auto* e = widget_->findChild<QLineEdit*>(name)) e->setText(QString::fromStdString(values_[i]));
      if (auto* b = widget_->findChild<QCheckBox*>(name)) b->setChecked(values_[i] == "True");
    }
}

bool StockPage::Apply(std::string* message) {
  if (widget_)
    for (size_t i = 0; i < props_.size(); ++i) {
      const QString name = QString::fromStdString(props_[i].name);
      if (auto* e = widget_->findChild<QLineEdit*>(name)) values_[i] = e->text().toStdString();
      if (auto* b = widget_->findChild<QCheckBox*>(name)) values_[i] = b->isChecked() ? "True" : "False";
    }
  for (com::Dispatch* o : objects_)
    for (size_t i = 0; i < props_.size(); ++i) {
      const std::string& v = values_[i];
      if (v.empty()) continue;
      try {
        com::Dispatch& target = Target(*o, props_[i]);
        const com::DispId id = props_[i].id;
        if (kind_ == Kind::Color) {
          uint32_t color = 0;
          if (!ColorOfText(v, &color)) {
            if (message) *message = props_[i].name + ": not a colour: " + v;
            return false;
          }
          com::PutProperty(target, id, com::Variant(static_cast<int32_t>(color)));
          continue;
        }
        const com::Variant current = com::GetProperty(target, id);
        if (current.Deref().type() == com::Variant::Type::Text) {
          com::PutProperty(target, id, com::Variant(v));
        } else if (v == "True" || v == "False") {
          com::PutProperty(target, id, com::Variant(v == "True"));
        } else {
          com::PutProperty(target, id, com::Variant(std::stod(v)));
        }
      } catch (const std::exception& e) {
        if (message) *message = props_[i].name + ": " + e.what();
        return false;
      }
    }
  return true;
}

void* StockPage::Widget(void* parent) {
  if (widget_) return widget_;
  widget_ = new QWidget(static_cast<QWidget*>(parent));
  auto* form = new QFormLayout(widget_);
  if (props_.empty()) form->addRow(new QLabel(QStringLiteral("The control has no such properties."), widget_));
  for (size_t i = 0; i < props_.size(); ++i) {
    const QString name = QString::fromStdString(props_[i].name);
    QWidget* field = nullptr;
    if (props_[i].check) {
      auto* box = new QCheckBox(widget_);
      box->setChecked(values_[i] == "True");
      field = box;
    } else {
      field = new QLineEdit(QString::fromStdString(values_[i]), widget_);
    }
    field->setObjectName(name);
    form->addRow(name + QStringLiteral(":"), field);
  }
  return widget_;
}

// ---- Property frame -----------------------------------------------------------------------

PropertyFrame::PropertyFrame(com::Control& control, const std::string& libraryFile) : control_(control) {
  for (const com::Guid& clsid : control.PropertyPages()) {
    com::PropertyPage* page = nullptr;
    if (clsid == com::kClsidStockColorPage) stock_.push_back(std::make_unique<StockPage>(StockPage::Kind::Color));
    else if (clsid == com::kClsidStockFontPage) stock_.push_back(std::make_unique<StockPage>(StockPage::Kind::Font));
    else if (clsid == com::kClsidStockPicturePage)
      stock_.push_back(std::make_unique<StockPage>(StockPage::Kind::Picture));
    else {
      owned_.push_back(com::ComPtr<com::PropertyPage>::Adopt(
          static_cast<com::PropertyPage*>(com::CreateObjectRaw(clsid, com::kIidPropertyPage, libraryFile))));
      page = owned_.back().get();
    }
    if (!page) page = stock_.back().get();
    page->SetObjects({&control_});
    page->Load();
    pages_.push_back(page);
  }
}

PropertyFrame::~PropertyFrame() = default;

bool PropertyFrame::Apply() {
  failedPage_ = -1;
  for (size_t i = 0; i < pages_.size(); ++i) {
    std::string message;
    bool ok = false;
    try {
      ok = pages_[i]->Apply(&message);
    } catch (const com::AutomationError& e) {
      message = e.Description();
    }
    if (!ok) {
      failedPage_ = static_cast<int>(i);
      MsgBox(message, vbOKOnly | vbExclamation);
      return false;
    }
  }
  for (auto* p : pages_) p->Load();
  return true;
}

std::string PropertyFrame::HelpPage(const std::string& libraryPath, int context) {
  const stdfs::path page = stdfs::path(libraryPath).parent_path() / "Help" / "BRDlg" / (std::to_string(context) + ".html");
  std::error_code ec;
  return stdfs::exists(page, ec) ? page.string() : std::string();
}

bool PropertyFrame::Show(QWidget* parent, const std::string& title) {
  ControlDialogRequest request;
  request.kind = "Properties";
  request.title = title;
  for (size_t i = 0; i < pages_.size(); ++i) request.values["Page" + std::to_string(i + 1)] = pages_[i]->Caption();
  request.show = [this, parent, title](std::map<String, String>&) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromStdString(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    for (auto* p : pages_) tabs->addTab(static_cast<QWidget*>(p->Widget(tabs)), QString::fromStdString(p->Caption()));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply | QDialogButtonBox::Help, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
      if (Apply()) dialog.accept();
      else if (failedPage_ >= 0) tabs->setCurrentIndex(failedPage_);
    });
    QObject::connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, &dialog, [&] {
      if (!Apply() && failedPage_ >= 0) tabs->setCurrentIndex(failedPage_);
    });
    QObject::connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, &dialog, [&] {
      com::PropertyPage* page = pages_[static_cast<size_t>(tabs->currentIndex())];
      // WinHelp cannot be shown here: the page's topic as an HTML file beside the library.
      std::string library;
      try {
        library = com::Registry::Load(com::DefaultRegistryPath())
                      .Find(com::RegistryRow::Kind::Class, control_.ClassId())
                      ->Get("Library");
      } catch (const std::exception&) {
      }
      const std::string help = HelpPage(library, page->HelpContext());
      if (help.empty()) MsgBox("There is no help page for this page (context " + std::to_string(page->HelpContext()) + ").");
      else QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(help)));
    });
    return dialog.exec() == QDialog::Accepted;
  };
  return Dialogs().ControlDialog(request).ok;
}

// ---- Container ----------------------------------------------------------------------------

namespace {
const char* const kLibraries[] = {"libbrdialog.so", "libbrvlist.so", "libbrmeter.so"};
}

Container::Container(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  canvas_ = new QWidget(this);
  canvas_->setMinimumSize(200, 120);
  canvas_->setAutoFillBackground(true);
  layout->addWidget(canvas_);
  site_.window = this;
}

Container::~Container() {
  site_.onLog = nullptr;
  if (control_) control_->SetSite(nullptr);
  site_.control = nullptr;
}

std::vector<std::string> Container::RegisteredControls() {
  for (const std::string& folder : com::ControlLibraryFolders())
    for (const char* lib : kLibraries) {
      const stdfs::path p = stdfs::path(folder) / lib;
      std::error_code ec;
      if (stdfs::exists(p, ec)) {
        try {
          com::RegisterControlLibrary(p.string());
        } catch (const com::AutomationError&) {
        }
      }
    }
  std::vector<std::string> out;
  try {
    const com::Registry reg = com::Registry::Load(com::DefaultRegistryPath());
    for (const com::RegistryRow& row : reg.Rows())
      if (row.kind == com::RegistryRow::Kind::Class) out.push_back(row.Get("ProgID"));
  } catch (const com::RegistryError&) {
  }
  return out;
}

bool Container::Place(const std::string& progId, std::string* message) {
  try {
    com::Registry reg = com::Registry::Load(com::DefaultRegistryPath());
    const com::RegistryRow* row = reg.FindByName(progId);
    if (!row) {
      RegisteredControls();
      reg = com::Registry::Load(com::DefaultRegistryPath());
      row = reg.FindByName(progId);
    }
    if (!row || row->kind != com::RegistryRow::Kind::Class) {
      if (message) *message = "No control is registered as " + progId + ".";
      return false;
    }
    library_ = stdfs::path(row->Get("Library")).filename().string();
    if (control_) control_->SetSite(nullptr);
    site_.control = nullptr;
    control_ = nullptr;
    controlWindow_ = nullptr;
    site_.ClearLog();
    control_ = com::CreateControl(row->id, library_);
    site_.displayName = row->Get("Name");
    site_.control = control_.get();
    control_->SetSite(&site_);
    controlWindow_ = static_cast<QWidget*>(control_->Window(canvas_));
    controlWindow_->move(8, 8);
    // A window the control has not shown or hidden itself is shown (the canvas is already
    // on screen, so a new child stays hidden until told).
    if (!controlWindow_->testAttribute(Qt::WA_WState_ExplicitShowHide)) controlWindow_->show();
    return true;
  } catch (const std::exception& e) {
    if (message) *message = e.what();
    return false;
  }
}

void Container::SetUserMode(bool on) {
  site_.userMode = on;
  if (control_) control_->SetSite(&site_);
}

bool Container::ShowProperties() {
  if (!control_) return false;
  PropertyFrame frame(*control_, library_);
  return frame.Show(window(), site_.displayName + " Properties");
}

void Container::ShowAbout() {
  if (control_) com::CallMethod(*control_, com::kDispIdAboutBox);
}

}  // namespace tw::testcontainer
