// An entry point for the file layer's kept listings of folders. The bytes are read as a read
// of the kernel's folder notices gives them (NoticesIn): every notice taken lies inside them.
// Then, one a line, as names: the first the name looked up, the others files made in a folder
// of their own. The spellings a held folder finds of the name (HeldFolder::SpellingsOf: its
// walk of the folder's entries, the listing it keeps, the notices it takes of a change) must be
// those a plain walk of the folder finds, asked again, and after the folder changed; nothing
// may crash or hang.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

void FolderListing(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
