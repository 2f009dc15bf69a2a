#include "platform/fs/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/basic/error.h"
#include "platform/fs/path.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/error_of.h"

namespace tw {
namespace {

using test_support::ErrorOf;
using testing::TempDir;

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(RecordLayout, FieldsAreLittleEndianAtTheirOffsets) {
  std::string rec(32, '\0');
  PutInteger(rec, 0, -2);
  PutLong(rec, 2, 0x01020304);
  PutSingle(rec, 6, 1.0f);
  PutDouble(rec, 10, -2.5);
  PutFixedString(rec, 18, 6, "ACME");
  PutFixedString(rec, 24, 3, "TOOLONG");
  EXPECT_EQ(Hex(rec.substr(0, 18)), "FE FF 04 03 02 01 00 00 80 3F 00 00 00 00 00 00 04 C0");
  EXPECT_EQ(rec.substr(18, 9), "ACME  TOO");
  EXPECT_EQ(GetInteger(rec, 0), -2);
  EXPECT_EQ(GetLong(rec, 2), 0x01020304);
  EXPECT_EQ(GetSingle(rec, 6), 1.0f);
  EXPECT_EQ(GetDouble(rec, 10), -2.5);
  EXPECT_EQ(GetFixedString(rec, 18, 6), "ACME  ");
  PutLong(rec, 28, -1);
  EXPECT_EQ(Hex(rec.substr(28)), "FF FF FF FF");
  EXPECT_EQ(GetLong(rec, 28), -1);
  // A Single keeps its exact bits (no rounding through double on the way).
  PutSingle(rec, 6, 0.1f);
  EXPECT_EQ(GetSingle(rec, 6), 0.1f);
}

TEST(RecordLayout, OffsetsOutsideTheRecordRaiseNine) {
  std::string rec(8, '\0');
  EXPECT_EQ(ErrorOf([&] { GetDouble(rec, 1); }), 9);
  EXPECT_EQ(ErrorOf([&] { PutLong(rec, 5, 1); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetFixedString(rec, 9, 0); }), 9);
  EXPECT_EQ(ErrorOf([&] { GetInteger(rec, 6); }), 0);
}

class RecordFileTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(RecordFileTest, PutExtendsWithZerosAndGetPastTheEndReadsZeros) {
  RecordFile f(dir / "bhist.dat", 8);
  EXPECT_EQ(f.RecordCount(), 0);
  std::string rec(8, '\0');
  PutDouble(rec, 0, 12.5);
  f.Put(3, rec);
  EXPECT_EQ(f.RecordCount(), 3);
  EXPECT_EQ(f.Get(1), std::string(8, '\0'));
  EXPECT_EQ(GetDouble(f.Get(3), 0), 12.5);
  EXPECT_EQ(f.Get(7), std::string(8, '\0'));
  f.Put(1, "AB");  // a short buffer is padded with zeros
  EXPECT_EQ(f.Get(1), std::string("AB\0\0\0\0\0\0", 8));
  EXPECT_EQ(ErrorOf([&] { f.Put(2, std::string(9, 'x')); }), 59);
  EXPECT_EQ(ErrorOf([&] { f.Get(0); }), 63);
  EXPECT_TRUE(dir.Names().empty());  // nothing on disk before Commit
  f.Commit();
  EXPECT_EQ(dir.Read("bhist.dat").size(), 24u);

  RecordFile again(dir / "BHIST.DAT", 8);
  EXPECT_EQ(again.RecordCount(), 3);
  EXPECT_EQ(GetDouble(again.Get(3), 0), 12.5);
}

TEST_F(RecordFileTest, PartialLastRecordReadsWithZeros) {
  dir.Write("layerhistory.dat", std::string("\x01\x02\x03\x04\x05", 5));
  RecordFile f(dir / "layerhistory.dat", 4);
  EXPECT_EQ(f.RecordCount(), 2);
  EXPECT_EQ(f.Get(2), std::string("\x05\0\0\0", 4));
}

// A record copied into a buffer is the record Get gives: whole, partial at the end of the
// file (the rest zeros), past the end (zeros over whatever the buffer held), and number 0
// refused.
TEST_F(RecordFileTest, GetIntoCopiesTheRecordGetGives) {
  dir.Write("layerhistory.dat", std::string("\x01\x02\x03\x04\x05\x06", 6));
  RecordFile f(dir / "layerhistory.dat", 4);
  for (long n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    f.GetInto(n, out);
    EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(out), 4)), Hex(f.Get(n)));
  }
  unsigned char out[4] = {};
  EXPECT_EQ(ErrorOf([&] { f.GetInto(0, out); }), 63);
}

TEST_F(RecordFileTest, EditsReachTheFileOnlyThroughCommit) {
  std::string original(148 * 2, 'o');
  dir.Write("bhist.dat", original);
  {
    RecordFileEditor e(dir / "bhist.dat", 148);
    e.Put(2, std::string(148, 'n'));
    EXPECT_TRUE(e.Modified());
  }  // abandoned: the company file is as it was
  EXPECT_EQ(dir.Read("bhist.dat"), original);
  {
    RecordFileEditor e(dir / "bhist.dat", 148);
    e.Put(2, std::string(148, 'n'));
    SetReadOnly(dir / "bhist.dat", true);
    EXPECT_EQ(ErrorOf([&] { e.Commit(); }), 75);
    EXPECT_EQ(dir.Read("bhist.dat"), original);
    SetReadOnly(dir / "bhist.dat", false);
    e.Truncate(2);
    e.Commit();
  }
  EXPECT_EQ(dir.Read("bhist.dat"), std::string(148, 'o') + std::string(148, 'n'));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bhist.dat"}));
}

TEST_F(RecordFileTest, OpeningErrors) {
  dir.Write("sub/x", "");
  EXPECT_EQ(ErrorOf([&] { RecordFile f(dir / "missing/bhist.dat", 148); }), 76);
  EXPECT_EQ(ErrorOf([&] { RecordFile f(dir / "sub", 148); }), 75);
  EXPECT_EQ(ErrorOf([&] { RecordFile f(dir / "sub/x", 0); }), 59);
}

}  // namespace
}  // namespace tw
