// What a walk of an image leaves of the set's files, as d88cut's cuts leave
// them: each name's last write and whether it held sectors the image marks
// as badly read, and the names a cut tried and could not write because the
// image lacks some of their sectors. d88cut keeps it as it cuts, d88info as
// its report walks the same runs; the sets that every form names — whole,
// damaged, not written, lost on a hidden disk — are made here and nowhere
// else, so the text, the data and the summaries cannot name different ones.
#ifndef D88CUT_DISKSET_FILE_OUTCOMES_H
#define D88CUT_DISKSET_FILE_OUTCOMES_H

#include <bitset>
#include <cstddef>

#include "d88/d88_image.h"
#include "diskset/cut_catalogue.h"
#include "diskset/recognition.h"

namespace diskset {

// A set of the disk set's file names, by IndexOfCut.
using NameSet = std::bitset<CutNameCount>;

class FileOutcomes {
 public:
  // The cut of `name` (IndexOfCut) was written, with or without damage; a
  // later write of the name replaces what an earlier one left.
  void Wrote(std::size_t name, bool damaged) {
    written.set(name);
    marked.set(name, damaged);
  }
  // A cut of `name` did not read its run whole: nothing was written.
  void Missed(std::size_t name) { tried.set(name); }

  NameSet Written() const { return written; }
  NameSet Whole() const { return written & ~marked; }
  NameSet Damaged() const { return written & marked; }
  NameSet NotWritten() const { return tried & ~written; }
  // What no disk of the walk wrote of the files a hidden disk of `kind`
  // holds; none for a kind d88cut cuts nothing from.
  NameSet LostOn(const DiskKind& kind) const {
    return kind.cuts == nullptr ? NameSet{} : NamesOf(*kind.cuts) & ~written;
  }
  // Whether a file is damaged or not written: another dump may mend it.
  bool Hurt() const { return Damaged().any() || NotWritten().any(); }

 private:
  NameSet written;
  NameSet marked;  // of `written`, by its last write
  NameSet tried;   // a cut tried it and did not read it whole
};

// What d88cut's cuts would leave of the files of the selected disk of
// `image`, joined to `outcomes`: read as its walk reads them (the sector
// range 1..18, the boot sector's verdict, each run whole or not at all, a
// file damaged where a sector it holds is marked), without writing any. For
// a program that wants to know what d88cut will make of an image it has
// made (d88mend).
void AddOutcomesOfDisk(d88::D88Image& image, FileOutcomes& outcomes);

}  // namespace diskset

#endif  // D88CUT_DISKSET_FILE_OUTCOMES_H
