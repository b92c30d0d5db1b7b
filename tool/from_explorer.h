// d88cut started from Explorer (frame/explorer_run.h): each dropped image is
// cut beside it, then a summary in the user's language says, for each image,
// the folder and how many files were written, and which earlier image's files
// of the same names they replaced; or that no disk of the set was found, and
// that d88info shows what the image holds; or that the run failed, and what
// to do about each kind of failure. A double click without an image gives
// the usage, a sentence on dropping images, and the same wait.
#ifndef D88CUT_TOOL_FROM_EXPLORER_H
#define D88CUT_TOOL_FROM_EXPLORER_H

#include <string>
#include <vector>

#include "diskset/file_outcomes.h"
#include "tool/run.h"

namespace d88cut {

// The summary's lines for one image (UTF-8, "\n" line ends), from what its
// run did and its exit status.
std::string SummaryOf(const std::string& image, const CutTally& tally, int status, frame::Language language);

// The summary's last line when a file was written damaged or not written:
// another dump and d88mend.exe may mend it. Empty otherwise.
std::string MendRemedy(const CutTally& tally, frame::Language language);

// The summary's line for files that replaced those of the same names an
// earlier image of the same drop gave, and for those of them that were
// whole there and are damaged now; empty when there were none.
class EarlierImages {
 public:
  std::string Replaced(const std::string& image, const CutTally& tally, frame::Language language);

 private:
  struct Written {
    std::string folder;
    std::string image;
    diskset::NameSet names;
    diskset::NameSet damaged;  // of `names`
  };
  std::vector<Written> written;
};

// d88cut's runs of every image on the command line, the summary, and the
// wait; the highest exit status of the runs (1 with no image).
int RunFromExplorer(int argc, char** argv);

}  // namespace d88cut

#endif  // D88CUT_TOOL_FROM_EXPLORER_H
