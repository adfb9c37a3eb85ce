// Changes to an existing pak, made on a copy that replaces the pak only when they succeed.
#include "paktool/safe_write.h"

#include "foundation/atomic_file.h"
#include "foundation/file.h"

namespace paktool {

void ChangePak(const std::string& path, const std::function<void(cPakFile&)>& change) {
  ReplaceFileAtomically(path, [&](const std::string& temp) {
    CopyFileAtomically(path, temp);
    cPakFile pak(temp, true, 0, 0, PAK_READ_WRITE);
    change(pak);
    pak.Close();  // a compaction that fails must fail the command
  });
}

}  // namespace paktool
