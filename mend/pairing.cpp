#include "mend/pairing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace d88mend {

namespace {

// A disk among all the dumps' disks.
struct Node {
  const DumpDisk* disk = nullptr;
  int place = 0;  // among the disks of its dump of its kind (or of no known kind)
};

// Disks joined as reads of one disk, and what a join must keep true.
class Groups {
 public:
  explicit Groups(const std::vector<Node>& all)
      : nodes(all), group(all.size()), members(all.size()), contradicts(all.size() * all.size(), false) {
    for (std::size_t k = 0; k < all.size(); ++k) {
      group[k] = k;
      members[k] = {k};
    }
  }

  void Contradict(std::size_t a, std::size_t b) {
    contradicts[a * nodes.size() + b] = true;
    contradicts[b * nodes.size() + a] = true;
  }

  // Joins the groups of `a` and `b` unless that would put two disks of one
  // dump, two kinds or two disks whose content differs into one.
  bool Join(std::size_t a, std::size_t b) {
    const std::size_t ga = group[a];
    const std::size_t gb = group[b];
    if (ga == gb) return false;
    const diskset::DiskKind* kindA = KindOf(ga);
    const diskset::DiskKind* kindB = KindOf(gb);
    if (kindA != nullptr && kindB != nullptr && kindA != kindB) return false;
    for (const std::size_t x : members[ga]) {
      for (const std::size_t y : members[gb]) {
        if (nodes[x].disk->dump == nodes[y].disk->dump || contradicts[x * nodes.size() + y]) return false;
      }
    }
    for (const std::size_t y : members[gb]) group[y] = ga;
    members[ga].insert(members[ga].end(), members[gb].begin(), members[gb].end());
    members[gb].clear();
    return true;
  }

  // The group of disk `k` (the number of one of its disks); a group's disks.
  std::size_t Of(std::size_t k) const { return group[k]; }
  const std::vector<std::size_t>& Members(std::size_t root) const { return members[root]; }
  const diskset::DiskKind* KindOf(std::size_t root) const {
    for (const std::size_t k : members[root]) {
      if (nodes[k].disk->kind != nullptr) return nodes[k].disk->kind;
    }
    return nullptr;
  }

 private:
  const std::vector<Node>& nodes;
  std::vector<std::size_t> group;
  std::vector<std::vector<std::size_t>> members;
  std::vector<bool> contradicts;  // by pairs of nodes: their content differs
};

// A pair that may be joined, and what orders it among the others.
struct Candidate {
  std::size_t a = 0;
  std::size_t b = 0;
  int same = 0;
  int placeApart = 0;
};

bool Earlier(const Candidate& x, const Candidate& y) {
  return std::tie(y.same, x.placeApart, x.a, x.b) < std::tie(x.same, y.placeApart, y.a, y.b);
}

}  // namespace

Prints PrintsOf(std::span<const SectorPrint> copies) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> sectors;
  sectors.reserve(copies.size());
  for (const SectorPrint& copy : copies) sectors.emplace_back(std::uint64_t{copy.track} << 32 | copy.id, copy.hash);
  // One a sector: its first unmarked copy (the sort keeps their order).
  std::stable_sort(sectors.begin(), sectors.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Prints prints;
  for (const auto& [sector, hash] : sectors) {
    if (prints.sectors.empty() || prints.sectors.back() != sector) {
      prints.sectors.push_back(sector);
      prints.hashes.push_back(hash);
    } else if (prints.hashes.back() == 0) {
      prints.hashes.back() = hash;
    }
  }
  return prints;
}

std::uint32_t DataHash(std::span<const std::uint8_t> data) {
  constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15;
  const auto mix = [](std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * Multiplier;
    return hash ^ (hash >> 32);
  };
  // Four words at a time in four lanes, which the processor multiplies side
  // by side: every dump's every sector is hashed, and one lane waits on each
  // multiply.
  std::array<std::uint64_t, 4> lanes = {data.size(), data.size() + 1, data.size() + 2, data.size() + 3};
  std::size_t at = 0;
  for (; at + 32 <= data.size(); at += 32) {
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
      std::uint64_t word = 0;
      std::memcpy(&word, data.data() + at + 8 * lane, 8);
      lanes[lane] = mix(lanes[lane], word);
    }
  }
  std::uint64_t hash = lanes[0];
  for (std::size_t lane = 1; lane < lanes.size(); ++lane) hash = mix(hash, lanes[lane]);
  for (; at + 8 <= data.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, data.data() + at, 8);
    hash = mix(hash, word);
  }
  for (; at < data.size(); ++at) hash = (hash ^ data[at]) * Multiplier;
  hash ^= hash >> 29;
  return static_cast<std::uint32_t>(hash ^ (hash >> 32)) | 1;  // never 0, which is a marked copy's
}

Agreement AgreementOf(const DumpDisk& a, const DumpDisk& b, bool oneLayout) {
  const Prints& x = a.prints;
  const Prints& y = b.prints;
  Agreement agreement;
  if (oneLayout) {
    // The common case: side by side, with no branch to mispredict.
    const std::uint32_t* p = x.hashes.data();
    const std::uint32_t* q = y.hashes.data();
    const std::size_t count = x.hashes.size();
    std::uint32_t comparable = 0;
    std::uint32_t same = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint32_t both = static_cast<std::uint32_t>(p[k] != 0) & static_cast<std::uint32_t>(q[k] != 0);
      comparable += both;
      same += both & static_cast<std::uint32_t>(p[k] == q[k]);
    }
    return {static_cast<int>(comparable), static_cast<int>(same)};
  }
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < x.sectors.size() && j < y.sectors.size()) {
    if (x.sectors[i] == y.sectors[j]) {
      if (x.hashes[i] != 0 && y.hashes[j] != 0) {
        ++agreement.comparable;
        agreement.same += x.hashes[i] == y.hashes[j] ? 1 : 0;
      }
      ++i;
      ++j;
    } else if (x.sectors[i] < y.sectors[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return agreement;
}

Pairing PairDisks(const std::vector<std::vector<DumpDisk>>& disks) {
  std::vector<Node> nodes;
  for (const std::vector<DumpDisk>& dump : disks) {
    for (const DumpDisk& disk : dump) {
      const int place = static_cast<int>(
          std::count_if(dump.data(), &disk, [&](const DumpDisk& earlier) { return earlier.kind == disk.kind; }));
      nodes.push_back({&disk, place});
    }
  }
  Groups groups(nodes);
  // Which disks hold the same sectors: one layout, compared side by side.
  std::vector<std::size_t> layout(nodes.size());
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    layout[k] = k;
    for (std::size_t earlier = 0; earlier < k; ++earlier) {
      if (layout[earlier] == earlier && nodes[earlier].disk->prints.sectors == nodes[k].disk->prints.sectors) {
        layout[k] = earlier;
        break;
      }
    }
  }

  // Every two disks of different dumps whose kinds allow it: by content, or,
  // with too little to compare, by kind and place.
  std::vector<Candidate> byContent;
  std::vector<Candidate> byPlace;
  for (std::size_t a = 0; a < nodes.size(); ++a) {
    for (std::size_t b = a + 1; b < nodes.size(); ++b) {
      const DumpDisk& x = *nodes[a].disk;
      const DumpDisk& y = *nodes[b].disk;
      if (x.dump == y.dump) continue;
      if (x.kind != nullptr && y.kind != nullptr && x.kind != y.kind) continue;
      const Agreement agreement = AgreementOf(x, y, layout[a] == layout[b]);
      const int apart = std::abs(nodes[a].place - nodes[b].place);
      if (agreement.comparable >= MinComparable) {
        if (agreement.same * 2 > agreement.comparable) {
          byContent.push_back({a, b, agreement.same, apart});
        } else {
          groups.Contradict(a, b);
        }
      } else if (x.kind == y.kind && apart == 0) {
        byPlace.push_back({a, b, 0, 0});
      }
    }
  }
  std::sort(byContent.begin(), byContent.end(), Earlier);
  for (const Candidate& pair : byContent) groups.Join(pair.a, pair.b);
  for (const Candidate& pair : byPlace) groups.Join(pair.a, pair.b);

  // The groups in the order of their first disk: the first dump's order,
  // then the later dumps'.
  Pairing pairing;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    const std::size_t root = groups.Of(k);
    std::vector<std::size_t> members = groups.Members(root);
    if (members.empty() || *std::min_element(members.begin(), members.end()) != k) continue;
    std::sort(members.begin(), members.end());
    DiskToMend disk{groups.KindOf(root), {}, {}};
    const DumpDisk& first = *nodes[members.front()].disk;
    for (const std::size_t member : members) {
      const DumpDisk& read = *nodes[member].disk;
      disk.reads.push_back({read.dump, read.index, read.kind, {}});
      PairedBy& by = disk.paired.emplace_back();
      if (member == members.front()) continue;
      by.agreement = AgreementOf(first, read, layout[members.front()] == layout[member]);
      by.byContent = by.agreement.comparable >= MinComparable && by.agreement.same * 2 > by.agreement.comparable;
    }
    pairing.inCommon = pairing.inCommon || disk.reads.size() > 1;
    pairing.disks.push_back(std::move(disk));
  }
  return pairing;
}

}  // namespace d88mend
