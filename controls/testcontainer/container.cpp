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
#include <filesystem>

#include "controls/com/ids.h"
#include "controls/com/loader.h"
#include "platform/basic/dialogs.h"

namespace tw::testcontainer {

namespace stdfs = std::filesystem;

void ContainerSite::OnChanged(com::DispId id) { log.push_back("changed " + std::to_string(id)); }

void ContainerSite::OnEvent(int number, std::vector<com::Variant>& args) {
  // A list asking for an item's text (QueryItem: the item, the text by reference).
  if (number == 1 && args.size() == 2 && args[1].type() == com::Variant::Type::Ref) {
    const long item = args[0].ToLong();
    args[1].Deref() = com::Variant("Item " + std::to_string(item) + "\tColumn B " + std::to_string(item) + "\t" +
                                   std::to_string(item * item));
    return;
  }
  std::string line = "event " + std::to_string(number);
  for (const com::Variant& a : args) line += " " + a.Describe();
  log.push_back(line);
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

void StockPage::SetObjects(const std::vector<com::Dispatch*>& objects) {
  objects_ = objects;
  props_.clear();
  if (objects_.empty()) return;
  std::vector<std::string> names;
  if (kind_ == Kind::Color) names = {"BackColor", "ForeColor"};
  if (kind_ == Kind::Font) names = {"FontName", "FontSize", "FontBold", "FontItalic"};
  if (kind_ == Kind::Picture) names = {"Picture"};
  for (const std::string& n : names) {
    com::DispId id = 0;
    if (com::Succeeded(objects_.front()->IdOfName(n, &id))) props_.emplace_back(n, id);
  }
  values_.assign(props_.size(), std::string());
}

void StockPage::Load() {
  if (objects_.empty()) return;
  for (size_t i = 0; i < props_.size(); ++i) {
    try {
      values_[i] = com::GetProperty(*objects_.front(), props_[i].second).Describe();
    } catch (const com::AutomationError& e) {
      values_[i] = "";  // not readable here (a font property at design time)
    }
  }
  if (widget_)
    for (size_t i = 0; i < props_.size(); ++i)
      if (auto* e = widget_->findChild<QLineEdit*>(QString::fromStdString(props_[i].first)))
        e->setText(QString::fromStdString(values_[i]));
}

bool StockPage::Apply(std::string* message) {
  if (widget_)
    for (size_t i = 0; i < props_.size(); ++i)
      if (auto* e = widget_->findChild<QLineEdit*>(QString::fromStdString(props_[i].first)))
        values_[i] = e->text().toStdString();
  for (com::Dispatch* o : objects_)
    for (size_t i = 0; i < props_.size(); ++i) {
      const std::string& v = values_[i];
      if (v.empty()) continue;
      try {
        const com::Variant current = com::GetProperty(*o, props_[i].second);
        if (current.Deref().type() == com::Variant::Type::Text) {
          std::string t = v;
          if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
          com::PutProperty(*o, props_[i].second, com::Variant(t));
        } else if (v == "True" || v == "False") {
          com::PutProperty(*o, props_[i].second, com::Variant(v == "True"));
        } else {
          com::PutProperty(*o, props_[i].second, com::Variant(std::stod(v)));
        }
      } catch (const std::exception& e) {
        if (message) *message = props_[i].first + ": " + e.what();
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
    auto* edit = new QLineEdit(QString::fromStdString(values_[i]), widget_);
    edit->setObjectName(QString::fromStdString(props_[i].first));
    form->addRow(QString::fromStdString(props_[i].first + ":"), edit);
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
  if (control_) control_->SetSite(nullptr);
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
    control_ = com::CreateControl(row->id, library_);
    site_.displayName = row->Get("Name");
    control_->SetSite(&site_);
    controlWindow_ = static_cast<QWidget*>(control_->Window(canvas_));
    controlWindow_->move(8, 8);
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
