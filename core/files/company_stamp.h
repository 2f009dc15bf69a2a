// What the open company was when a screen loaded its figures, so that the screen's save never
// lands on a company that has moved on since.
//
// Every road that changes the open company's period or files (the close and unclose, the
// rebase, the company setup's save, the IPIC run's hand-over to the LIFO inputs, its base-period
// layer and pooling) notes the change once it is made (NoteCompanyChange). A screen that holds
// the company's data (Screen 3, the UNICAP rates, the pool cost complements, the history
// editors, the company setup) takes a stamp as it loads (TakeCompanyStamp) and asks before each
// save (RefusedAsLoadedBefore): a save is refused, naming the screen and what changed, when
// another company is open now or a change was noted since the stamp. The roads end the
// company's open screens before they start (each screen asking its own question); the stamp
// holds the save of any screen that stayed open all the same.
#pragma once
#include <cstdint>

#include "platform/basic/types.h"

namespace tw {

struct CompanyStamp {
  String folder;               // the open company's folder (DiskDriveDefault)
  std::uint64_t changes = 0;   // the changes noted until then
};

// The open company as it is now.
CompanyStamp TakeCompanyStamp();

// A road changed the open company: `what` names the change as a sentence's object ("the close
// of 12/31/2016"), for the refusal of a save of a screen loaded before it.
void NoteCompanyChange(const String& what);

// The words of a company change from the company selection (another company opened, the batch
// started there), as the screens of the company before are asked about.
inline constexpr const char* kCompanyChangeWords = "the change to another company";

// The company setup screen's save (its Main Menu button).
inline constexpr const char* kSetupSaveWords = "the company setup's save";

// The saves of the screens that hold the company's data, and the other writes of its files
// made from a screen, as the other screens' questions and the notes name them.
inline constexpr const char* kScreen3SaveWords = "Screen 3's save";
inline constexpr const char* kUnicapRatesSaveWords = "the UNICAP rates' save";
inline constexpr const char* kPoolCostComplementsSaveWords = "the pool cost complements' save";
inline constexpr const char* kIpicSettingsSaveWords = "the IPIC settings' save";
inline constexpr const char* kPoolNumbersSaveWords = "the pool numbers' save";
inline constexpr const char* kIpicMenuReturnWords = "the IPIC menu's save of the settings as it is left";
inline constexpr const char* kTenPercentTotalWords = "the IPIC data input's save of the 10% test total";

// The IPIC data input screen's Start and the run it starts.
inline constexpr const char* kIpicRunWords = "the IPIC index calculation";

// The close and the unclose of `period` as the roads and their notes name them ("the close of
// 12/31/2016").
String CloseWords(Integer period);
String UncloseWords(Integer period);
// The rebase of the history to `period`.
String RebaseWords(Integer period);

// What changed since `stamp` ("" nothing): the company opened since, or the changes noted, in
// the order they were made.
String CompanyChangedSince(const CompanyStamp& stamp);

// The save of `screen` ("Screen 3") is refused under `title` when the company changed since
// `stamp`: the message names the screen and what changed, and says that nothing was saved.
// False (nothing shown) when the company is the one the screen loaded.
bool RefusedAsLoadedBefore(const CompanyStamp& stamp, const String& screen, const String& title);

}  // namespace tw
