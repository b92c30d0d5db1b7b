#include "mend/pairing.h"

namespace d88mend {

Pairing PairDisks(const std::vector<std::vector<DumpDisk>>& disks) {
  Pairing pairing;
  // The disks not of the set, counted per dump that has any, against the
  // first such dump.
  int firstDump = -1;
  int firstCount = 0;
  for (std::size_t dump = 0; dump < disks.size(); ++dump) {
    int others = 0;
    for (const DumpDisk& disk : disks[dump]) others += disk.kind == nullptr ? 1 : 0;
    if (others == 0) continue;
    if (firstDump < 0) {
      firstDump = static_cast<int>(dump);
      firstCount = others;
    } else if (others != firstCount) {
      pairing.mismatch = Mismatch{firstDump, firstCount, static_cast<int>(dump), others};
      return pairing;
    }
  }
  for (const std::vector<DumpDisk>& dump : disks) {
    int place = 0;
    for (const DumpDisk& disk : dump) {
      const int here = disk.kind == nullptr ? place++ : -1;
      DiskToMend* same = nullptr;
      for (DiskToMend& known : pairing.disks) {
        if (known.kind == disk.kind && known.place == here) same = &known;
      }
      if (same == nullptr) same = &pairing.disks.emplace_back(DiskToMend{disk.kind, here, {}});
      same->reads.push_back(disk);
    }
  }
  return pairing;
}

}  // namespace d88mend
