/*
 * Walks the folder tree of an older storage in one pass and gathers path and hit count of its
 * files into one list. The order of the calls is the format itself: the stream has to be moved
 * past unwanted values too, so they are read into locals and dropped, and a step left out or moved
 * would make the next one read the wrong value.
 */
#include "upgrades/Tuvo1Folders.h"

#include "foundation/persistence/AdvFilers.h"
#include "upgrades/FilerSkippers.h"

namespace {

void OpenTuvo1Object(TAdvFiler& filer) {
  std::string class_name;
  filer.DefineClass(class_name);
  filer.DefineBegin();
}

void SkipTuvo1Object(TAdvFiler& filer) {
  OpenTuvo1Object(filer);
  // Takes the values up to this object's End, which is left for DefineEnd.
  TFilerSkipper().Skip(filer);
  filer.DefineEnd();
}

// A boolean and a real that the files and folders hold and nothing reads.
void SkipTuvo1Flags(TAdvFiler& filer) {
  bool flag = false;
  filer.DefineBoolean(flag);
  double real = 0;
  filer.DefineReal(real);
}

TTuvo1FolderFile ReadTuvo1File(TAdvFiler& filer) {
  TTuvo1FolderFile file;
  OpenTuvo1Object(filer);
  filer.DefineString(file.path);
  SkipTuvo1Flags(filer);
  SkipTuvo1Object(filer);
  SkipTuvo1Object(filer);
  filer.DefineInteger(file.hits);
  filer.DefineEnd();
  return file;
}

void ReadTuvo1Folder(TAdvFiler& filer, std::vector<TTuvo1FolderFile>& files) {
  OpenTuvo1Object(filer);
  std::string location;
  filer.DefineString(location);
  SkipTuvo1Flags(filer);
  SkipTuvo1Object(filer);
  SkipTuvo1Object(filer);
  OpenTuvo1Object(filer);  // the file list
  // Peek leaves the Begin in place for DefineBegin; an empty list goes straight to its End.
  while (filer.Peek() == TAdvFilerType::Begin) {
    filer.DefineBegin();
    files.push_back(ReadTuvo1File(filer));
    filer.DefineEnd();
  }
  filer.DefineEnd();
  for (int i = 0; i < 3; ++i) {
    bool flag = false;
    filer.DefineBoolean(flag);
  }
  std::string text;
  filer.DefineString(text);
  filer.DefineEnd();
}

}  // namespace

std::vector<TTuvo1FolderFile> ReadTuvo1Folders(TAdvFiler& filer) {
  std::vector<TTuvo1FolderFile> files;
  OpenTuvo1Object(filer);
  while (filer.Peek() == TAdvFilerType::Begin) {
    filer.DefineBegin();
    while (filer.Peek() == TAdvFilerType::Object) ReadTuvo1Folder(filer, files);
    filer.DefineEnd();
  }
  filer.DefineEnd();
  return files;
}
