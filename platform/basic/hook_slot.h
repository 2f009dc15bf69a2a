// The one place where a set of registered hooks lives: a lower level asks for what a higher
// level registered at start-up (the main menu, the IPIC menu, the company selection and
// setup screens each keep theirs here). Until something is registered the hooks are
// default-constructed, so every member is empty and the caller takes its way without them.
#pragma once

namespace tw {

template <class Hooks>
Hooks& HookSlot() {
  static Hooks hooks;
  return hooks;
}

}  // namespace tw
