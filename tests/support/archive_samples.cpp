#include "tests/support/archive_samples.h"

#include <string>

#include "tests/support/zip_writer.h"

namespace d88test {

namespace {

using d88::OtherFormat;

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// TeleDisk's CRC-16 (polynomial 0xA097), from its definition.
std::uint16_t TeleDiskCrc(const Bytes& bytes) {
  std::uint32_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool top = (((crc >> 15) ^ (byte >> bit)) & 1) != 0;
      crc = ((crc << 1) & 0xFFFF) ^ (top ? 0xA097u : 0u);
    }
  }
  return static_cast<std::uint16_t>(crc);
}

// LZH's CRC-16 (reflected, polynomial 0xA001), from its definition.
std::uint16_t LzhCrc(const Bytes& bytes) {
  std::uint32_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool low = ((crc ^ (byte >> bit)) & 1) != 0;
      crc = (crc >> 1) ^ (low ? 0xA001u : 0u);
    }
  }
  return static_cast<std::uint16_t>(crc);
}

void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }
void AppendLe(Bytes& to, std::uint64_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) to.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

Bytes LzhOfLevel(int level, const Bytes& random) {
  const int width = level == 2 ? 2 : 4;  // the sizes of extended headers
  Bytes header;
  AppendLe(header, level == 2 ? 0 : 4, 2);  // level 2: the header's size, set below; 3: the word size
  Append(header, Of("-lh5-"));
  AppendLe(header, random.size(), 4);
  AppendLe(header, random.size() * 2, 4);
  AppendLe(header, 315532800, 4);
  header.push_back(0x20);
  header.push_back(static_cast<std::uint8_t>(level));
  AppendLe(header, 0xBEEF, 2);  // the file's CRC-16
  header.push_back('U');
  if (level == 3) AppendLe(header, 0, 4);  // the header's size, set below
  AppendLe(header, 1 + 2 + width, width);  // the common header's size
  const std::size_t crcAt = header.size() + 1;
  header.push_back(0x00);
  AppendLe(header, 0, 2);
  AppendLe(header, 1 + 8 + width, width);  // the name's
  header.push_back(0x01);
  Append(header, Of("GAME.D88"));
  AppendLe(header, 0, width);
  if (level == 2) header[0] = static_cast<std::uint8_t>(header.size());
  if (level == 3) header[24] = static_cast<std::uint8_t>(header.size());
  const std::uint16_t crc = LzhCrc(header);
  header[crcAt] = static_cast<std::uint8_t>(crc);
  header[crcAt + 1] = static_cast<std::uint8_t>(crc >> 8);
  Append(header, random);
  header.push_back(0);
  return header;
}

}  // namespace

std::vector<ArchiveSample> ArchiveSamples() {
  using B = Bytes;
  return {
      {"ZipDeflated", OtherFormat::Zip, 4, 8,
       [](const B& random) {
         // A local header, its data, the central directory's entry for it,
         // then the end record and a comment.
         const auto fields = [&](B& to) {
           AppendLe(to, 0x5A215A21, 4);  // time and date
           AppendLe(to, Crc32(random), 4);
           AppendLe(to, random.size(), 4);
           AppendLe(to, random.size() * 2, 4);
           AppendLe(to, 8, 2);  // the name's length
         };
         B zip = Of(std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10));
         fields(zip);
         AppendLe(zip, 0, 2);
         Append(zip, Of("game.d88"));
         Append(zip, random);
         const std::size_t directory = zip.size();
         Append(zip, Of(std::string("PK\x01\x02\x14\x03\x14\x00\x00\x00\x08\x00", 12)));
         fields(zip);
         zip.resize(zip.size() + 2 + 2 + 2 + 2 + 4, 0);  // extra, comment, disk, attributes
         AppendLe(zip, 0, 4);                            // the local header's offset
         Append(zip, Of("game.d88"));
         const std::size_t directoryEnd = zip.size();
         Append(zip, Of(std::string("PK\x05\x06\0\0\0\0\x01\0\x01\0", 12)));
         AppendLe(zip, directoryEnd - directory, 4);
         AppendLe(zip, directory, 4);
         Append(zip, Of(std::string("\x0B\0", 2)));
         Append(zip, Of("my comment."));  // a comment follows the end record
         return zip;
       }},
      {"ZipEmpty", OtherFormat::Zip, 4, 20,
       [](const B&) { return Of(std::string("PK\x05\x06", 4) + std::string(18, '\0')); }},
      {"Gzip", OtherFormat::Gzip, 2, 3,
       [](const B& random) {
         B gz = Of(std::string("\x1F\x8B\x08\x08\x00\x00\x00\x00\x00\x03", 10) + std::string("game.d88\0", 9));
         Append(gz, random);
         gz.resize(gz.size() + 8, 0x11);
         return gz;
       }},
      {"SevenZip", OtherFormat::SevenZip, 6, 8,
       [&](const B& random) {
         // Packed streams, then the next header, which ends the file: the
         // random bytes' last 30 here.
         const B next(random.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(30, random.size())),
                      random.end());
         B start;
         AppendLe(start, random.size() - next.size(), 8);
         AppendLe(start, next.size(), 8);
         AppendLe(start, Crc32(next), 4);
         B seven = Of(std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8));
         AppendLe(seven, Crc32(start), 4);
         Append(seven, start);
         Append(seven, random);
         return seven;
       }},
      // RAR 4: the marker, the archive's header, a file's header and its
      // data, the end block; each header's CRC the low half of a CRC-32.
      {"Rar4", OtherFormat::Rar, 6, 7,
       [](const B& random) {
         const auto block = [](B& to, std::uint8_t type, std::uint16_t flags, const B& fields) {
           B header = {type};
           AppendLe(header, flags, 2);
           AppendLe(header, 2 + header.size() + 2 + fields.size(), 2);
           Append(header, fields);
           AppendLe(to, Crc32(header) & 0xFFFF, 2);
           Append(to, header);
         };
         B rar = Of(std::string("Rar!\x1A\x07\x00", 7));
         block(rar, 0x73, 0, B(6, 0));
         B file;
         AppendLe(file, random.size(), 4);      // packed
         AppendLe(file, random.size() * 2, 4);  // unpacked
         file.push_back(2);                     // the system
         AppendLe(file, Crc32(random), 4);
         AppendLe(file, 0x5A215A21, 4);
         file.push_back(29);  // the version needed
         file.push_back(0x33);
         AppendLe(file, 8, 2);
         AppendLe(file, 0x20, 4);
         Append(file, Of("GAME.D88"));
         block(rar, 0x74, 0x8000, file);
         Append(rar, random);
         block(rar, 0x7B, 0x4000, {});
         return rar;
       }},
      // RAR 5: the marker, then each header's CRC-32, its size and itself.
      {"Rar5", OtherFormat::Rar, 6, 8,
       [](const B& random) {
         const auto block = [](B& to, const B& header) {
           B sized = {static_cast<std::uint8_t>(header.size())};
           Append(sized, header);
           AppendLe(to, Crc32(sized), 4);
           Append(to, sized);
         };
         B rar = Of(std::string("Rar!\x1A\x07\x01\x00", 8));
         block(rar, {0x01, 0x00, 0x00});  // main: its type, flags, archive flags
         // A file: type 2, a data area (flag 2) of the random bytes' size
         // (seven bits a byte), then its fields and name.
         B file = {0x02, 0x02};
         for (std::uint64_t size = random.size();; size >>= 7) {
           file.push_back(static_cast<std::uint8_t>((size & 0x7F) | (size > 0x7F ? 0x80 : 0)));
           if (size <= 0x7F) break;
         }
         Append(file, {0x00, 0x00, 0x00, 0x00, 0x08});
         Append(file, Of("GAME.D88"));
         block(rar, file);
         Append(rar, random);
         block(rar, {0x05, 0x00, 0x00});  // the end of the archive
         return rar;
       }},
      // xz: the stream header (a CRC-64 check), blocks, the index, the
      // footer (its CRC, the index's size in fours, the flags, "YZ"), and
      // stream padding.
      {"Xz", OtherFormat::Xz, 6, 8,
       [](const B& random) {
         B xz =
             Of(std::string("\xFD"
                            "7zXZ\x00\x00\x04\xE6\xD6\xB4\x46",
                            12));
         Append(xz, random);
         xz.resize(xz.size() + (4 - xz.size() % 4) % 4, 0);
         const B index = {0x00, 0x01, 0x10, 0x08, 0x00, 0x00, 0x00, 0x00};
         Append(xz, index);
         B footer;
         AppendLe(footer, index.size() / 4 - 1, 4);
         Append(footer, {0x00, 0x04});
         AppendLe(xz, Crc32(footer), 4);
         Append(xz, footer);
         Append(xz, Of("YZ"));
         xz.resize(xz.size() + 8, 0);
         return xz;
       }},
      // bzip2: its header, blocks, and the end mark's 48 bits with the
      // stream's CRC, not on a byte's bounds; five bits fill the last byte.
      {"Bzip2", OtherFormat::Bzip2, 3, 4,
       [](const B& random) {
         B bz = Of("BZh91AY&SY");
         Append(bz, random);
         std::vector<bool> bits;
         for (int k = 2; k >= 0; --k) bits.push_back(((random.empty() ? 0 : random.back()) >> k & 1) != 0);
         for (int k = 47; k >= 0; --k) bits.push_back((0x177245385090ull >> k & 1) != 0);
         for (int k = 31; k >= 0; --k) bits.push_back((0xDEADBEEFull >> k & 1) != 0);
         while (bits.size() % 8 != 0) bits.push_back(false);
         for (std::size_t at = 0; at < bits.size(); at += 8) {
           std::uint8_t byte = 0;
           for (std::size_t k = 0; k < 8; ++k) byte = static_cast<std::uint8_t>(byte << 1 | (bits[at + k] ? 1 : 0));
           bz.push_back(byte);
         }
         return bz;
       }},
      // CAB: its header (its size the file's, version 1.3), a folder, a
      // file's entry, a data block.
      {"Cab", OtherFormat::Cab, 4, 8,
       [](const B& random) {
         B cab = Of("MSCF");
         AppendLe(cab, 0, 4);
         const std::size_t header = 36, folder = 8, file = 16 + 9, block = 8;
         AppendLe(cab, header + folder + file + block + random.size(), 4);
         AppendLe(cab, 0, 4);
         AppendLe(cab, header + folder, 4);  // the files' entries
         AppendLe(cab, 0, 4);
         Append(cab, {3, 1});
         AppendLe(cab, 1, 2);  // folders
         AppendLe(cab, 1, 2);  // files
         AppendLe(cab, 0, 2);  // flags
         AppendLe(cab, 0x1234, 2);
         AppendLe(cab, 0, 2);
         AppendLe(cab, header + folder + file, 4);  // the folder's data
         AppendLe(cab, 1, 2);
         AppendLe(cab, 1, 2);  // MSZIP
         AppendLe(cab, random.size() * 2, 4);
         AppendLe(cab, 0, 4);
         AppendLe(cab, 0, 2);  // its folder
         AppendLe(cab, 0x5A21, 2);
         AppendLe(cab, 0x5A21, 2);
         AppendLe(cab, 0x20, 2);
         Append(cab, Of(std::string("GAME.D88\0", 9)));
         AppendLe(cab, 0, 4);
         AppendLe(cab, random.size(), 2);
         AppendLe(cab, random.size() * 2, 2);
         Append(cab, random);
         return cab;
       }},
      {"LzhLevel0", OtherFormat::Lzh, 5, 1,
       [](const B& random) {
         B header = Of("-lh5-");
         AppendLe(header, random.size(), 4);
         AppendLe(header, random.size() * 2, 4);
         AppendLe(header, 0x5A215A21, 4);
         header.push_back(0x20);  // attribute
         header.push_back(0);     // level
         header.push_back(8);
         Append(header, Of("GAME.D88"));
         AppendLe(header, 0xBEEF, 2);  // the file's CRC-16
         std::uint8_t sum = 0;
         for (const std::uint8_t byte : header) sum = static_cast<std::uint8_t>(sum + byte);
         B lzh = {static_cast<std::uint8_t>(header.size()), sum};
         Append(lzh, header);
         Append(lzh, random);
         lzh.push_back(0);  // the end of the archive
         return lzh;
       }},
      // LZH's level 2 (jlha's default) and level 3: a base header, then
      // extended headers (the common one with the header's CRC, the name),
      // each ending with the next one's size; the data; the terminating 0.
      {"LzhLevel2", OtherFormat::Lzh, 5, 27, [](const B& random) { return LzhOfLevel(2, random); }},
      {"LzhLevel3", OtherFormat::Lzh, 5, 33, [](const B& random) { return LzhOfLevel(3, random); }},
      {"CpcDsk", OtherFormat::CpcDsk, 8, 20,
       [](const B& random) {
         B dsk = Of("MV - CPCEMU Disk-File\r\nDisk-Info\r\n");
         Append(dsk, random);
         return dsk;
       }},
      {"ExtendedCpcDsk", OtherFormat::CpcDsk, 16, 25,
       [](const B& random) {
         B dsk = Of("EXTENDED CPC DSK File\r\nDisk-Info\r\n");
         Append(dsk, random);
         return dsk;
       }},
      {"Nfd", OtherFormat::Nfd, 11, 13,
       [](const B& random) {
         B nfd = Of(std::string("T98FDDIMAGE.R0\0\0", 16));
         Append(nfd, random);
         return nfd;
       }},
      {"Imd", OtherFormat::Imd, 4, 5,
       [](const B& random) {
         B imd = Of("IMD 1.18: 24/12/1998 10:11:12\r\nGame disk 1\r\n\x1A");
         Append(imd, random);
         return imd;
       }},
      {"TeleDisk", OtherFormat::TeleDisk, 3, 10,
       [](const B& random) {
         B td = {'T', 'D', 0x00, 0x3C, 0x15, 0x00, 0x02, 0x00, 0x00, 0x02};
         AppendLe(td, TeleDiskCrc(td), 2);
         Append(td, random);
         return td;
       }},
  };
}

}  // namespace d88test
