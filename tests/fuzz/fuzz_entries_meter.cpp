/*
 * Stores the input as the defaults file of a scratch configuration folder, resets a new meter over
 * it, and lays out the resulting look in three sizes. The environment variable and the file are in
 * place before the defaults object is made. A part outside its enclosing rectangle aborts.
 */
#include "fuzz_entries_meter.h"

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "controls/brmeter/library/ini_defaults.h"
#include "controls/brmeter/library/meter_ctrl.h"
#include "controls/brmeter/library/meter_layout.h"
#include "controls/brmeter/library/module.h"
#include "controls/com/unknown.h"
#include "tests/fuzz/fuzz_files.h"

namespace tw::fuzz {
namespace {

const ProcessScratchFolder& Scratch() {
  static const ProcessScratchFolder scratch("meter");
  return scratch;
}

// An empty part passes wherever it lies, and shared edges count as inside: in a 3 by 3 outer
// rectangle a right edge of 3 passes and 4 fails.
bool Inside(const brmeter::Rect& part, const brmeter::Rect& outer) {
  return part.Empty() || (part.left >= outer.left && part.top >= outer.top && part.right <= outer.right &&
                          part.bottom <= outer.bottom);
}

}  // namespace

void MeterDefaultsFile(const std::uint8_t* data, std::size_t size) {
  // The configuration folder is the scratch folder's, never the user's own.
  if (::setenv("TW_CONFIG_DIR", Scratch().Path().c_str(), 1) != 0) std::abort();
  Put(Scratch().Path() / "IniFile", AsBytes(data, size));
  // Declared before the meter, which is given its address, so that it is destroyed after the
  // meter's pointer is released.
  brmeter::IniDefaults defaults;
  auto meter = com::ComPtr<brmeter::CBRMeterCtrl>::Adopt(new brmeter::CBRMeterCtrl(brmeter::BRMeterModule(), &defaults));
  meter->Reset();
  std::string name;
  if (defaults.ReadString(brmeter::key::kFontName, name) > 255) std::abort();
  const brmeter::MeterLook look = meter->Look();
  for (const brmeter::Rect bounds : {brmeter::Rect{0, 0, 120, 20}, brmeter::Rect{0, 0, 3, 3}, brmeter::Rect{}}) {
    const brmeter::MeterLayout layout = brmeter::LayOutMeter(look, bounds, 13);
    if (!Inside(layout.inner, bounds) || !Inside(layout.filled, layout.inner) || !Inside(layout.unfilled, layout.inner))
      std::abort();
  }
}

}  // namespace tw::fuzz
