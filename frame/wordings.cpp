// The catalogue's words for what the programs name again and again: a
// system error, another file format, a sector ID, a byte, a dump's mark on a
// sector. The engine that composes them is messages.cpp.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "d88/d88_format.h"
#include "frame/catalogue.h"
#include "frame/messages.h"
#include "platform/os_file.h"
#include "platform/system_words.h"

namespace frame {

namespace {

using M = Message;

}  // namespace

// An error's number means something only within its category, so the category is checked before
// each switch. EACCES in the generic category gets the catalogue's words; the same number in the
// system category passes both switches and gets the system's own.
Argument Reason(std::string_view name, const std::error_code& error, Language language) {
  const auto words = [&](Message message) { return Argument{name, WordingOf(language, message).forms[0]}; };
  if (error.category() == d88os::FileErrorCategory()) {
    // Without a default, a FileError that has no case here falls through to the system's words at
    // the end.
    switch (static_cast<d88os::FileError>(error.value())) {
      case d88os::FileError::NotRegularFile:
        return words(M::ErrorNotARegularFile);
      case d88os::FileError::Pipe:
        return words(M::ErrorPipe);
      case d88os::FileError::OpenElsewhere:
        return words(M::ErrorOpenElsewhere);
    }
  }
  if (error.category() == std::generic_category()) {
    switch (error.value()) {
      case EACCES:
        return words(M::ErrorPermissionDenied);
      case EPERM:
        return words(M::ErrorNotPermitted);
      case ENOENT:
        return words(M::ErrorNoSuchFile);
      case EISDIR:
        return words(M::ErrorIsADirectory);
      case ENOSPC:
        return words(M::ErrorNoSpace);
      case EROFS:
        return words(M::ErrorReadOnlyFileSystem);
      case EPIPE:
        return words(M::ErrorBrokenPipe);
      case EIO:
        return words(M::ErrorInputOutput);
      case ENAMETOOLONG:
        return words(M::ErrorNameTooLong);
      case EEXIST:
        return words(M::ErrorFileExists);
      case ENOTDIR:
        return words(M::ErrorNotADirectory);
      case ELOOP:
        return words(M::ErrorLinkLoop);
      default:
        break;
    }
  }
  // Marked as SystemText, which the catalogue's words above are not, since this text comes from
  // outside the catalogue.
  return {name, d88os::SystemWords(error), Argument::Kind::SystemText};
}

// Empty for None, so a caller can tell that there is nothing to say. `length` counts only for
// TooShort, and `damaged` only for the formats that go through `archive` or `other`.
std::string NotAD88(const Voice& voice, d88::OtherFormat format, const Argument& image, std::uint64_t length,
                    bool damaged) {
  using F = d88::OtherFormat;
  // The format's name is composed in the same voice first, then set into the sentence as its
  // "what".
  const auto what = [&](Message name) { return Composed("what", Compose(voice, name)); };
  // Differs from `other` only for an undamaged file: once `damaged` is set, both give the same
  // sentence.
  const auto archive = [&](Message name) {
    return Compose(voice, damaged ? M::RNotD88Damaged : M::RNotD88Archive, {image, what(name)});
  };
  const auto other = [&](Message name) {
    return Compose(voice, damaged ? M::RNotD88Damaged : M::RNotD88Image, {image, what(name)});
  };
  switch (format) {
    case F::None:
      return "";
    case F::Zip:
      return archive(M::RFormatZip);
    case F::Lzh:
      return archive(M::RFormatLzh);
    case F::SevenZip:
      return archive(M::RFormatSevenZip);
    case F::Rar:
      return archive(M::RFormatRar);
    case F::Gzip:
      return archive(M::RFormatGzip);
    case F::Bzip2:
      return archive(M::RFormatBzip2);
    case F::Xz:
      return archive(M::RFormatXz);
    case F::Cab:
      return archive(M::RFormatCab);
    case F::Tar:
      return archive(M::RFormatTar);
    case F::TarOfAnImage:
      return Compose(voice, M::RNotD88TarOfAnImage, {image, {"offset", std::to_string(d88::TarImageOffset)}});
    case F::CpcDsk:
      return other(M::RFormatCpcDsk);
    case F::Imd:
      return other(M::RFormatImd);
    case F::TeleDisk:
      return other(M::RFormatTeleDisk);
    case F::Nfd:
      return other(M::RFormatNfd);
    case F::NotAnImage:
      return Compose(voice, M::RNotD88AtAll, {image});
    case F::TooShort:
      return Compose(voice, M::RNotD88TooShort, {image, {"size", std::to_string(length)}});
  }
  // Reached only by a value that has no case above.
  return "";
}

// Decimal numbers joined by slashes: 0, 1, 5 and 2 give "0/1/5/2". The first goes in before the
// loop, so that a slash stands only between numbers.
std::string SectorIdText(std::int64_t c, std::int64_t h, std::int64_t r, std::int64_t n) {
  // Appended piece by piece: GCC 12 misreads "/" + text as an overlapping copy.
  std::string text = std::to_string(c);
  for (const std::int64_t part : {h, r, n}) {
    text += '/';
    text += std::to_string(part);
  }
  return text;
}

// Always two upper-case digits: 10 gives "0x0A". The four characters and their terminating zero
// fit the array, and the returned string is a copy that outlives it.
std::string HexByte(std::uint8_t byte) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", byte);
  return text.data();
}

// One sector, or a count of 0 or less, takes the singular message: DataCrcError gives
// DamageDataCrc for 1 and DamagesDataCrc for 3. A status without a case of its own is still
// worded, as DamageOther or DamagesOther.
Message DamageMessage(std::uint8_t status, std::int64_t sectors) {
  const bool many = sectors > 1;
  switch (status) {
    case d88::SectorStatus::DataCrcError:
      return many ? M::DamagesDataCrc : M::DamageDataCrc;
    case d88::SectorStatus::IdCrcError:
      return many ? M::DamagesIdCrc : M::DamageIdCrc;
    case d88::SectorStatus::NoAddressMark:
      return many ? M::DamagesNoAddressMark : M::DamageNoAddressMark;
    case d88::SectorStatus::NoDataMark:
      return many ? M::DamagesNoDataMark : M::DamageNoDataMark;
    default:
      return many ? M::DamagesOther : M::DamageOther;
  }
}

}  // namespace frame
