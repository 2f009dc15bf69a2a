/*
 * Implements the virtual listbox control as a table of properties and methods over a list model. A
 * call from the container reaches an accessor made in Build(), which changes the model or a field,
 * reports through Changed() and brings the window up to date. Item texts flow the other way: the
 * model asks for one, QueryItem is fired at the site and the handler's answer goes back to the
 * model. Both window and site can be absent, so the code tests for them before use. Exchange()
 * loads and saves the same state, and Reset() is a load from nothing.
 */
#include "controls/brvlist/library/vlist_ctrl.h"

#include "controls/brvlist/library/module.h"
#include "controls/brvlist/library/vlist_window.h"
#include "controls/com/ids.h"
#include "controls/com/ui/control_ui.h"

namespace tw::brvlist {

namespace {
// Both helpers are noreturn, so an accessor can call them as a guard and carry on below without an
// else or a return.
[[noreturn]] void RuntimeOnly() { com::ThrowAutomation(8000, "Property can only be set at runtime.", 8000); }
[[noreturn]] void InvalidValue() { com::ThrowAutomation(8001, "Invalid property value.", 8001); }
}  // namespace

// The font and the model's hooks come before Build(), which dereferences font_. The callbacks
// capture this, so the object must stay at its address and the destructor has to cut them off.
CBRVListCtrl::CBRVListCtrl(com::Module& module)
    : ObjectBase(module, {com::kIidDispatch, com::kIidControl, com::kIidDBRVList}) {
  // Runs when the font changes: the site is told first, then the window, if there is one, adapts
  // to the new font.
  font_ = com::StockFont::Create(com::FontValue{}, [this] {
    Changed({com::kDispIdFont});
    if (window_) window_->FontChanged();
  });
  model_.notify = [this](std::initializer_list<int> ids) { Changed(ids); };
  model_.view.queryItem = [this](long item, std::string& text) {
    // The answer starts as empty text and is passed by reference, so the handler writes straight
    // into it. With no site or no handler it stays empty, and the item is empty too.
    Variant index(static_cast<int32_t>(item)), answer{std::string()};
    std::vector<Variant> args{index, Variant::RefTo(&answer)};
    try {
      Fire(kEventQueryItem, args);
      // Text longer than kMaxItemText is cut to that many bytes. An answer of another type is
      // ignored and leaves text as the model passed it in.
      if (answer.type() == Variant::Type::Text) text = answer.ToText().substr(0, kMaxItemText);
    } catch (const std::exception&) {
      // A handler that fails answers nothing: the item is empty.
      text.clear();
    }
  };
  Build();
}

// The window is detached before it is deleted, so it cannot call back into a control that is half
// gone. The font is detached before its release because a caller may still hold a reference to it,
// and a later change would otherwise run a callback into a dead control.
CBRVListCtrl::~CBRVListCtrl() {
  if (window_) {
    window_->Detach();
    delete window_;
  }
  model_.SetSource(nullptr);
  font_->Detach();
  font_->Release();
}

com::Guid CBRVListCtrl::ClassId() const { return com::kClsidBRVList; }
com::Guid CBRVListCtrl::DispatchIid() const { return com::kIidDBRVList; }
com::Guid CBRVListCtrl::EventIid() const { return com::kIidDBRVListEvents; }
std::vector<com::Guid> CBRVListCtrl::PropertyPages() const {
  return {com::kClsidBrvlistPropPage, com::kClsidStockFontPage, com::kClsidStockColorPage};
}
const com::TypeLib& CBRVListCtrl::TypeLibrary() const { return BRVListTypeLib(); }

// Null is accepted and cuts the connection; events and change reports then go nowhere. The repaint
// lets the window follow the new site.
void CBRVListCtrl::SetSite(com::Site* site) {
  site_ = site;
  if (window_) window_->update();
}

// Makes the window at the first request and returns the same one afterwards; a different parent in
// a later call has no effect.
void* CBRVListCtrl::Window(void* parent) {
  if (!window_) window_ = new VListWindow(this, static_cast<QWidget*>(parent));
  return window_;
}

// The arguments are passed by non-const reference, so what a handler changes in them is visible to
// the caller on return.
void CBRVListCtrl::Fire(int event, std::vector<Variant>& args) {
  if (site_) site_->OnEvent(event, args);
}

// Reports each id to the site and marks the control as modified, even when no site listens. The id
// -1 that many puts pass is OLE's DISPID_UNKNOWN: something changed, without saying which
// property.
void CBRVListCtrl::Changed(std::initializer_list<int> ids) {
  for (int id : ids)
    if (site_) site_->OnChanged(id);
  modified_ = true;
}

// Guards members that have a meaning only while the program runs. The number selects the error at
// design time: 8000 gives the control's own message, anything else 394.
void CBRVListCtrl::RequireRunMode(int number) const {
  if (UserMode()) return;
  if (number == 8000) RuntimeOnly();
  com::ThrowAutomation(394, "Get not supported");
}

// The entries added without an id follow the order of the members table in the type library, where
// the position is the DISPID. Moving or inserting one here without the same change there would
// make a number reach the wrong member. The accessors hold a reference to model_, which is sound
// because table and model belong to the same control.
void CBRVListCtrl::Build() {
  VListModel& m = model_;
  auto repaintList = [this](bool erase) {
    if (window_) window_->InvalidateList(erase);
  };
  // 1 ListDataSource (held as any interface).
  table_.AddProperty(
      "ListDataSource",
      [this](const auto&) {
        // Stays null when there is no source or the source offers no dispatch interface, so the
        // get answers with a null object and does not fail.
        com::Dispatch* d = nullptr;
        if (model_.Source() && com::Succeeded(model_.Source()->QueryInterface(com::kIidDispatch, reinterpret_cast<void**>(&d))) && d)
          d->Release();  // the Variant holds no reference of its own
        return Variant(d);
      },
      [this](const auto&, const Variant& v) {
        // An empty Variant, also one behind a reference, clears the source; other values must
        // convert to an object.
        com::Dispatch* d = v.Deref().IsEmpty() ? nullptr : v.ToObject();
        model_.SetSource(d);
        // The field list is applied again because it has to be matched against the new source. It
        // comes after SetSource for that reason, and before the scroll bars are brought in line.
        model_.ApplyListDataFields(model_.listDataFields, window_ != nullptr);
        if (window_) {
          window_->SyncBars();
          window_->update();
        }
        Changed({-1});
      });
  // 2 ColWidths, 3 ValueCol, 4 ColDelim, 5 ShadowColor.
  table_.AddProperty(
      "ColWidths", [&m](const auto&) { return Variant(m.colWidths); },
      [this, &m](const auto&, const Variant& v) {
        // The text is stored first, as the rebuild derives the list of widths from it.
        m.colWidths = v.ToText();
        m.RebuildColumnWidths();
        Changed({-1});
      });
  table_.AddProperty(
      "ValueCol", [&m](const auto&) { return Variant(m.valueCol); },
      [this, &m](const auto&, const Variant& v) {
        m.valueCol = v.ToShort();
        Changed({-1});
      });
  table_.AddProperty(
      "ColDelim", [&m](const auto&) { return Variant(m.colDelim); },
      [this, &m](const auto&, const Variant& v) {
        m.colDelim = v.ToText();
        Changed({-1});
      });
  table_.AddProperty(
      "ShadowColor", [&m](const auto&) { return Variant(static_cast<int32_t>(m.shadowColor)); },
      [this, &m, repaintList](const auto&, const Variant& v) {
        // OLE colours travel as signed 32-bit numbers and are kept unsigned here. The cast keeps
        // the bits: -2147483643 is stored as 0x80000005.
        m.shadowColor = static_cast<uint32_t>(v.ToLong());
        Changed({-1});
        if (UserMode()) repaintList(true);
      });
  // 6 ListCount, 7 ListIndex, 8 TopIndex.
  table_.AddProperty(
      "ListCount", [&m](const auto&) { return Variant(static_cast<int32_t>(m.listCount)); },
      [this, &m](const auto&, const Variant& v) {
        const int32_t count = v.ToLong();
        // Zero is a valid count and means an empty list; a negative one raises 8001 before
        // anything is changed.
        if (count < 0) InvalidValue();
        m.listCount = count;
        Changed({-1});
        // At design time the number is only recorded; in run mode the model acts on it as well.
        if (UserMode()) m.PutListCount(count);
        if (window_) window_->SyncBars();
      });
  table_.AddProperty(
      "ListIndex",
      [this, &m](const auto&) {
        RequireRunMode(8000);
        // With multiple selection on, the index is that of the caret, since several items can be
        // selected at once; otherwise it is the one selected item.
        return Variant(static_cast<int32_t>(m.multiSelect != 0 ? m.caret : m.listIndex));
      },
      [this, &m](const auto&, const Variant& v) {
        RequireRunMode(8000);
        const int32_t value = v.ToLong();
        // A put of -1 is refused, so this property cannot be used to deselect. Other values are
        // left to PutListIndex.
        if (value == -1) com::ThrowAutomation(com::kErrInvalidIndex, "Invalid property array index");
        m.PutListIndex(value);
        if (window_) window_->SyncBars();
      });
  table_.AddProperty(
      "TopIndex",
      [this, &m](const auto&) {
        RequireRunMode(8000);
        return Variant(static_cast<int32_t>(m.topIndex));
      },
      [this, &m](const auto&, const Variant& v) {
        RequireRunMode(8000);
        m.PutTopIndex(v.ToLong());
        if (window_) window_->SyncBars();
      });
  // 9 to 14: the stock font's attributes.
  com::AddFontMemberProperties(table_, *font_, [this] { RequireRunMode(); });
  // 15 SelCount, 16 CacheSize, 17 Value, 18 ListDataFields.
  table_.AddProperty(
      "SelCount",
      [this, &m](const auto&) {
        RequireRunMode();
        return Variant(static_cast<int32_t>(m.selectionSet.size()));
      },
      nullptr);
  table_.AddProperty(
      "CacheSize", [&m](const auto&) { return Variant(static_cast<int32_t>(m.cacheSize)); },
      [this, &m](const auto&, const Variant& v) {
        m.cacheSize = v.ToLong();
        // The number in the model is what the property shows and saves; the cache has its own
        // limit and must be told separately.
        m.cache.SetMaxCount(m.cacheSize);
        Changed({-1});
      });
  table_.AddProperty(
      "Value",
      [this, &m](const auto&) {
        RequireRunMode();
        return Variant(m.ValueOf(m.listIndex));
      },
      [this, &m](const auto&, const Variant& v) {
        // A put needs the window and a single-selection list: without a window it raises 394, with
        // MultiSelect on it raises 380.
        if (!window_) com::ThrowAutomation(394, "Get not supported");
        if (m.multiSelect != 0) com::ThrowAutomation(380, "Invalid property value.");
        m.PutValue(v.ToText());
        if (window_) window_->SyncBars();
      });
  table_.AddProperty(
      "ListDataFields", [&m](const auto&) { return Variant(m.listDataFields); },
      [this, &m](const auto&, const Variant& v) {
        m.ApplyListDataFields(v.ToText(), window_ != nullptr);
        // When the list is bound and has a window, this put reports no change itself.
        if (!m.Bound() || !window_) Changed({-1});
      });
  // 19 BorderEffect, 20 MultiSelect, 21 HScroll.
  table_.AddProperty(
      "BorderEffect", [&m](const auto&) { return Variant(m.borderEffect); },
      [this, &m](const auto&, const Variant& v) {
        m.borderEffect = v.ToShort();
        Changed({-1});
        if (window_) {
          // The border takes its room from the same area as the scroll bars, so they are placed
          // anew before the repaint.
          window_->PlaceBars();
          window_->update();
        }
      });
  table_.AddProperty(
      "MultiSelect", [&m](const auto&) { return Variant(m.multiSelect); },
      [this, &m](const auto&, const Variant& v) {
        m.multiSelect = v.ToShort();
        Changed({-1});
      });
  table_.AddProperty(
      "HScroll", [&m](const auto&) { return Variant(m.hScroll); },
      [this, &m](const auto&, const Variant& v) {
        m.hScroll = v.ToBool();
        Changed({-1});
        if (window_) {
          window_->PlaceBars();
          window_->update();
        }
      });
  // 22 Clear.
  table_.AddMethod("Clear", [this, &m](auto&) {
    // The cached texts go first, so none is left for the emptied list. The count is then set
    // through the ListCount property and not directly, so that the put's own steps run: the change
    // report, the model's update in run mode and the scroll bars.
    m.cache.Clear();
    com::PutProperty(*this, kListCount, Variant(int32_t{0}));
    m.Clear();
    if (window_) window_->SyncBars();
    return Variant();
  });
  // 23 ColWidth(Column).
  table_.AddProperty(
      "ColWidth",
      [&m](const std::vector<Variant>& index) {
        // The 1 that closes this entry declares one index argument, which is why index[0] can be
        // read. Columns count from 0; a negative one raises 8001.
        const int16_t column = index[0].ToShort();
        if (column < 0) InvalidValue();
        return Variant(m.ColWidth(column));
      },
      [this, &m](const std::vector<Variant>& index, const Variant& v) {
        const int16_t column = index[0].ToShort();
        if (column < 0) InvalidValue();
        m.SetColWidth(column, v.ToShort());
        Changed({-1});
      },
      1);
  // 24 Selected(Index).
  table_.AddProperty(
      "Selected",
      [this, &m](const std::vector<Variant>& index) {
        RequireRunMode();
        return Variant(m.IsItemSelected(index[0].ToLong()));
      },
      [this, &m](const std::vector<Variant>& index, const Variant& v) {
        m.SetItemState(index[0].ToLong(), v.ToBool(), true);
        Changed({-1});
      },
      1);
  // 25 ColumnHeadings(Index).
  table_.AddProperty(
      "ColumnHeadings",
      [&m](const std::vector<Variant>& index) {
        // An index outside the list reads as empty text and raises nothing, while a put to a
        // negative index fails.
        const int16_t i = index[0].ToShort();
        return Variant(i >= 0 && i < static_cast<int>(m.headingList.size()) ? m.headingList[static_cast<size_t>(i)]
                                                                             : std::string());
      },
      [this, &m](const std::vector<Variant>& index, const Variant& v) {
        const int16_t i = index[0].ToShort();
        if (i < 0) com::ThrowAutomation(com::kErrInvalidIndex, "Invalid property array index");
        // A put past the end grows the list and leaves the gap empty: with two headings, a put to
        // index 4 makes five, of which 2 and 3 are empty. The short index limits the list to 32768
        // entries.
        if (i >= static_cast<int>(m.headingList.size())) m.headingList.resize(static_cast<size_t>(i) + 1);
        m.headingList[static_cast<size_t>(i)] = v.ToText();
        Changed({-1});
      },
      1);
  // 26 ItemData(Index), 27 List(Index).
  table_.AddProperty(
      "ItemData",
      [this, &m](const std::vector<Variant>& index) {
        RequireRunMode();
        // Looks the index up with find, because operator[] would add an entry for each item that
        // is merely read. An item without data reads as 0.
        const auto it = m.itemData.find(index[0].ToLong());
        return Variant(static_cast<int32_t>(it == m.itemData.end() ? 0 : it->second));
      },
      [this, &m](const std::vector<Variant>& index, const Variant& v) {
        m.itemData[index[0].ToLong()] = v.ToLong();
        Changed({-1});
      },
      1);
  table_.AddProperty(
      "List",
      [this, &m](const std::vector<Variant>& index) {
        RequireRunMode();
        // Takes the same path as a get of Value, but for a given item and not for the one at
        // ListIndex.
        return Variant(m.ValueOf(index[0].ToLong()));
      },
      nullptr, 1);
  // Ties the default member, DISPID 0 in the type library, to the Value entry added above.
  table_.SetDefault("Value");
  // Stock members.
  table_.AddFixedMethod(kDispIdRefresh, "Refresh", [this](auto&) {
    if (window_) window_->update();
    return Variant();
  });
  table_.AddFixedProperty(
      com::kDispIdEnabled, "Enabled", [this](const auto&) { return Variant(enabled_); },
      [this](const auto&, const Variant& v) {
        enabled_ = v.ToBool();
        if (window_) window_->setEnabled(enabled_);
        Changed({com::kDispIdEnabled});
      });
  // Adds one colour property; the pointer to member lets the same code serve both fields. The
  // inner lambdas copy id and field, since they are called long after Build() has returned.
  auto color = [this](DispId id, const char* name, uint32_t CBRVListCtrl::*field) {
    table_.AddFixedProperty(
        id, name, [this, field](const auto&) { return Variant(static_cast<int32_t>(this->*field)); },
        [this, id, field](const auto&, const Variant& v) {
          this->*field = static_cast<uint32_t>(v.ToLong());
          Changed({id});
          // Paints before the put returns, where Qt's update() would only queue the painting.
          if (window_) window_->repaint();
        });
  };
  color(com::kDispIdBackColor, "BackColor", &CBRVListCtrl::backColor_);
  color(com::kDispIdForeColor, "ForeColor", &CBRVListCtrl::foreColor_);
  table_.AddFixedProperty(
      kDispIdBorderStyle, "BorderStyle", [this](const auto&) { return Variant(borderStyle_); },
      [this](const auto&, const Variant& v) {
        borderStyle_ = v.ToShort();
        Changed({kDispIdBorderStyle});
        if (window_) window_->update();
      });
  // The mask drops the top bit and anything above 32 bits, so the result fits a long without
  // turning negative: 0x80000001 reads as 1. Before the window exists the answer is 0.
  table_.AddFixedProperty(
      kDispIdHwnd, "hWnd",
      [this](const auto&) { return Variant(static_cast<int32_t>(window_ ? window_->winId() & 0x7FFFFFFF : 0)); },
      nullptr);
  table_.AddFixedProperty(
      com::kDispIdFont, "Font", [this](const auto&) { return Variant(static_cast<com::Dispatch*>(font_)); },
      [this](const auto&, const Variant& v) {
        com::Dispatch* other = v.ToObject();
        if (!other) com::ThrowAutomation(380, "Invalid property value.");
        // Copies the attributes into the control's own font and does not adopt the other object,
        // so references to the font handed out earlier stay good. Reporting the change is left to
        // the callback set up in the constructor.
        font_->Set(com::StockFont::Read(*other));
      });
  table_.AddFixedMethod(com::kDispIdAboutBox, "AboutBox", [this](auto&) {
    com::ShowAboutBox("About BRVList Custom Control", module_.LibraryPath());
    return Variant();
  });
}

// One list of calls serves both directions, with loading choosing which. A property's name and
// default are thus written once, and a new one has to be added only here to be both saved and
// restored.
com::HResult CBRVListCtrl::Exchange(com::PropertyBag& bag, bool loading) {
  VListModel& m = model_;
  com::PropertyExchange px(bag, loading);
  px.Version(4, 0);
  px.Bool("Enabled", enabled_, true);
  font_->Exchange(px, com::FontValue{});
  // The exchange works on signed longs, so the colours pass through locals and are copied back
  // afterwards.
  int32_t back = static_cast<int32_t>(backColor_), fore = static_cast<int32_t>(foreColor_);
  px.Long("BackColor", back, static_cast<int32_t>(0x80000005));
  px.Long("ForeColor", fore, static_cast<int32_t>(0x80000008));
  backColor_ = static_cast<uint32_t>(back);
  foreColor_ = static_cast<uint32_t>(fore);
  px.Short("BorderEffect", m.borderEffect, 0);
  px.Short("BorderStyle", borderStyle_, 1);
  // Without a default of their own: a missing value keeps the current one.
  int32_t shadow = static_cast<int32_t>(m.shadowColor), cacheSize = static_cast<int32_t>(m.cacheSize),
          count = static_cast<int32_t>(m.listCount);
  px.Long("ShadowColor", shadow, shadow);
  px.Short("MultiSelect", m.multiSelect, m.multiSelect);
  px.Text("ColDelim", m.colDelim, m.colDelim);
  px.Long("CacheSize", cacheSize, cacheSize);
  px.Bool("HScroll", m.hScroll, m.hScroll);
  px.Long("ListCount", count, count);
  m.shadowColor = static_cast<uint32_t>(shadow);
  m.cacheSize = cacheSize;
  // A negative stored count becomes 0, so a damaged value does not stop the load; a put of the
  // same number through ListCount would raise 8001.
  m.listCount = std::max<int32_t>(0, count);
  px.Text("ListDataFields", m.listDataFields, "");
  px.Text("ColWidths", m.colWidths, "");
  px.Short("ValueCol", m.valueCol, -1);
  // Loading rebuilds the widths from ColWidths, then takes the archived list; saving keeps
  // the widths as they are (ColWidth puts included).
  if (loading) {
    // Both steps need values read above: the cache takes its limit from CacheSize, and the widths
    // come from ColWidths.
    m.cache.SetMaxCount(m.cacheSize);
    m.RebuildColumnWidths();
  }
  // The width list is written as numbers joined by semicolons: 30 and 55 give "30;55", and an
  // empty list gives empty text. It is stored apart from ColWidths because single widths may have
  // been changed through ColWidth since.
  std::string widths;
  if (!loading) {
    for (size_t i = 0; i < m.columnWidthList.size(); ++i)
      widths += (i ? ";" : "") + std::to_string(m.columnWidthList[i]);
    bag.Set("ColumnWidthList", Variant(widths));
  } else if (const Variant* stored = bag.Find("ColumnWidthList"); stored && stored->type() == Variant::Type::Text) {
    // Replaces the widths just rebuilt from ColWidths, so it has to come after that step. If the
    // entry is missing or is not text, the rebuilt widths stay.
    m.columnWidthList = ParseColWidths(stored->ToText());
  }
  if (loading) {
    // Freshly loaded state counts as unmodified, whatever was reported on the way, so this stands
    // at the end.
    modified_ = false;
    if (window_) window_->FontChanged();
  }
  return com::kOk;
}

// With an empty bag, each property takes the default given in Exchange(): Enabled is true,
// BorderStyle 1 and ValueCol -1. Those that pass their current value as the default, such as
// ShadowColor and MultiSelect, keep it, so on a list already in use this is not a full return to
// the initial state.
void CBRVListCtrl::Reset() {
  com::PropertyBag none;
  Exchange(none, true);
}

}  // namespace tw::brvlist
