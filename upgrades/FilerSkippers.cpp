/*
 * Reads a tagged stream value by value and drops what it reads, until it meets the End of the
 * object the caller is inside. The tag that Peek shows picks the Define call of the same type, so
 * the reader stays in step with the stream. A depth counter tells nested Ends, which are consumed,
 * from the holder's End, which is not.
 */
#include "upgrades/FilerSkippers.h"

#include <cstdint>
#include <string>

void TFilerSkipper::Skip(TAdvFiler& filer) const {
  // The holder itself counts as 1. For Begin, Integer, End, End the level goes 2, 2, 1, 0, and the
  // last End stays unread.
  int32_t level = 1;
  while (level > 0) {
    switch (filer.Peek()) {
      case TAdvFilerType::Boolean: {
        bool value = false;
        filer.DefineBoolean(value);
        break;
      }
      case TAdvFilerType::Integer: {
        int32_t value = 0;
        filer.DefineInteger(value);
        break;
      }
      case TAdvFilerType::Integer16: {
        int16_t value = 0;
        filer.DefineInteger16(value);
        break;
      }
      case TAdvFilerType::Integer8: {
        uint8_t value = 0;
        filer.DefineInteger8(value);
        break;
      }
      case TAdvFilerType::Integer64: {
        int64_t value = 0;
        filer.DefineInteger64(value);
        break;
      }
      case TAdvFilerType::String: {
        std::string value;
        filer.DefineString(value);
        break;
      }
      case TAdvFilerType::ShortString: {
        std::string value;
        filer.DefineShortString(value);
        break;
      }
      case TAdvFilerType::Real: {
        double value = 0;
        filer.DefineReal(value);
        break;
      }
      case TAdvFilerType::Enumerated: {
        uint8_t value = 0;
        filer.DefineEnumerated(value);
        break;
      }
      // Takes only the class name; the values of the object's body are handled by the next turns
      // of the loop.
      case TAdvFilerType::Object: {
        std::string name;
        filer.DefineClass(name);
        break;
      }
      case TAdvFilerType::Begin:
        // Tested before DefineBegin, so the Begin that would go too deep is not consumed.
        if (level >= kMaxObjectDepth) Error("Skip", "Objects are nested deeper than 256 levels");
        ++level;
        filer.DefineBegin();
        break;
      case TAdvFilerType::End:
        // The End that closes the holder is left for the holder's loader.
        if (--level > 0) filer.DefineEnd();
        break;
      default:
        Error("Skip", "Unsupported data type in historical loader settings");
    }
  }
}
