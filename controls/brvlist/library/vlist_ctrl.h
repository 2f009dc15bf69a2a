// BRVList (CBRVListCtrl): a list box that never stores its items. The container gives the
// count (ListCount); the text of an item comes from the cache, a bound data cursor
// (ListDataSource) or the container through the event QueryItem (1). Texts split into
// columns at ColDelim, drawn at the widths of ColWidths; single, simple and extended
// selection; its own border effects and scroll bars; ItemData and a selected state per item.
//
// Dispatch table (DISPID = position): 1 ListDataSource, 2 ColWidths, 3 ValueCol, 4 ColDelim,
// 5 ShadowColor, 6 ListCount, 7 ListIndex, 8 TopIndex, 9 FontName, 10 FontBold,
// 11 FontItalic, 12 FontUnderline, 13 FontSize, 14 FontStrikethru, 15 SelCount,
// 16 CacheSize, 17 Value, 18 ListDataFields, 19 BorderEffect, 20 MultiSelect, 21 HScroll,
// 22 Clear(), 23 ColWidth(Column), 24 Selected(Index), 25 ColumnHeadings(Index),
// 26 ItemData(Index), 27 List(Index); 0 Value; stock Refresh, Enabled, BackColor,
// BorderStyle, ForeColor, hWnd, Font, AboutBox. Events: 1 QueryItem(Item, Text by
// reference), -600 Click, -601 DblClick, -602 KeyDown(KeyCode by reference, Shift),
// -603 KeyPress, -604 KeyUp, -605 MouseDown, -606 MouseMove, -607 MouseUp.
#pragma once
#include <QPointer>
#include <QWidget>

#include "controls/brvlist/library/vlist_model.h"
#include "controls/brvlist/library/vlist_window.h"
#include "controls/com/object.h"
#include "controls/com/stock_font.h"

class QPainter;

namespace tw::brvlist {

using com::DispId;
using com::Variant;


// Event numbers.
enum : int {
  kEventQueryItem = 1, kEventClick = -600, kEventDblClick = -601, kEventKeyDown = -602, kEventKeyPress = -603,
  kEventKeyUp = -604, kEventMouseDown = -605, kEventMouseMove = -606, kEventMouseUp = -607
};

class CBRVListCtrl final : public com::ObjectBase<com::Control> {
 public:
  enum Id : DispId {
    kListDataSource = 1, kColWidths, kValueCol, kColDelim, kShadowColor, kListCount, kListIndex, kTopIndex,
    kFontName, kFontBold, kFontItalic, kFontUnderline, kFontSize, kFontStrikethru, kSelCount, kCacheSize, kValue,
    kListDataFields, kBorderEffect, kMultiSelect, kHScroll, kClear, kColWidth, kSelected, kColumnHeadings,
    kItemData, kList
  };
  static constexpr DispId kDispIdRefresh = -550, kDispIdBorderStyle = -504, kDispIdHwnd = -515;
  // The longest item text kept (a longer answer is cut).
  static constexpr size_t kMaxItemText = 32767;

  explicit CBRVListCtrl(com::Module& module);
  ~CBRVListCtrl() override;
  // A new control: the persisted defaults.
  void Reset();

  com::HResult IdOfName(const std::string& name, DispId* id) override { return table_.IdOfName(name, id); }
  com::HResult Invoke(DispId id, com::InvokeKind kind, std::vector<Variant>& args, Variant* result,
                      com::ExcepInfo* error) override {
    return table_.Invoke(id, kind, args, result, error);
  }
  void SetSite(com::Site* site) override;
  com::HResult Exchange(com::PropertyBag& bag, bool loading) override;
  bool Modified() const override { return modified_; }
  com::Guid ClassId() const override;
  com::Guid DispatchIid() const override;
  com::Guid EventIid() const override;
  std::vector<com::Guid> PropertyPages() const override;
  void* Window(void* parent) override;
  const com::TypeLib& TypeLibrary() const override;

  VListModel& Model() { return model_; }
  const com::FontValue& Font() const { return font_->Value(); }
  uint32_t BackColor() const { return backColor_; }
  uint32_t ForeColor() const { return foreColor_; }
  int16_t BorderStyle() const { return borderStyle_; }
  bool UserMode() const { return site_ ? site_->UserMode() : true; }
  std::string DisplayName() const { return site_ ? site_->DisplayName() : std::string(); }
  VListWindow* WindowWidget() const { return window_; }
  void Fire(int event, std::vector<Variant>& args);
  void Changed(std::initializer_list<int> ids);

 private:
  void Build();
  void RequireRunMode(int number = 394) const;

  com::DispatchTable table_;
  com::Site* site_ = nullptr;
  bool modified_ = false;
  VListModel model_;
  com::StockFont* font_ = nullptr;
  uint32_t backColor_ = 0x80000005;
  uint32_t foreColor_ = 0x80000008;
  int16_t borderStyle_ = 1;
  bool enabled_ = true;
  QPointer<VListWindow> window_;
};

}  // namespace tw::brvlist
