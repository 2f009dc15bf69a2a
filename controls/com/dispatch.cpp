/*
 * Keeps an object's members in a list and routes calls by identifier to the functions stored with
 * them. On the calling side, the property and method helpers go through Checked to the object's
 * Invoke and turn a failed result into a thrown error. On the object's side, DispatchTable::Invoke
 * does the reverse, catching errors and returning them as a result code with an ExcepInfo. The
 * table has to be filled before it is used, and SetDefault works only for a name already added.
 */
#include "controls/com/dispatch.h"

#include <cctype>
#include <new>

namespace tw::com {

namespace {
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
  // char can hold.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

Variant Checked(Dispatch& object, DispId id, InvokeKind kind, std::vector<Variant>& args) {
  Variant result;
  ExcepInfo error;
  const HResult hr = object.Invoke(id, kind, args, &result, &error);
  if (Failed(hr)) ThrowInvokeFailure(hr, error);
  return result;
}
}  // namespace

// Only kException carries the object's own error, and its code is computed again from the number.
// The other results get a fixed number and text, with 429 for those not listed. No case falls
// through to the next, because ThrowAutomation does not return.
void ThrowInvokeFailure(HResult hr, const ExcepInfo& error) {
  switch (hr) {
    case kException: throw AutomationError(error.number, error.description, error.helpContext);
    case kMemberNotFound:
    case kUnknownName: ThrowAutomation(kErrNoSuchMember, "Object doesn't support this property or method");
    case kBadParamCount:
      ThrowAutomation(kErrWrongArguments, "Wrong number of arguments or invalid property assignment");
    case kTypeMismatch: ThrowAutomation(kErrTypeMismatchNumber, "Type mismatch");
    default: ThrowAutomation(kErrCannotCreate, "Automation error");
  }
}

Variant GetProperty(Dispatch& object, DispId id, std::vector<Variant> index) {
  return Checked(object, id, InvokeKind::Get, index);
}

void PutProperty(Dispatch& object, DispId id, Variant value, std::vector<Variant> index) {
  // Invoke expects the new value after the index arguments, so one index and a value arrive as two
  // arguments.
  index.push_back(std::move(value));
  Checked(object, id, InvokeKind::Put, index);
}

// The arguments are taken by value, so an element the method replaces does not show up in the
// caller's vector.
Variant CallMethod(Dispatch& object, DispId id, std::vector<Variant> args) {
  return Checked(object, id, InvokeKind::Call, args);
}

DispId IdOfNameOrThrow(Dispatch& object, const std::string& name) {
  DispId id = kDispIdUnknown;
  if (Failed(object.IdOfName(name, &id)))
    ThrowAutomation(kErrNoSuchMember, "Object doesn't support this property or method");
  return id;
}

// The first positional member gets 1, the next 2, and methods share the same counter. Inserting a
// member in the middle renumbers those after it and breaks callers that hold their identifiers.
DispId DispatchTable::AddProperty(const std::string& name, Getter get, Putter put, int indexCount) {
  Entry e{name, ++positional_, Kind::Property, indexCount, std::move(get), std::move(put), nullptr};
  entries_.push_back(std::move(e));
  return positional_;
}

DispId DispatchTable::AddMethod(const std::string& name, Method call, int paramCount) {
  Entry e{name, ++positional_, Kind::Method, paramCount, nullptr, nullptr, std::move(call)};
  entries_.push_back(std::move(e));
  return positional_;
}

// Leaves the positional counter alone, so fixed members can be added anywhere without shifting the
// others.
void DispatchTable::AddFixedProperty(DispId id, const std::string& name, Getter get, Putter put) {
  entries_.push_back(Entry{name, id, Kind::Property, 0, std::move(get), std::move(put), nullptr});
}

void DispatchTable::AddFixedMethod(DispId id, const std::string& name, Method call, int paramCount) {
  entries_.push_back(Entry{name, id, Kind::Method, paramCount, nullptr, nullptr, std::move(call)});
}

// An unknown name leaves the default as it was; if several members share the name, the last one
// added wins.
void DispatchTable::SetDefault(const std::string& name) {
  for (const Entry& e : entries_)
    if (SameName(e.name, name)) default_ = e.id;
}

// Identifier 0 is redirected to the default member if one is set. The pointer refers into
// entries_, so adding a member can invalidate it.
const DispatchTable::Entry* DispatchTable::Find(DispId id) const {
  if (id == kDispIdValue && default_ != kDispIdUnknown) id = default_;
  for (const Entry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

HResult DispatchTable::IdOfName(const std::string& name, DispId* id) const {
  if (!id) return kPointer;
  for (const Entry& e : entries_)
    if (SameName(e.name, name)) {
      *id = e.id;
      return kOk;
    }
  *id = kDispIdUnknown;
  return kUnknownName;
}

// A method answers Get as well as Call, and a property treats Call as a read. Argument counts must
// match exactly: a property with one index takes one argument to read and two to write.
HResult DispatchTable::Invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result,
                              ExcepInfo* error) const {
  const Entry* e = Find(id);
  if (!e) return kMemberNotFound;
  Variant value;
  try {
    if (e->kind == Kind::Method) {
      if (kind != InvokeKind::Call && kind != InvokeKind::Get) return kMemberNotFound;
      if (static_cast<int>(args.size()) != e->paramCount) return kBadParamCount;
      value = e->call(args);
    } else if (kind == InvokeKind::Put) {
      if (static_cast<int>(args.size()) != e->paramCount + 1) return kBadParamCount;
      // Thrown inside the try block, so the caller receives kException with number 383.
      if (!e->put) ThrowAutomation(kErrReadOnly, "Property is read-only");
      const std::vector<Variant> index(args.begin(), args.end() - 1);
      e->put(index, args.back());
    } else {
      if (static_cast<int>(args.size()) != e->paramCount) return kBadParamCount;
      if (!e->get) return kMemberNotFound;
      value = e->get(args);
    }
  } catch (const AutomationError& ex) {
    if (error) *error = ExcepInfo{ex.Code(), ex.Number(), ex.Description(), ex.HelpContext()};
    return kException;
  } catch (const BasicError& ex) {
    // A plain BasicError has no code of its own, so one is built from its number: 7 would give
    // 0x800A0007.
    if (error) *error = ExcepInfo{AutomationCode(ex.Number()), ex.Number(), ex.Description(), 0};
    return kException;
  } catch (const std::bad_alloc&) {
    if (error) *error = ExcepInfo{AutomationCode(7), 7, "Out of memory", 0};
    return kException;
  }
  // Reached only on success, so a failed call leaves the caller's result untouched; a successful
  // put stores an empty Variant.
  if (result) *result = std::move(value);
  return kOk;
}

}  // namespace tw::com
