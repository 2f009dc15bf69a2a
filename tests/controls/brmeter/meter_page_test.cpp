// The meter's General page: its lists, its checks, and the stored defaults it saves and
// deletes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "controls/brmeter/library/meter_ctrl.h"
#include "controls/brmeter/library/meter_page.h"
#include "controls/brmeter/library/module.h"
#include "tests/controls/control_test_support.h"

namespace tw::brmeter {
namespace {

namespace stdfs = std::filesystem;
using com::GetProperty;
using P = CBRMeterPropPage;

// Checks the General page by driving it against a real meter. Texts go in by field with SetValue,
// and Apply, SaveDefault or ResetDefault carries them on to the meter and the stored defaults
// file. Load fills the fields from the meter, so a test calls it again after it has changed the
// meter directly. The fixture holds one meter and one page built on the same MeterDefaults, and
// results are read back from the meter by property and from the file as text.
class MeterPage : public control_test::ConfigFolderTest {
 protected:
  MeterPage() : ConfigFolderTest("tw_brmeter_page") {}
  void SetUp() override {
    // The base class goes first: the meter picks up stored defaults while it is being made, and
    // they must come from this test's own folder.
    ConfigFolderTest::SetUp();
    meter_ = com::ComPtr<CBRMeterCtrl>::Adopt(new CBRMeterCtrl(BRMeterModule(), &MeterDefaults()));
    meter_->Reset();
    page_ = com::ComPtr<P>::Adopt(new P(BRMeterModule(), &MeterDefaults()));
    page_->SetObjects({meter_.get()});
    page_->Load();
  }
  void TearDown() override {
    // The page was handed the meter through SetObjects, so it is released first, and both go
    // before the folder does.
    page_.Reset();
    meter_.Reset();
    ConfigFolderTest::TearDown();
  }
  std::string ReadDefaults() const { return ReadConfigFile("IniFile"); }
  com::ComPtr<CBRMeterCtrl> meter_;
  com::ComPtr<P> page_;
};

TEST(MeterPageLists, LinesFromTheTypeLibrary) {
  EXPECT_EQ(P::ListLines(P::kBorderEffect), (std::vector<std::string>{"0 - None", "1 - Pop", "2 - Drop", "3 - Plain"}));
  const auto pointers = P::ListLines(P::kMousePointer);
  // An ASSERT, because the index and back() below need the lines to exist. Indexes 0 to 15 match
  // the numbers shown except at the end, where index 15 carries 99.
  ASSERT_EQ(pointers.size(), 16u);
  EXPECT_EQ(pointers.front(), "0 - Default");
  EXPECT_EQ(pointers[14], "14 - Size All");
  EXPECT_EQ(pointers.back(), "99 - Custom");
  EXPECT_EQ(P::ListLines(P::kFillType)[3], "3 - Bottom--Top");
}

TEST_F(MeterPage, LoadsAndAppliesByName) {
  EXPECT_EQ(page_->Value(P::kMaxValue), "100");
  EXPECT_EQ(page_->Value(P::kToolTip), "BRMeter");
  EXPECT_EQ(page_->Value(P::kForeColor), "0");  // no such property: carries no value
  // The last line of the pointer list is 15 (custom).
  page_->SetValue(P::kMousePointer, "15");
  page_->SetValue(P::kBorderEffect, "2");
  std::string message;
  ASSERT_TRUE(page_->Apply(&message)) << message;
  EXPECT_EQ(meter_->MousePointer(), 15);
  EXPECT_EQ(GetProperty(*meter_, CBRMeterCtrl::kBorderEffect).ToShort(), 2);
  // A meter whose pointer is 99 shows no line, and applying keeps it.
  com::PutProperty(*meter_, CBRMeterCtrl::kMousePointer, int16_t{99});
  page_->Load();
  EXPECT_EQ(page_->Value(P::kMousePointer), "-1");
  // The -1 has to be skipped rather than written, since the meter refuses a MousePointer of -1 and
  // Apply would fail.
  ASSERT_TRUE(page_->Apply(&message)) << message;
  EXPECT_EQ(meter_->MousePointer(), 99);
}

TEST_F(MeterPage, FieldChecksRefuseAndWriteNothing) {
  struct Case {
    int field;
    std::string value;
    std::string message;  // empty: the page takes it
  };
  // Each limit is tried from just outside or exactly on it. 65540 is telling for the bevel: cut to
  // 16 bits it would become 4, a plausible width, so only a refusal shows that the range was
  // checked first.
  const std::vector<Case> cases = {
      {P::kMaxValue, "-32767", "MaxValue: Please enter an integer between -32766 and 32767."},
      {P::kMinValue, "40000", "MinValue: Please enter an integer between -32766 and 32767."},
      {P::kUserValue, "ten", "UserValue: Please enter an integer between -32766 and 32767."},
      {P::kToolTip, std::string(41, 'x'), "Tool Tip: Please enter no more than 40 characters."},
      {P::kToolTip, std::string(40, 'x'), ""},
      {P::kBevelWidth, "2.5", "Bevel Width: Please enter an integer."},
      // The bevel width holds 16 bits: a value beyond them is refused, never cut to another.
      {P::kBevelWidth, "65540", "Bevel Width: Please enter an integer between -32768 and 32767."},
      {P::kBevelWidth, "-32769", "Bevel Width: Please enter an integer between -32768 and 32767."},
      {P::kBevelWidth, "32767", ""},
  };
  for (const Case& c : cases) {
    // An accepted case writes 7 to the meter, so the property goes back to 0 each time, and Load
    // then drops the texts left over from the previous case.
    com::PutProperty(*meter_, CBRMeterCtrl::kPercentValue, int16_t{0});
    page_->Load();
    // A valid change travels with the field under test. If Apply wrote fields before it had
    // checked them all, this 7 could reach the meter although the other field is refused.
    page_->SetValue(P::kPercentValue, "7");
    page_->SetValue(c.field, c.value);
    std::string message;
    EXPECT_EQ(page_->Apply(&message), c.message.empty()) << c.value;
    EXPECT_EQ(message, c.message);
    if (!c.message.empty()) {
      EXPECT_EQ(page_->FailedField(), c.field);
      EXPECT_EQ(GetProperty(*meter_, CBRMeterCtrl::kPercentValue).ToShort(), 0) << "nothing written";
    }
  }
  // -32766 passes the page; the meter then refuses a maximum below its minimum.
  page_->Load();
  // The meter's minimum is still 0, so the error text here comes from the meter's own put rule and
  // not from the page's range check.
  page_->SetValue(P::kMaxValue, "-32766");
  std::string message;
  EXPECT_FALSE(page_->Apply(&message));
  EXPECT_NE(message.find("MaxValue Property"), std::string::npos) << message;
}

TEST_F(MeterPage, SaveAndResetDefault) {
  page_->SetValue(P::kMaxValue, "50");
  page_->SetValue(P::kBevelWidth, "4");
  page_->SetValue(P::kFontSize, "8");
  std::string message;
  // No Apply comes before this: SaveDefault also puts the fields into the meter, which the check
  // for 50 below relies on.
  ASSERT_TRUE(page_->SaveDefault(&message)) << message;
  const std::string saved = ReadDefaults();
  EXPECT_EQ(saved.rfind("[IniSection]\r\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("MaxValue=50\r\n"), std::string::npos);
  EXPECT_NE(saved.find("BevelWidth=4\r\n"), std::string::npos);
  EXPECT_NE(saved.find("FontSize=8.\r\n"), std::string::npos);
  EXPECT_NE(saved.find("FontStrikeThru=0\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("BorderColor"), std::string::npos);
  EXPECT_EQ(GetProperty(*meter_, CBRMeterCtrl::kMaxValue).ToShort(), 50);
  // The next new meter starts from them.
  auto next = com::ComPtr<CBRMeterCtrl>::Adopt(new CBRMeterCtrl(BRMeterModule(), &MeterDefaults()));
  next->Reset();
  EXPECT_EQ(GetProperty(*next, CBRMeterCtrl::kMaxValue).ToShort(), 50);
  EXPECT_EQ(GetProperty(*next, CBRMeterCtrl::kBevelWidth).ToShort(), 4);

  // Reset Default: the section is gone, the page shows the built-in values, the meter has them.
  page_->SetValue(P::kToolTip, "changed");
  ASSERT_TRUE(page_->ResetDefault(&message)) << message;
  EXPECT_EQ(ReadDefaults().find("IniSection"), std::string::npos);
  EXPECT_EQ(page_->Value(P::kMaxValue), "100");
  EXPECT_EQ(page_->Value(P::kBevelWidth), "2");
  EXPECT_EQ(page_->Value(P::kToolTip), "BRMeter");
  EXPECT_EQ(GetProperty(*meter_, CBRMeterCtrl::kMaxValue).ToShort(), 100);
  EXPECT_EQ(GetProperty(*meter_, CBRMeterCtrl::kBevelWidth).ToShort(), 2);
}

}  // namespace
}  // namespace tw::brmeter
