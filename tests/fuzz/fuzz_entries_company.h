// Entry points that feed arbitrary bytes to the readers of a company change's journal and
// of the copy it takes of a file of another folder, of the system-information file and of
// the download settings file. Every file is written into the process's scratch folder
// first; none of them may crash, hang or change a file anywhere else.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// The bytes as the journal "tarnwick.twjournal" of a company folder, read and checked as
// the recovery at opening reads it, and what stands at its name.
void CompanyJournal(const std::uint8_t* data, std::size_t size);
// One leading byte chooses the change's state (committed, the copy's proof in the journal,
// what the file of the other folder holds, a half-written copy beside it, the folder's
// identity named); the rest is the copy "<name>.twbak", whose first line names the change.
// The recovery then finishes that file as it finishes a file kept in another folder.
void OutsideCopyFile(const std::uint8_t* data, std::size_t size);
// The bytes as the system-information file TWSysInf.dat of the program folder, read by
// start-up and by the data-path screen.
void SysInfoFile(const std::uint8_t* data, std::size_t size);
// The bytes as the download settings file indexdownload.ini of the program folder.
void IndexDownloadSettingsFile(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
