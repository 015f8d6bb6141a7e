#include "foundation/documents/AdvHolders.h"

#include <optional>
#include <string>
#include <utility>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvFilers.h"

namespace {

// Holder lists being loaded on this thread, one inside the other (an object's
// list inside the list that holds the object).
thread_local int32_t loading_lists = 0;

class TLoadingList {
 public:
  TLoadingList() { ++loading_lists; }
  ~TLoadingList() { --loading_lists; }
  TLoadingList(const TLoadingList&) = delete;
  TLoadingList& operator=(const TLoadingList&) = delete;
};

// True while the stream holds another value for `reader`; the XML form ends
// its last value with a line end, which holds none.
bool MoreValues(TAdvFiler& reader, TAdvStream& stream) {
  if (auto* xml = AdvCast<TAdvXMLReader>(&reader)) return xml->Parser().More();
  return stream.Readable() > 0;
}

// Where an XML reader stands: the bytes it parsed and whether a tag waits
// peeked; none for the tagged forms, where every value takes its type byte.
std::optional<std::pair<int64_t, bool>> ReadMark(TAdvFiler& reader) {
  auto* xml = AdvCast<TAdvXMLReader>(&reader);
  if (!xml) return std::nullopt;
  return std::make_pair(xml->Parser().Offset(), xml->Parser().PeekedTag().empty());
}

// True for the types that have an element of their own in the XML form.
bool HasXMLElement(TAdvFilerType type) {
  switch (type) {
    case TAdvFilerType::Boolean:
    case TAdvFilerType::Integer:
    case TAdvFilerType::Integer64:
    case TAdvFilerType::Integer16:
    case TAdvFilerType::Integer8:
    case TAdvFilerType::Enumerated:
    case TAdvFilerType::Real:
    case TAdvFilerType::String:
    case TAdvFilerType::ShortString:
    case TAdvFilerType::Character:
    case TAdvFilerType::Binary:
    case TAdvFilerType::Set:
    case TAdvFilerType::Nil:
    case TAdvFilerType::Object:
      return true;
    default:
      return false;
  }
}

bool IsXMLFiler(const TAdvFiler& filer) {
  return filer.InheritsFrom(TAdvXMLWriter::ClassInfo()) ||
         filer.InheritsFrom(TAdvXMLReader::ClassInfo());
}

}  // namespace

// TAdvHolders

TAdvHolder* TAdvHolders::GetHolder(int32_t index) const {
  return static_cast<TAdvHolder*>(GetObject(index));
}

const TAdvClassInfo& TAdvHolders::ItemClass() const { return TAdvHolder::ClassInfo(); }

std::string TAdvHolders::GetClassName() const {
  return stored_class_name_.empty() ? inherited::GetClassName() : stored_class_name_;
}

void TAdvHolders::Load(TAdvFiler& filer) {
  TLoadingList loading;
  int32_t depth = 0;
  do {
    const TAdvFilerType type = filer.Peek();
    if (type == TAdvFilerType::Begin) ++depth;
    if (type == TAdvFilerType::End) --depth;
    // Bounds the recursion of objects inside objects, and the walk over the
    // XML form's Begin, which reads nothing.
    if (depth + loading_lists > kMaxHolderDepth) {
      Error("Load", "Values nested deeper than " + std::to_string(kMaxHolderDepth) + " levels");
    }
    TRef<TAdvHolder> holder = MakeRef<TAdvHolder>();
    holder->Load(filer);
    Add(holder.release());
  } while (depth > 0);
}

void TAdvHolders::Save(TAdvFiler& filer) {
  for (int32_t i = 0; i < Count(); ++i) GetHolder(i)->Save(filer);
}

void TAdvHolders::SaveToStreamWith(TAdvStream* stream, TAdvClass writer_class) {
  TRef<TAdvFiler> writer = TAdvFiler::CreateOn(writer_class, stream);
  Save(*writer);
}

void TAdvHolders::LoadFromStreamWith(TAdvStream* stream, TAdvClass reader_class) {
  TRef<TAdvFiler> reader = TAdvFiler::CreateOn(reader_class, stream);
  Clear();
  while (MoreValues(*reader, *stream)) {
    const auto before = ReadMark(*reader);
    Load(*reader);
    if (before && ReadMark(*reader) == before) {
      Error("LoadFromStream", "A value read nothing at offset " + std::to_string(before->first));
    }
  }
}

void TAdvHolders::Assign(const TAdvObject* source) {
  const auto* other = AdvCast<const TAdvHolders>(source);
  if (!other) throw EAdvAssign(this, source);
  inherited::Assign(source);
  stored_class_name_ = other->stored_class_name_;
}

// TAdvHolder

TAdvHolder::~TAdvHolder() { SetValueType(TAdvFilerType::Unknown); }

void TAdvHolder::SetValueType(TAdvFilerType type) {
  if (type == value_type_) return;
  holders_.reset();
  boolean_value_ = false;
  integer_value_ = 0;
  integer64_value_ = 0;
  real_value_ = 0;
  string_value_.clear();
  value_type_ = type;
  if (type == TAdvFilerType::Object) holders_ = MakeRef<TAdvHolders>();
}

void TAdvHolder::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  switch (value_type_) {
    case TAdvFilerType::Boolean:
      filer.DefineBoolean(boolean_value_);
      break;
    case TAdvFilerType::Integer:
      filer.DefineInteger(integer_value_);
      break;
    case TAdvFilerType::String:
      filer.DefineString(string_value_);
      break;
    case TAdvFilerType::Real:
      filer.DefineReal(real_value_);
      break;
    case TAdvFilerType::Binary:
      Error("Define", "Binary not supported");
      break;
    case TAdvFilerType::Begin:
      filer.DefineBegin();
      break;
    case TAdvFilerType::End:
      filer.DefineEnd();
      break;
    case TAdvFilerType::Nil: {
      // Writes or reads the nil value; an object read in its place is dropped.
      TRef<TAdvObject> none;
      filer.DefineObject(none);
      break;
    }
    case TAdvFilerType::Integer64:
      filer.DefineInteger64(integer64_value_);
      break;
    case TAdvFilerType::Integer16: {
      auto value = static_cast<int16_t>(integer_value_);
      filer.DefineInteger16(value);
      integer_value_ = value;
      break;
    }
    case TAdvFilerType::Integer8: {
      auto value = static_cast<uint8_t>(integer_value_);
      filer.DefineInteger8(value);
      integer_value_ = value;
      break;
    }
    case TAdvFilerType::Enumerated: {
      auto value = static_cast<uint8_t>(integer_value_);
      filer.DefineEnumerated(value);
      integer_value_ = value;
      break;
    }
    case TAdvFilerType::Character: {
      auto value = static_cast<char>(integer_value_);
      filer.DefineCharacter(value);
      integer_value_ = static_cast<uint8_t>(value);
      break;
    }
    case TAdvFilerType::ShortString:
      filer.DefineShortString(string_value_);
      break;
    case TAdvFilerType::Set: {
      uint8_t none = 0;
      filer.DefineSet(&none, 0);
      break;
    }
    case TAdvFilerType::Object:
      // Reading one makes its parts from what follows, so only Load and Save
      // know the direction.
      Error("Define", "Object values are read by Load and written by Save");
      break;
    default:
      filer.DefineValue(value_type_);
      break;
  }
}

void TAdvHolder::Load(TAdvFiler& filer) {
  const TAdvFilerType type = filer.Peek();
  if (!HasXMLElement(type)) {
    // Begin, End and other codes have no element in the XML form: reading
    // one there would take nothing from the text.
    if (auto* xml = AdvCast<TAdvXMLReader>(&filer)) {
      Error("Load", "Expected a value but found '<" + xml->Parser().PeekedTag() + ">'");
    }
  }
  SetValueType(type);
  if (value_type_ != TAdvFilerType::Object) {
    Define(filer);
    return;
  }
  if (IsXMLFiler(filer)) Error("Load", "Object values are not supported in the XML form");
  std::string name;
  filer.DefineClass(name);
  holders_ = MakeRef<TAdvHolders>();
  holders_->SetStoredClassName(std::move(name));
  holders_->Load(filer);
}

void TAdvHolder::Save(TAdvFiler& filer) {
  if (value_type_ != TAdvFilerType::Object) {
    Define(filer);
    return;
  }
  if (IsXMLFiler(filer)) Error("Save", "Object values are not supported in the XML form");
  std::string name = holders_->GetClassName();
  filer.DefineClass(name);
  holders_->Save(filer);
}

void TAdvHolder::Assign(const TAdvObject* source) {
  const auto* other = AdvCast<const TAdvHolder>(source);
  if (!other) throw EAdvAssign(this, source);
  inherited::Assign(source);
  SetValueType(other->value_type_);
  boolean_value_ = other->boolean_value_;
  integer_value_ = other->integer_value_;
  integer64_value_ = other->integer64_value_;
  real_value_ = other->real_value_;
  string_value_ = other->string_value_;
  if (other->holders_) holders_->Assign(other->holders_.get());
}
